#pragma once
// The favorites' menus of the file list: add the shown document, delete files, move one to
// another group, and make, rename, delete or choose groups. Every change is written at once.
#include <QList>
#include <functional>
#include <QString>
#include <optional>

#include "filelists/Favorites.h"
#include "host/FeatureModule.h"
#include "host/Services.h"

class QAction;

namespace tvx::filelists {

class FavoritesCommands final : public host::FeatureModule {
 public:
  explicit FavoritesCommands(host::WindowContext& context);

  void ReadSettings() override;

  void AddCommand();
  void DeleteFileCommand(int item);
  void DeleteAllCommand();
  void MoveCommand(int target);
  void ChooseGroupCommand(int group);
  void NewGroupCommand();
  void RenameGroupCommand();
  void DeleteGroupCommand();

  const FavoriteGroups& groups() const { return groups_; }
  int currentGroup() const { return current_; }

 private:
  // What the favorites view lists: the groups read again, the group menus made anew.
  std::vector<host::FavoriteEntry> FavoritesForList();
  // The list was built: the delete items follow its entries.
  void ListBuilt();
  void load();
  // Makes the change to the groups as stored now and writes them at once; a failure is
  // reported and leaves the groups as they were.
  bool store(const std::function<void(FavoriteGroups&)>& change);
  void RebuildGroupMenus();
  void SyncItems(const QString& menuName, const QString& itemName, QList<QAction*>& made, int count,
                 const std::function<void(int)>& command);
  // Asks for a group name until it is new; empty when the user gives none.
  QString AskGroupName(int promptEntry, int titleEntry, const QString& start);
  bool ask(const QString& text, const QString& title = QString());
  void warn(const QString& text);
  QString currentName() const { return GroupName(groups_, current_); }

  FavoriteGroups groups_{1};
  int current_ = 0;
  std::optional<int> indexFavRead_;  // read once per start-up or settings switch
  std::vector<ListedFavorite> listed_;  // the list's entries with their groups
  int position_ = -1;
  QList<QAction*> groupItems_, moveItems_, deleteItems_;
};

}  // namespace tvx::filelists
