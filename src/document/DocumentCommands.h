#pragma once
// The document feature of the main window: open, new, reopen, save and save as, dropped
// files, the edit/view mode, wrapping, and the tracking of changes to the text.
#include <QString>
#include <QStringList>

#include "document/TextStreaming.h"
#include "encodings/Detection.h"
#include "host/FeatureModule.h"
#include "platform/Dialogs.h"

namespace tvx::document {

class DocumentCommands : public host::FeatureModule, public host::DocumentService {
 public:
  explicit DocumentCommands(host::WindowContext& context);

  // ---- Opening and making documents ----
  bool FileOpen(const QString& path, int encoding, host::OpenFlags flags = {}) override;
  void OpenCommand();
  void NewCommand();
  void ReopenCommand();
  void DropFiles(const QStringList& paths) override;
  void EditModeToggle();
  // "Обновить": the whole text is measured again and the search trace wiped.
  void RefreshText();

  // ---- Saving ----
  bool SaveAsCommand();
  // Writes the whole document to path; false when nothing was written.
  bool SaveToPath(const QString& path);
  void SetChangeText();

  // ---- Wrapping ----
  // "Перенос строк текста": wrapping on or off for this document, remembered by type.
  void WrapTextCommand();
  // Wrapping as the settings say for this document's extension.
  void ApplyWrapSetting();
  bool wrapping() const { return wrapping_; }

  // host::DocumentService
  bool OpenDocument(const QString& path, int encoding, host::OpenFlags flags = {}) override;
  void NewDocument() override;
  void OpenStartupDocument(const QString& path) override;
  bool LoadText(bool duringStartup,
                encodings::EncodingOrigin origin = encodings::EncodingOrigin::Given) override;
  bool IsModified() const override;
  int AskSaveChanges() override;
  bool SaveCommand() override;
  bool SaveTextCopy(const QString& path, QString* error) override;
  void ResetChange() override;
  void SetEditMode(bool edit) override;
  void RefreshCaption() override;

  // host::FeatureModule
  void ReadSettings() override;
  void WriteSettings(QStringList* failures) override;

 private:
  // The file list and the recent list learn of the document just opened or saved as.
  void RecordOpened();
  // "Ошибка при открытии файла ..." with the system's reason and its number.
  QString LoadErrorText(const QString& path, const QString& error, int errorNumber) const;
  // Save As of a document whose text is not in the editor: the file itself is copied.
  bool CopyDocumentTo(const QString& path);
  StreamHooks StreamHooksForLoad();
  void ShowError(const QString& text, platform::MsgIcon icon = platform::MsgIcon::Error);
  void RefreshSaveState(bool modified);

  bool wrapping_ = false;
  QString wrapModeRead_;  // "WrapMode" as read, to write it only when it changed
  encodings::RtfExtensionMemory rtfMemory_;
  bool streaming_ = false;  // a file is being read into the editor: its text is no change
};

}  // namespace tvx::document
