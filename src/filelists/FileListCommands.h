#pragma once
// The file manager: the menus "mnu_ListFiles" (views, filters, orders, actions) and
// "mnu_FileList" (the list), stepping through the list, and the slide show.
#include <QString>
#include <QStringList>

#include <vector>

#include "filelists/FileFilters.h"
#include "filelists/FileListBuilder.h"
#include "host/FeatureModule.h"

class QAction;
class QTimer;

namespace tvx::filelists {

class FileListCommands : public host::FeatureModule, public host::FileListService {
 public:
  explicit FileListCommands(host::WindowContext& context);

  // On or off; write: "IsQuickFiles" is stored at once.
  void SetOn(bool on, bool write);
  bool on() const { return on_; }
  void ChooseView(int view);
  void ChooseOrder(int order);
  void ChooseFilter(int index);
  int currentFilter() const { return current_; }
  const std::vector<FileFilter>& filters() { return EnsureFilters(); }
  // F12: the list rebuilt and shown as a pop-up menu.
  void ShowListMenu();
  // F11: the file manager's own menu as a pop-up.
  void ShowSettingsMenu();
  // held: the modifier keys; Shift alone opens the entry in a window of its own.
  void ClickItem(int index, Qt::KeyboardModifiers held);
  // quiet: a missing file is not reported (the stepping speaks itself).
  bool OpenEntry(int index, Qt::KeyboardModifiers held, bool quiet = false);
  void OpenNextPrevFile(bool back, Qt::KeyboardModifiers held = {});
  void OpenFirst();
  void OpenLast();
  // mnu_SlideShow: starts (asking for the interval) or stops the slide show; Shift or
  // Alt+Shift held: it runs to the end of the list, else in a loop.
  void SlideShowCommand(Qt::KeyboardModifiers held);
  // 0 off, 1 to the end of the list, 2 in a loop.
  int slideShow() const { return slide_; }
  int slideInterval() const;
  bool upToDate() const { return upToDate_; }

  // host::FileListService
  void MarkStale(bool clearPosition) override;
  void FollowExtension(const QString& extension) override;
  void FilterForOpenedFile(const QString& extension) override;
  void SetCurrentFilter(int index) override;
  void StoreFilterChoice(QStringList* failures) override;
  QString DefaultExtension() override;
  QString DialogFilter(int* currentIndex) override;
  void Rebuild(bool force) override;
  const QStringList& entries() const override { return entries_; }
  const std::vector<int>& entryGroups() const override { return groups_; }
  int position() const override { return position_; }
  int view() const override { return view_; }
  QString filterMasks() const override;
  QString filterCaption() const override;
  QString orderCaption() const override;
  QString folder() const override;
  void SetFavoritesSource(std::function<std::vector<host::FavoriteEntry>()> source) override;
  void SetListBuiltHook(std::function<void()> hook) override { builtHook_ = std::move(hook); }

  // host::FeatureModule
  void ReadSettings() override;
  void WriteSettings(QStringList* failures) override;

 private:
  std::vector<FileFilter>& EnsureFilters();
  void LoadFilters();
  void StoreFilters();
  QAction* FilterItem(int index);
  QAction* ListItem(int index);
  void ShowFilterChecks();
  void ShowCaptions();
  void RefreshSteppingTips();
  void ShowPositionCheck(int oldPosition);
  bool NamesShown(const QString& entry) const;
  void SlideTick();
  void StopSlideShow();
  void ShowSlideCaption();
  void PopUp(const QString& menuName);

  bool on_ = false;
  int view_ = 0;
  int order_ = 0;
  std::vector<FileFilter> filters_;  // 0: the current extension
  bool filtersLoaded_ = false;
  int current_ = 0;
  int indexFilterRead_ = 0;
  bool firstRead_ = true;
  QStringList entries_;
  std::vector<int> groups_;
  int position_ = -1;
  bool upToDate_ = false;
  int slide_ = 0;
  int slideTime_ = -1;
  QTimer* slideTimer_ = nullptr;
  std::function<std::vector<host::FavoriteEntry>()> favorites_;
  std::function<void()> builtHook_;
};

}  // namespace tvx::filelists
