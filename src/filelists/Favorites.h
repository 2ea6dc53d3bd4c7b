#pragma once
// Favorites: named groups of file paths kept as plain lines in a section of the settings
// file. Group 0 has no stored name: it holds the paths that belong to no named group.
#include <QString>
#include <QStringList>
#include <vector>

namespace tvx::filelists {

struct FavoriteGroup {
  QString name;  // empty for group 0
  QStringList paths;
};

// Always at least group 0.
using FavoriteGroups = std::vector<FavoriteGroup>;

// A path as the list shows it, with the group it is kept in.
struct ListedFavorite {
  QString path;
  int group = 0;
};

// Reads the section's body: group 0's paths, then for each group a line "*" + name and its
// paths. Any line ends; leading blanks and tabs of paths and empty lines are dropped.
FavoriteGroups ParseFavorites(const QString& body);
// The body as the program writes it: CR LF between lines, none after the last.
QString WriteFavorites(const FavoriteGroups& groups);

// What the list shows for group current: for group 0 the paths of every group, group 0's
// first; for another group its own. current out of range counts as 0.
std::vector<ListedFavorite> ListFavorites(const FavoriteGroups& groups, int current);

// Paths are file names as the file system spells them; group names compare without case.
bool GroupHasPath(const FavoriteGroup& group, const QString& path);
// Removes every line of the group equal to path.
void RemovePath(FavoriteGroup& group, const QString& path);
// The group whose name this is, "Все файлы" (group 0) included; -1 when none.
int FindGroup(const FavoriteGroups& groups, const QString& name);

// The name shown for a group.
QString GroupName(const FavoriteGroups& groups, int index);
extern const char16_t kAllFilesGroup[];

}  // namespace tvx::filelists
