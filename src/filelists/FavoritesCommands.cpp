/*
 * Handles the favorites menu commands. Each command reloads the section from the settings file,
 * asks the user if needed, and then calls store. store parses the section as it is stored at that
 * moment, applies the change by looking up groups by name, and writes the section back. The file
 * list gets its entries from FavoritesForList, which also rebuilds the group menus. ListBuilt
 * records what the list shows and the list position, and the delete and move items work from that
 * record. current_ is the chosen group, and it is written to IndexFav when it changes.
 */
#include "filelists/FavoritesCommands.h"

#include <QAction>
#include <QMenu>

#include "document/DocumentState.h"
#include "messages/Catalogs.h"
#include "platform/IniFile.h"
#include "settings/RawSections.h"
#include "settings/Settings.h"

namespace tvx::filelists {

using messages::CatalogEntry;
using messages::CatalogText;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {
const QString kSection = QStringLiteral("Favourite");
constexpr int kCatalog = 15;
// At most this many delete items are made, however many favorites are listed.
constexpr int kListItems = 64;
}  // namespace

FavoritesCommands::FavoritesCommands(host::WindowContext& context) : host::FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_FavorEdit(0)"), [this] { AddCommand(); });
  OnMenu(QStringLiteral("mnu_FavorDelAll"), [this] { DeleteAllCommand(); });
  OnMenu(QStringLiteral("mnu_FavorDel(0)"), [this] { DeleteFileCommand(0); });
  OnMenu(QStringLiteral("mnu_FavorMove(0)"), [this] { MoveCommand(0); });
  OnMenu(QStringLiteral("mnu_FavorGrp(0)"), [this] { ChooseGroupCommand(0); });
  OnMenu(QStringLiteral("mnu_FavorGrpS(0)"), [this] { NewGroupCommand(); });
  OnMenu(QStringLiteral("mnu_FavorGrpS(1)"), [this] { RenameGroupCommand(); });
  OnMenu(QStringLiteral("mnu_FavorGrpS(2)"), [this] { DeleteGroupCommand(); });
  // The file list asks this module for its favorites each time it builds itself.
  ctx_.fileLists().SetFavoritesSource([this] { return FavoritesForList(); });
  ctx_.fileLists().SetListBuiltHook([this] { ListBuilt(); });
}

void FavoritesCommands::ReadSettings() {
  // Another settings file has other favorites and its own current group.
  indexFavRead_.reset();
}

void FavoritesCommands::load() {
  // The file is read again on every load; if it is missing, only an empty group 0 is left.
  const platform::IniText whole = platform::loadIniText(process().settings.currentPath);
  groups_ = ParseFavorites(whole.existed ? settings::ReadRawSection(whole.text, kSection) : QString());
  // IndexFav is read only on the first load after construction or ReadSettings, so later loads
  // keep the group the user chose.
  if (!indexFavRead_) {
    indexFavRead_ = settings::ReadSetupNumber(process().settings, QStringLiteral("IndexFav"));
    current_ = *indexFavRead_;
  }
  // A stored index past the groups falls back to 0, for example IndexFav 5 with 3 groups.
  if (current_ < 0 || current_ >= int(groups_.size())) current_ = 0;
}

// Because the change works on the freshly parsed groups, it must find groups by name, since their
// indexes may differ from groups_.
bool FavoritesCommands::store(const std::function<void(FavoriteGroups&)>& change) {
  const QString path = process().settings.currentPath;
  FavoriteGroups changed;
  QString error;
  // The change is made to the section as it is stored now: another window may have changed
  // it while this one asked its question.
  const bool ok = settings::UpdateRawSection(
      path, kSection,
      [&](const QString& stored) {
        changed = ParseFavorites(stored);
        change(changed);
        return WriteFavorites(changed);
      },
      &error);
  // On failure the message names the file and the error, and groups_ keeps its old contents.
  if (!ok) {
    ShowMessage(ctx_.messages(), CatalogText(14, 10, {path}) + QStringLiteral("\r\n") + error, MsgIcon::Error);
    return false;
  }
  groups_ = std::move(changed);
  if (current_ < 0 || current_ >= int(groups_.size())) current_ = 0;
  // The file list is marked stale after a successful write.
  ctx_.fileLists().MarkStale(false);
  return true;
}

std::vector<host::FavoriteEntry> FavoritesCommands::FavoritesForList() {
  load();
  RebuildGroupMenus();
  std::vector<host::FavoriteEntry> listed;
  for (const ListedFavorite& f : ListFavorites(groups_, current_)) listed.push_back({f.path, f.group});
  return listed;
}

// Deletes the items made last time and makes count − 1 new ones numbered from 1, since item 0 is
// part of the menu; clicks are ignored while process().loading is set.
void FavoritesCommands::SyncItems(const QString& menuName, const QString& itemName, QList<QAction*>& made, int count,
                                  const std::function<void(int)>& command) {
  qDeleteAll(made);
  made.clear();
  QMenu* menu = ctx_.menu(menuName);
  if (!menu) return;
  for (int i = 1; i < count; ++i) {
    auto* item = new QAction(menu);
    item->setObjectName(itemName.arg(i));
    menu->addAction(item);
    connect(item, &QAction::triggered, this, [this, command, i] {
      if (!process().loading) command(i);
    });
    made.append(item);
  }
}

