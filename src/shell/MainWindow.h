#pragma once
// The main window: one per process, holding one document. It builds the layout (the
// views, the menu bar from the menu table, the toolbars and the status strip), owns one
// module per feature and runs the start-up and close sequences; the commands live in
// the modules.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "document/DocumentState.h"
#include "host/ProcessState.h"
#include "host/Services.h"
#include "messages/MessageBox.h"
#include "platform/Dialogs.h"
#include "settings/SetupState.h"
#include "shell/MenuBar.h"

class QAction;
class QMenu;
class QStackedWidget;
class QToolBar;

namespace tvx::document {
class DocumentCommands;
class EditCommands;
class HSRichEdit;
class TextFileCommands;
}  // namespace tvx::document
namespace tvx::encodings {
class EncodingCommands;
class RecodeCommands;
}
namespace tvx::filelists {
class FileListCommands;
class FavoritesCommands;
class HistoryCommands;
}  // namespace tvx::filelists
namespace tvx::search {
class SearchCommands;
}
namespace tvx::textops {
class ConvertCommands;
class SubstitutionCommands;
class ClipboardCommands;
class LineCommands;
class PositionCommands;
}  // namespace tvx::textops
namespace tvx::appearance {
class AppearanceCommands;
}
namespace tvx::windows {
class WindowCommands;
}  // namespace tvx::windows
namespace tvx::webview {
class PreviewCommands;
class WebViewCommands;
}
namespace tvx::integration {
class OpenInCommands;
}
namespace tvx::host {
class FeatureModule;
class StatusStrip;
class WindowContext;
}  // namespace tvx::host

namespace tvx::shell {

class SettingsGroupMenu;
class Toolbars;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the load sequence; the heavy start-up follows on the first activation.
  MainWindow(host::ProcessState& process, platform::Dialogs& dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The first activation: runs RunStartup once per process.
  void FirstActivation();
  void RunStartup();
  // The close sequence. Returns true when the close is cancelled.
  bool CloseSequence();
  // True: save the session into the current settings file and stop before the
  // per-process steps. False: read everything again from the (new) current file.
  void ReloadSettings(bool saveFirst);
  // The settings group chosen from the group submenu (item index).
  void SwitchSettingsGroup(int itemIndex);

  host::ProcessState& process() { return process_; }
  const settings::SetupState& setup() const { return setup_; }
  const document::DocumentState& document() const { return doc_; }
  const messages::MessageHost& messages() const { return messages_; }
  bool reportMode() const { return reportMode_; }

  // The editor: every text command goes through it.
  document::HSRichEdit* TextCmd() const { return TextCmd_; }
  // Menu items and menus by their names (mnu_...).
  QAction* menuItem(const QString& name) const;
  QMenu* menu(const QString& name) const;

  // The layout.
  document::DocKind docKind() const { return kind_; }
  // Takes the text or web layout and builds the toolbars that go with it.
  void ApplyDocKind(document::DocKind kind);
  // Keyboard focus back to the current pane after a command.
  void SetFocusCur();
  void SetFocusCurAll();
  int iFocusCur() const { return iFocusCur_; }

  // The parts of the window and its feature modules.
  Toolbars& toolbars() { return *toolbars_; }
  // What the features see of the window.
  host::WindowContext& context();
  host::StatusStrip& statusStrip() { return *status_; }
  document::DocumentCommands& documentCommands() { return *documents_; }
  document::TextFileCommands& textFileCommands() { return *textFiles_; }
  document::EditCommands& editCommands() { return *edits_; }
  encodings::EncodingCommands& encodingCommands() { return *encodings_; }
  encodings::RecodeCommands& recodeCommands() { return *recodes_; }
  search::SearchCommands& searchCommands() { return *search_; }
  textops::LineCommands& lineCommands() { return *lines_; }
  textops::ConvertCommands& convertCommands() { return *converts_; }
  textops::SubstitutionCommands& substitutionCommands() { return *substitutions_; }
  textops::ClipboardCommands& clipboardCommands() { return *clipboard_; }
  textops::PositionCommands& positionCommands() { return *positions_; }
  windows::WindowCommands& windowCommands() { return *windows_; }
  filelists::HistoryCommands& historyCommands() { return *history_; }
  filelists::FileListCommands& fileListCommands() { return *fileLists_; }
  filelists::FavoritesCommands& favoritesCommands() { return *favorites_; }
  appearance::AppearanceCommands& appearanceCommands() { return *appearance_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  QMenu* createPopupMenu() override;

 private:
  class Context;

  void LoadSequence();
  void BuildLayout();
  void BuildMenus();
  void ApplyWebMenuState(bool web);
  // Opening a document of another settings group: the session is saved and the
  // settings of that group are read.
  void SwitchSettingsForDocument(const QString& extension);
  void ReportWriteFailures(const QStringList& failures);

  host::ProcessState& process_;
  messages::MessageHost messages_;
  settings::SetupState setup_;
  document::DocumentState doc_;
  host::FileDialogValues fileDialogs_;
  bool reportMode_ = false;
  bool activationSeen_ = false;
  bool closing_ = false;

  MenuBarItems menus_;
  document::HSRichEdit* TextCmd_ = nullptr;
  QStackedWidget* views_ = nullptr;  // the editor, or the web view
  QWidget* textPage_ = nullptr;
  QWidget* webPage_ = nullptr;
  document::DocKind kind_ = document::DocKind::Text;
  bool kindApplied_ = false;
  int iFocusCur_ = 0;  // which pane has the logical focus; 0: the document

  std::unique_ptr<Context> context_;
  host::StatusStrip* status_ = nullptr;
  Toolbars* toolbars_ = nullptr;
  SettingsGroupMenu* groupMenu_ = nullptr;
  // The feature modules, in the order they are made, read and asked for their settings.
  std::vector<host::FeatureModule*> modules_;
  document::DocumentCommands* documents_ = nullptr;
  document::TextFileCommands* textFiles_ = nullptr;
  document::EditCommands* edits_ = nullptr;
  encodings::EncodingCommands* encodings_ = nullptr;
  encodings::RecodeCommands* recodes_ = nullptr;
  search::SearchCommands* search_ = nullptr;
  textops::LineCommands* lines_ = nullptr;
  textops::ConvertCommands* converts_ = nullptr;
  textops::SubstitutionCommands* substitutions_ = nullptr;
  textops::ClipboardCommands* clipboard_ = nullptr;
  textops::PositionCommands* positions_ = nullptr;
  windows::WindowCommands* windows_ = nullptr;
  filelists::HistoryCommands* history_ = nullptr;
  filelists::FileListCommands* fileLists_ = nullptr;
  filelists::FavoritesCommands* favorites_ = nullptr;
  webview::PreviewCommands* previews_ = nullptr;
  integration::OpenInCommands* openIn_ = nullptr;
  appearance::AppearanceCommands* appearance_ = nullptr;
  webview::WebViewCommands* web_ = nullptr;
};

}  // namespace tvx::shell
