// Favorites as stored: groups of paths in a section of the settings file.
#include <gtest/gtest.h>

#include "filelists/Favorites.h"

namespace {

using namespace tvx::filelists;

// Collects the group names in order, so a whole parse can be compared in one check.
QStringList names(const FavoriteGroups& groups) {
  QStringList out;
  for (const FavoriteGroup& g : groups) out.append(g.name);
  return out;
}

// Lines split on "\r\n" or a bare "\n", as "/h1\n/h2" shows. A line starting with "*" opens a
// group named by its trimmed rest. Leading whitespace on a path is dropped, and blank lines are
// skipped.
TEST(FavoritesTest, ReadsGroupsFromTheSectionBody) {
  struct Case {
    const char* body;
    QStringList groupNames;          // group 0 first, always ""
    std::vector<QStringList> paths;  // per group
  };
  const Case cases[] = {
      {"", {""}, {{}}},
      {"/a.txt\r\n/b.txt", {""}, {{"/a.txt", "/b.txt"}}},
      // A body that begins with a group has no paths of group 0.
      {"*Work\r\n/w.txt", {"", "Work"}, {{}, {"/w.txt"}}},
      {"/a.txt\r\n*  Work  \r\n\t /w.txt\r\n\r\n*Home\r\n/h1\n/h2", {"", "Work", "Home"},
       {{"/a.txt"}, {"/w.txt"}, {"/h1", "/h2"}}},
      // Blank lines and a bare "*" with nothing after it make no group.
      {"\r\n/a\r\n*\r\n*X", {"", "X"}, {{"/a"}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const FavoriteGroups g = ParseFavorites(QString::fromUtf8(c.body));
    EXPECT_EQ(names(g), c.groupNames);
    ASSERT_EQ(g.size(), c.paths.size());
    for (size_t i = 0; i < g.size(); ++i) EXPECT_EQ(g[i].paths, c.paths[i]) << i;
  }
}

// Writing joins lines with CRLF and keeps empty groups such as "*Empty". Only group 0 with no
// paths writes an empty string.
TEST(FavoritesTest, WritesWhatItReadsWithCrLfAndNoFinalBreak) {
  const QString body = QStringLiteral("/a.txt\r\n*Работа\r\n/w 1.txt\r\n*Empty\r\n*Home\r\n/h");
  EXPECT_EQ(WriteFavorites(ParseFavorites(body)), body);
  FavoriteGroups only0(1);
  EXPECT_EQ(WriteFavorites(only0), QString());
}

// Group 0 lists every group's paths in stored order, each tagged with its own group. An
// out-of-range group such as 7 is expected to list as group 0 does.
TEST(FavoritesTest, GroupZeroListsEveryGroupOthersTheirOwn) {
  const FavoriteGroups g = ParseFavorites(QStringLiteral("/z\r\n*A\r\n/a1\r\n/a2\r\n*B\r\n/b"));
  const auto paths = [](const std::vector<ListedFavorite>& l) {
    QStringList out;
    for (const auto& f : l) out.append(f.path + u'@' + QString::number(f.group));
    return out;
  };
  EXPECT_EQ(paths(ListFavorites(g, 0)), (QStringList{"/z@0", "/a1@1", "/a2@1", "/b@2"}));
  EXPECT_EQ(paths(ListFavorites(g, 2)), (QStringList{"/b@2"}));
  EXPECT_EQ(paths(ListFavorites(g, 7)), paths(ListFavorites(g, 0)));
}

// RemovePath drops both exact copies of the path but keeps "plan.txt.old". FindGroup ignores case,
// Cyrillic included, so "все файлы" finds group 0, whose name is "Все файлы". An unknown name
// gives -1.
TEST(FavoritesTest, DeletingAPathLeavesLongerNamesAndGroupNamesIgnoreCase) {
  FavoriteGroups g = ParseFavorites(QStringLiteral("*W\r\n/notes/plan.txt\r\n/notes/plan.txt.old\r\n/notes/plan.txt"));
  RemovePath(g[1], QStringLiteral("/notes/plan.txt"));
  EXPECT_EQ(g[1].paths, (QStringList{"/notes/plan.txt.old"}));
  EXPECT_EQ(FindGroup(g, QStringLiteral("все файлы")), 0);
  EXPECT_EQ(FindGroup(g, QStringLiteral("w")), 1);
  EXPECT_EQ(FindGroup(g, QStringLiteral("x")), -1);
  EXPECT_EQ(GroupName(g, 0), QStringLiteral("Все файлы"));
}

}  // namespace