void FavoritesCommands::RebuildGroupMenus() {
  const int n = int(groups_.size());
  // The group items go between item 0 and the separator before the group commands.
  qDeleteAll(groupItems_);
  groupItems_.clear();
  if (QMenu* menu = ctx_.menu(QStringLiteral("mnu_Favor(1)"))) {
    QAction* separator = ctx_.menuItem(QStringLiteral("mnu_t91"));
    for (int g = 1; g < n; ++g) {
      auto* item = new QAction(host::MenuText(groups_[size_t(g)].name), menu);
      item->setObjectName(QStringLiteral("mnu_FavorGrp(%1)").arg(g));
      item->setCheckable(true);
      // Each group item goes before the separator; if there is no separator, insertAction appends
      // it at the end.
      menu->insertAction(separator, item);
      connect(item, &QAction::triggered, this, [this, g] {
        if (!process().loading) ChooseGroupCommand(g);
      });
      groupItems_.append(item);
    }
  }
  SyncItems(QStringLiteral("mnu_FavorEdit(2)"), QStringLiteral("mnu_FavorMove(%1)"), moveItems_, n,
            [this](int g) { MoveCommand(g); });
  for (int g = 0; g < n; ++g) {
    if (QAction* move = ctx_.menuItem(QStringLiteral("mnu_FavorMove(%1)").arg(g))) {
      move->setText(host::MenuText(GroupName(groups_, g)));
      // Moving into the group the entry is already in is not offered.
      move->setEnabled(g != current_);
    }
    if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_FavorGrp(%1)").arg(g))) {
      item->setCheckable(true);
      item->setChecked(g == current_);
    }
  }
  // IndexFav is written only after it has been read once and only when the group has changed.
  if (indexFavRead_ && current_ != *indexFavRead_) {
    // A failure is told once for the change, not at every build of the list.
    WriteSettingNow(QStringLiteral("IndexFav"), QString::number(current_));
    indexFavRead_ = current_;
  }
  if (QAction* group = ctx_.menuItem(QStringLiteral("mnu_Favor(1)")))
    group->setText(host::MenuText(CatalogEntry(4, 6) + currentName()));
  for (int i : {1, 2})
    if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_FavorGrpS(%1)").arg(i))) item->setEnabled(current_ != 0);
}

void FavoritesCommands::ListBuilt() {
  const host::FileListService& list = ctx_.fileLists();
  // Only view 2 shows favorites; in any other view the last record is kept.
  if (list.view() != 2) return;
  listed_.clear();
  const QStringList& entries = list.entries();
  const std::vector<int>& groups = list.entryGroups();
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (!entries[i].isEmpty()) listed_.push_back({entries[i], size_t(i) < groups.size() ? groups[size_t(i)] : 0});
  position_ = list.position();
  // For example, 100 listed paths give 64 delete items, but listed_ keeps all 100.
  const int shown = int(std::min<size_t>(listed_.size(), kListItems));
  SyncItems(QStringLiteral("mnu_FavorEdit(1)"), QStringLiteral("mnu_FavorDel(%1)"), deleteItems_, shown,
            [this](int i) { DeleteFileCommand(i); });
  if (QAction* first = ctx_.menuItem(QStringLiteral("mnu_FavorDel(0)"))) {
    first->setVisible(shown > 0);
    if (shown > 0) first->setText(host::MenuText(listed_[0].path));
  }
  // deleteItems_ starts at item 1, so item i is at index i − 1.
  for (int i = 1; i < shown; ++i) deleteItems_[i - 1]->setText(host::MenuText(listed_[size_t(i)].path));
  if (QAction* all = ctx_.menuItem(QStringLiteral("mnu_FavorDelAll"))) all->setEnabled(!listed_.empty());
  if (QAction* move = ctx_.menuItem(QStringLiteral("mnu_FavorEdit(2)")))
    move->setEnabled(position_ >= 0 && position_ < shown);
}

bool FavoritesCommands::ask(const QString& text, const QString& title) {
  const MsgResult answer = ShowMessage(ctx_.messages(), text, MsgIcon::Question, MsgButtons::YesNo, title);
  return answer == MsgResult::Yes;
}

void FavoritesCommands::warn(const QString& text) { ShowMessage(ctx_.messages(), text, MsgIcon::Warning); }

// New or unnamed documents are skipped. A duplicate is reported before asking, and the change
// checks again against the stored section.
void FavoritesCommands::AddCommand() {
  load();
  const QString path = doc().fullPath;
  if (doc().isNew || path.isEmpty()) return;
  const QString name = currentName();
  if (GroupHasPath(groups_[size_t(current_)], path)) {
    warn(CatalogText(kCatalog, 3, {path, name}));
    return;
  }
  if (!ask(CatalogText(kCatalog, 2, {path, name}))) return;
  store([&](FavoriteGroups& groups) {
    const int g = FindGroup(groups, name);
    // If the group was deleted in the meantime, nothing is added, but the section is still written
    // back.
    if (g >= 0 && !GroupHasPath(groups[size_t(g)], path)) groups[size_t(g)].paths.append(path);
  });
}

