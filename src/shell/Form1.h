#pragma once
// The main window: one per process, holding one document.
#include <QMainWindow>
#include <vector>

#include "document/DocumentState.h"
#include "platform/Dialogs.h"
#include "shell/MessageBox.h"
#include "shell/ProcessState.h"
#include "shell/SettingsGroups.h"
#include "shell/SetupState.h"

class QMenu;
class QAction;
class QActionGroup;

namespace tvx::shell {

class Form1 : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the load sequence; the heavy start-up follows on the first activation.
  Form1(ProcessState& process, platform::Dialogs& dialogs, QWidget* parent = nullptr);
  ~Form1() override;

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

  ProcessState& process() { return process_; }
  const SetupState& setup() const { return setup_; }
  const document::DocumentState& document() const { return doc_; }
  const MessageHost& messages() const { return messages_; }
  bool reportMode() const { return reportMode_; }
  void RefreshCaption();
  // Edit mode (True) or view mode (False) for the current document.
  void SetEditMode(bool edit);

  // Menu items are found by their names (mnu_...).
  QAction* menuItem(const QString& name) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void LoadSequence();
  void BuildMenus();
  void BuildGroupMenu();
  void OpenStartupDocument(const QString& path);
  void NewDocument();
  bool WriteSessionSettings(QStringList* failures);
  void ReportWriteFailures(const QStringList& failures);

  ProcessState& process_;
  MessageHost messages_;
  SetupState setup_;
  document::DocumentState doc_;
  bool reportMode_ = false;
  bool activationSeen_ = false;
  bool closing_ = false;

  QMenu* fileMenu_ = nullptr;
  QMenu* workMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* listFilesMenu_ = nullptr;
  QMenu* curIniMenu_ = nullptr;
  QActionGroup* groupActions_ = nullptr;
  std::vector<GroupMenuItem> groupItems_;
};

}  // namespace tvx::shell
