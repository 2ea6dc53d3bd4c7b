// The recent list and the stored open history as plain data: recording, the merge of the
// stored lines with this run's list, and the position lookup.
#include <gtest/gtest.h>

#include "filelists/OpenHistory.h"

using tvx::filelists::AnchorStart;
using tvx::filelists::AuditPaths;
using tvx::filelists::FindStoredPosition;
using tvx::filelists::LastedPos;
using tvx::filelists::MergeAuditText;
using tvx::filelists::RecentItem;
using tvx::filelists::RecentList;
using tvx::filelists::RecordOpened;

namespace {

QStringList Paths(const RecentList& list) {
  QStringList out;
  for (const RecentItem& i : list.items) out << i.path;
  return out;
}

// Default position and 0, written as -1|0|0.
std::vector<RecentItem> Items(const QStringList& paths) {
  std::vector<RecentItem> items;
  for (const QString& p : paths) items.push_back({p, LastedPos{}, 0});
  return items;
}

TEST(RecentListTest, RecordingAfterStepsBackForgetsWhatFollowed) {
  struct Step {
    QString open;      // a path to record, or empty to move to item `moveTo`
    int moveTo = -1;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    QStringList expected;
    int current;
  };
  // Going back to item 0 and opening D drops B and C, while going back to item 1 drops only C. The
  // same path opened twice in a row is recorded once, but it is recorded again after another file.
  // Paths are compared with letter case.
  const Case cases[] = {
      {"back twice then D", {{"A"}, {"B"}, {"C"}, {"", 0}, {"D"}}, {"A", "D"}, 1},
      {"back once then D", {{"A"}, {"B"}, {"C"}, {"", 1}, {"D"}}, {"A", "B", "D"}, 2},
      {"same file twice", {{"A"}, {"A"}}, {"A"}, 0},
      {"same file after another", {{"A"}, {"B"}, {"A"}}, {"A", "B", "A"}, 2},
      {"letter case makes another file", {{"/d/a.txt"}, {"/d/A.txt"}}, {"/d/a.txt", "/d/A.txt"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecentList list;
    for (const Step& s : c.steps) {
      if (s.open.isEmpty()) {
        // A move sets the current index and lastRecorded to the item moved to; the next
        // RecordOpened then cuts the list after that index.
        list.current = s.moveTo;
        list.lastRecorded = list.items[size_t(s.moveTo)].path;
      } else {
        RecordOpened(list, s.open);
      }
    }
    EXPECT_EQ(Paths(list), c.expected);
    EXPECT_EQ(list.current, c.current);
    // Any recording marks the list as touched.
    EXPECT_TRUE(list.touched);
    // The newest item starts with the default position.
    EXPECT_EQ(list.items.back().pos, LastedPos{});
  }
}

TEST(RecentListTest, ANewItemForgetsThePositionOfTheItemItReplaces) {
  RecentList list;
  RecordOpened(list, "A");
  RecordOpened(list, "B");
  // B gets a stored position, then the list steps back to A before C is recorded.
  list.items[1].pos = {5, 9, 2};
  list.current = 0;
  list.lastRecorded = "A";
  RecordOpened(list, "C");
  // C takes B's index 1 but not B's position; -1 is the default start.
  EXPECT_EQ(list.items[1].pos.selStart, -1);
}

TEST(OpenHistoryTest, MergeKeepsTheLimitAndDropsTheRepeatAtTheJunction) {
  struct Case {
    const char* name;
    QString stored;
    QStringList recent;
    int max;
    QStringList expected;
  };
  // The merge appends the recent paths to the stored ones and keeps the last max lines, so X, Y, Z
  // plus A, B, C, D with max 3 leaves B, C, D. A stored last line equal to the first recent path
  // is dropped once, while an equal line further up is kept. Blank trailing lines are ignored, a
  // lone LF also splits lines, and max 0 keeps nothing.
  const Case cases[] = {
      {"three stored, two recent", "X|1|1|0\r\nY|1|1|0\r\nZ|1|1|0", {"A", "B"}, 3, {"Z", "A", "B"}},
      {"recent fills the limit", "X|1|1|0\r\nY|1|1|0\r\nZ|1|1|0", {"A", "B", "C"}, 3, {"A", "B", "C"}},
      {"recent beyond the limit", "X|1|1|0\r\nY|1|1|0\r\nZ|1|1|0", {"A", "B", "C", "D"}, 3, {"B", "C", "D"}},
      {"stored last line repeats recent first", "X|1|1|0\r\nA|1|1|0", {"A", "B"}, 32, {"X", "A", "B"}},
      {"only an inner repeat", "A|1|1|0\r\nX|1|1|0", {"A", "B"}, 32, {"A", "X", "A", "B"}},
      {"the only stored line repeats", "A|1|1|0", {"A", "B"}, 32, {"A", "B"}},
      {"nothing stored", "", {"A"}, 32, {"A"}},
      {"nothing recent", "X|1|1|0\r\nY|1|1|0", {}, 32, {"X", "Y"}},
      {"trailing line breaks", "X|1|1|0\r\n\r\n\r\n", {"A"}, 32, {"X", "A"}},
      {"no history kept", "X|1|1|0", {"A"}, 0, {}},
      {"lone LF line ends", "X|1|1|0\nY|1|1|0", {"A"}, 2, {"Y", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString merged = MergeAuditText(c.stored, Items(c.recent), c.max);
    EXPECT_EQ(AuditPaths(merged), c.expected);
    // The merged text never ends in a line break, and its CRLF-separated lines match the paths one
    // to one.
    EXPECT_FALSE(merged.endsWith(u'\n'));
    if (!merged.isEmpty()) EXPECT_EQ(merged.split(QStringLiteral("\r\n")).size(), c.expected.size());
  }
}

TEST(OpenHistoryTest, RecentLinesCarryTheirPositions) {
  std::vector<RecentItem> items = Items({"/d/a.txt", "/d/b.htm#top"});
  items[0].pos = {12, 15, 3};
  // Each line is the path and three numbers split by bars; an item without a position writes
  // -1|0|0, and an anchor stays part of the path.
  EXPECT_EQ(MergeAuditText("", items, 32), QStringLiteral("/d/a.txt|12|15|3\r\n/d/b.htm#top|-1|0|0"));
}

// AnchorStart gives the index of the last #, or -1 when no dot stands before it: in
// /d/a.htm#one#two the second # is at 12, and in /d.x/dir#x a dot in a folder name counts.
TEST(OpenHistoryTest, AnAnchorNeedsADotBeforeItsHash) {
  const struct {
    const char* path;
    qsizetype anchor;
  } cases[] = {
      {"/d/page.htm#top", 11}, {"#top", -1}, {"/d/dir#x", -1}, {"/d.x/dir#x", 8},
      {"/d/a.htm#one#two", 12}, {"/d/a.htm", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(AnchorStart(c.path), c.anchor) << c.path;
}

TEST(OpenHistoryTest, StoredPositionIsTheLatestUsableLineOfTheDocument) {
  struct Case {
    const char* name;
    QString stored;
    bool caretOnly;
    std::optional<LastedPos> expected;
  };
  const QString doc = QStringLiteral("/d/page.htm");
  // Lines match the document's path with any anchor cut off and letter case kept. The latest line
  // with a usable start wins, and lines with a negative start are passed over. Missing or
  // unreadable end and third fields count as 0, and caretOnly moves the end to the start. An
  // unreadable start takes the start of a later line of the document, or 0 when there is none, so
  // oops followed by -2 yields nothing.
  const Case cases[] = {
      {"latest line wins", "/d/page.htm|1|2|3\r\n/d/other.txt|7|7|7\r\n/d/page.htm|4|5|6", false, LastedPos{4, 5, 6}},
      {"negative start is passed over", "/d/page.htm|4|5|6\r\n/d/page.htm|-1|0|0", false, LastedPos{4, 5, 6}},
      {"anchor of the stored path ignored", "/d/page.htm#top|8|9|1", false, LastedPos{8, 9, 1}},
      {"caret only", "/d/page.htm|8|9|1", true, LastedPos{8, 8, 1}},
      {"missing numbers count as 0", "/d/page.htm|8", false, LastedPos{8, 0, 0}},
      {"garbage numbers count as 0", "/d/page.htm|8|x|99999999999", false, LastedPos{8, 0, 0}},
      {"bad start inherits the later line's", "/d/page.htm|oops|3|4\r\n/d/page.htm|-2|0|0", false, std::nullopt},
      {"bad start at the first match is 0", "/d/page.htm|oops|3|4", false, LastedPos{0, 3, 4}},
      {"no line of the document", "/d/other.htm|1|1|1", false, std::nullopt},
      {"letter case names another file", "/d/PAGE.htm|1|1|1", false, std::nullopt},
      {"hand-edited garbage", "|||\r\n\r\n||\r\n\x01\x02|a|b|c", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindStoredPosition(c.stored, doc, c.caretOnly), c.expected);
  }
}

}  // namespace
