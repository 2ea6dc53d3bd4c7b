#pragma once
// The program's windows: each document has a process and a window of its own. This
// module keeps the window's record among the others, carries out the Window menu, the
// Ctrl+Tab cycle and the window list, and the stored size and position.
#include <QStringList>
#include <QSize>
#include <memory>
#include <optional>
#include <vector>

#include "host/FeatureModule.h"
#include "host/Services.h"
#include "platform/WindowRegistry.h"
#include "windows/WindowPlacement.h"

namespace tvx::windows {

class WindowCommands final : public host::FeatureModule, public host::ProgramWindowService {
 public:
  explicit WindowCommands(host::WindowContext& context);
  ~WindowCommands() override;

  bool StartProgram(const QStringList& arguments, const QString& folder = QString(),
                    QString* error = nullptr) override;
  void OpenInNewWindow(const QString& path, bool edit) override;

  void ReadSettings() override;
  void WriteSettings(QStringList* failures) override;
  void WindowReady() override;

  // The stored size and position: read and applied (at load, and again when the
  // settings are re-read), and stored ("WinSize"), with or without the position.
  void RestorePlacement();
  bool StorePlacement(bool withPosition, QString* error = nullptr);

  // Rebuilds the list of the program's windows and the list submenu; true when there is
  // at least one window (this one is always listed when nothing else is known).
  bool FindProgramWindows();
  const std::vector<platform::WindowRecord>& programWindows() const { return windows_; }
  int ownIndex() const { return ownIndex_; }
  // Brings window i of the list forward, restored when it was minimised.
  void ActivateWindow(int index);
  void MinimizeAll();
  void CloseOtherWindows();
  void CloseAllWindows();
  // F9: the list as a pop-up, at the status strip's windows button when it is shown.
  void ShowWindowList();

  // Ctrl+Tab: the first press starts a cycle, each press moves to the next window;
  // letting go of every modifier brings the target forward.
  void NextWindow();
  bool cycling() const { return cycling_; }
  int cycleTarget() const { return target_; }

  // Null when the window works alone (no folder, or the folder cannot be used).
  platform::WindowRegistry* registry() const { return registry_.get(); }
  // Why the folder could not be used; empty when it could.
  const QString& registryError() const { return registryError_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Register();
  void UpdateRecord();
  void OnRequest(platform::WindowRequest request);
  void ActivateSelf();
  void EndCycle();
  void ReportNoAnswer(const std::vector<qint64>& pids, const std::vector<platform::SendResult>& results);
  void SyncListMenu();
  bool OtherProcessRunning();
  double TwipsPerPixel() const;
  PlacementFacts CurrentPlacement() const;

  std::unique_ptr<platform::WindowRegistry> registry_;
  QString registryError_;
  bool registryErrorShown_ = false;
  std::vector<platform::WindowRecord> windows_;
  int ownIndex_ = 0;
  QList<QAction*> listItems_;  // items after mnu_ListWind(0)

  bool cycling_ = false;
  int target_ = 0;

  bool isWinSame_ = false, isWinSameRead_ = false;
  bool isWinStCloseRead_ = false;
  std::optional<QSize> frameSizeAtShow_;  // the stored size, to be applied once the frame is known
};

}  // namespace tvx::windows