void FavoritesCommands::DeleteFileCommand(int item) {
  // item indexes listed_ as of the last ListBuilt; the group number is checked again after the
  // reload.
  if (item < 0 || item >= int(listed_.size())) return;
  const ListedFavorite f = listed_[size_t(item)];
  load();
  if (f.group >= int(groups_.size())) return;
  const QString name = GroupName(groups_, f.group);
  if (!ask(CatalogText(kCatalog, 0, {f.path, name}))) return;
  store([&](FavoriteGroups& groups) {
    const int g = FindGroup(groups, name);
    if (g >= 0) RemovePath(groups[size_t(g)], f.path);
  });
}

void FavoritesCommands::DeleteAllCommand() {
  load();
  const QString name = currentName();
  if (!ask(CatalogText(kCatalog, 1, {name}))) return;
  // With group 0 current, every group is emptied; otherwise only the group with that name is.
  const bool all = current_ == 0;
  store([&](FavoriteGroups& groups) {
    const int g = FindGroup(groups, name);
    for (size_t i = 0; i < groups.size(); ++i)
      if (all || int(i) == g) groups[i].paths.clear();
  });
}

void FavoritesCommands::MoveCommand(int target) {
  if (position_ < 0 || position_ >= int(listed_.size())) return;
  const ListedFavorite f = listed_[size_t(position_)];
  load();
  if (target < 0 || target >= int(groups_.size()) || f.group >= int(groups_.size())) return;
  const QString from = GroupName(groups_, f.group), to = GroupName(groups_, target);
  if (GroupHasPath(groups_[size_t(target)], f.path)) {
    warn(CatalogText(kCatalog, 12, {f.path, from, to}));
    return;
  }
  if (!ask(CatalogText(kCatalog, 11, {f.path, from, to}))) return;
  store([&](FavoriteGroups& groups) {
    const int s = FindGroup(groups, from), t = FindGroup(groups, to);
    // The change is skipped if either group has gone or both names resolve to the same group.
    if (s < 0 || t < 0 || s == t) return;
    // The path is added to the target only if it is not already there, and is always removed from
    // the source.
    if (!GroupHasPath(groups[size_t(t)], f.path)) groups[size_t(t)].paths.append(f.path);
    RemovePath(groups[size_t(s)], f.path);
  });
}

void FavoritesCommands::ChooseGroupCommand(int group) {
  // The group is not checked here; load resets an out-of-range value to 0, and the next list build
  // updates the menus and IndexFav.
  current_ = group;
  ctx_.fileLists().MarkStale(false);
}

QString FavoritesCommands::AskGroupName(int promptEntry, int titleEntry, const QString& start) {
  QString text = start;
  // The user is asked again until the name is new; an empty answer or cancelling returns an empty
  // name. The kAllFilesGroup name counts as taken.
  for (;;) {
    platform::InputBoxRequest request;
    request.title = CatalogEntry(kCatalog, titleEntry);
    request.prompt = CatalogEntry(kCatalog, promptEntry);
    request.text = text;
    const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
    ctx_.SetFocusCurAll();
    const QString name = answer ? answer->trimmed() : QString();
    if (name.isEmpty()) return {};
    if (FindGroup(groups_, name) < 0) return name;
    warn(CatalogText(kCatalog, 10, {name}));
    text = name;
  }
}

void FavoritesCommands::NewGroupCommand() {
  load();
  // The box starts with the current group's name, which is already taken, so it has to be changed.
  const QString name = AskGroupName(4, 5, currentName());
  if (name.isEmpty()) return;
  store([&](FavoriteGroups& groups) {
    // The name is checked again against the stored groups, in case another window added it.
    if (FindGroup(groups, name) < 0) groups.push_back({name, {}});
  });
}

void FavoritesCommands::RenameGroupCommand() {
  load();
  if (current_ == 0) return;
  const QString old = currentName();
  const QString name = AskGroupName(6, 7, old);
  if (name.isEmpty()) return;
  store([&](FavoriteGroups& groups) {
    const int g = FindGroup(groups, old);
    // g > 0 keeps group 0 from ever being renamed.
    if (g > 0 && FindGroup(groups, name) < 0) groups[size_t(g)].name = name;
  });
}

void FavoritesCommands::DeleteGroupCommand() {
  load();
  if (current_ == 0) return;
  const QString name = currentName();
  if (!ask(CatalogText(kCatalog, 8, {name}), CatalogEntry(kCatalog, 9))) return;
  int deleted = -1;
  const bool done = store([&](FavoriteGroups& groups) {
    deleted = FindGroup(groups, name);
    // The group is looked up by name in the stored groups, and group 0 is never erased.
    if (deleted > 0) groups.erase(groups.begin() + deleted);
  });
  // The group before it becomes current.
  if (done && deleted > 0) current_ = deleted - 1;
}

}  // namespace tvx::filelists
