#pragma once
// The submenu "Последние": the documents opened in this window with Back and Forward,
// the position remembered in each, and the stored open history written at close.
#include <QString>

#include "filelists/OpenHistory.h"
#include "host/FeatureModule.h"

class QAction;

namespace tvx::filelists {

class HistoryCommands : public host::FeatureModule, public host::HistoryService {
 public:
  explicit HistoryCommands(host::WindowContext& context);

  // held: the modifier keys; Shift alone opens the item in a window of its own.
  void SelectItem(int index, Qt::KeyboardModifiers held);
  void Back();
  void Forward();
  void ShowNote();
  void Set_LastedPos();
  const RecentList& list() const { return list_; }

  // host::HistoryService
  void Fill_FileLasted(const QString& path) override;
  void Save_LastedPos() override;
  void Find_AuditPos() override;
  void Save_AuditText() override;
  QString Get_AuditText() override;
  void NewDocumentStarted() override;
  bool RenameCurrent(const QString& path) override;
  QStringList itemPaths() const override;
  std::vector<int> webSteps() const override;
  void SetWebStep(int index, int step) override;
  int currentIndex() const override { return list_.current; }
  int steppingTo() const override { return steppingTo_; }

  // host::FeatureModule
  void WriteSettings(QStringList* failures) override;
  void WindowReady() override;

 private:
  bool LoadedInEditor() const;
  // The index to try after item i failed to open; i itself when stepping stops.
  int AfterFailure(int i);
  QAction* Item(int index);
  void ShowItems();
  void SetBack(int target);     // -1: disabled
  void SetForward(int target);  // -1: disabled

  RecentList list_;
  bool readyOnce_ = false;
  int steppingTo_ = -1;  // the item being opened by a step of the list
};

}  // namespace tvx::filelists
