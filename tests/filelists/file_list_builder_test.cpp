// The file manager's entries: masks, folder listings as the file system has them now,
// the three orders, and the menu items and stepping tooltips made from a list.
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "filelists/FileListBuilder.h"

namespace {

using namespace tvx::filelists;
using testsupport::TempHomeTest;
using testsupport::writeAll;

TEST(FileListMasksTest, FolderMasksMatchAsTheWindowsFileSearchDoes) {
  const struct {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.txt", "a.txt", true},      {"*.txt", "A.TXT", true},       {"*.txt", "a.txt.bak", false},
      {"*.htm", "b.html", true},     {"*.htm", "b.htmx", true},      {"*.htm", "b.ht", false},
      {"*.html", "b.htm", false},    {"*.*", "readme", true},        {"*", ".hidden", true},
      {"readme.", "readme", true},   {"*.", "readme", true},         {"*.", "a.txt", false},
      {"a?.txt", "ab.txt", true},    {"a?.txt", "abc.txt", false},   {"*.php*", "x.php3", true},
      {"Tavr????.ini", "tavrinox.ini", true}, {"*.тxt", "файл.ТXT", true}, {"*.jpeg", "a.jpg", false},
  };
  // Matching ignores letter case, Cyrillic included. A three-letter extension mask also takes
  // longer extensions ("*.htm" lists "b.html" and "b.htmx") but not the other way round ("*.html"
  // skips "b.htm"). "*.*" takes names without a dot, while "*." and "readme." take only such
  // names. "?" stands for exactly one character, and "*" also matches a leading-dot name.
  for (const auto& c : cases)
    EXPECT_EQ(FolderMaskMatches(QString::fromUtf8(c.mask), QString::fromUtf8(c.name)), c.match)
        << c.mask << " / " << c.name;
}

TEST(FileListMasksTest, HistoryPatternsKnowDigitsAndCharacterLists) {
  const struct {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"*.txt", "/d/A.TXT", true},     {"*.txt", "/d/a.txt.bak", false}, {"*.htm", "/d/b.html", false},
      {"*/r#.txt", "/d/r7.txt", true}, {"*/r#.txt", "/d/rx.txt", false}, {"*/[ab].txt", "/d/b.txt", true},
      {"*/[!ab].txt", "/d/b.txt", false}, {"*/[!ab].txt", "/d/c.txt", true}, {"*", "", true},
      {"?", "", false},                {"*.txt", "/d/page.txt#top", false}, {"*документ*", "/d/ДОКУМЕНТ.rtf", true},
  };
  // Patterns are tested against the whole path. "#" takes one digit, "[ab]" takes one listed
  // character and "[!ab]" one unlisted character. Unlike folder masks, "*.htm" does not reach
  // ".html". A "#" in the text is an ordinary character, so "page.txt#top" does not end in ".txt".
  // "*" matches empty text and "?" does not.
  for (const auto& c : cases)
    EXPECT_EQ(PatternMatches(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text)), c.match)
        << c.pattern << " / " << c.text;
}

TEST(FileListMasksTest, PatternFilterGroupsByMaskAndRepeatsMultipleMatches) {
  const QStringList texts{"/d/a.txt", "/d/b.rtf", "/d/c.txt"};
  std::vector<int> from;
  // Output is grouped by pattern in pattern order, and each group keeps the input order. A text
  // matching several patterns repeats once per pattern. Traced: "*.rtf" gives b (index 1), "*.txt"
  // gives a and c (0, 2), "/d/a*" gives a again (0), and these indices land in from.
  EXPECT_EQ(FilterByPatterns(texts, {"*.rtf", "*.txt", "/d/a*"}, &from),
            (QStringList{"/d/b.rtf", "/d/a.txt", "/d/c.txt", "/d/a.txt"}));
  EXPECT_EQ(from, (std::vector<int>{1, 0, 2, 0}));
  // With no patterns nothing is selected, and the index vector may be left out.
  EXPECT_TRUE(FilterByPatterns(texts, {}).isEmpty());
}

class FolderListTest : public TempHomeTest {
 protected:
  // Every listing test works in the "list" folder under the temporary home, and make() writes the
  // text "x" into each named file there.
  QString folder() const { return path("list"); }
  void make(const QStringList& names) {
    for (const QString& n : names) writeAll(folder() + u'/' + n, "x");
  }
};

TEST_F(FolderListTest, HtmAndHtmlMasksListEachFileOnce) {
  make({"a.htm", "b.html", "c.txt"});
  // "*.htm" already takes "b.html", so listing with both masks must still name it only once.
  // Sorting removes any dependence on the order the folder is read in.
  QStringList got = ListFolder(folder(), {"*.htm", "*.html"});
  got.sort();
  EXPECT_EQ(got, (QStringList{"a.htm", "b.html"}));
  // Without "*.htm" the ".html" mask lists them itself.
  EXPECT_EQ(ListFolder(folder(), {"*.html"}), QStringList{"b.html"});
}

TEST_F(FolderListTest, FoldersLoopsAndUnreadableFoldersGiveNothing) {
  make({"a.txt"});
  // A folder whose name fits the mask and a symbolic link that points to itself are both left out,
  // so only the regular file a.txt remains.
  ASSERT_TRUE(QDir().mkpath(folder() + "/sub.txt"));
  ASSERT_EQ(::symlink("loop.txt", QFile::encodeName(folder() + "/loop.txt").constData()), 0);
  EXPECT_EQ(ListFolder(folder(), {"*.txt"}), QStringList{"a.txt"});
  // A missing folder, or a path that names a file rather than a folder, lists nothing instead of
  // failing.
  EXPECT_TRUE(ListFolder(path("missing"), {"*.*"}).isEmpty());
  EXPECT_TRUE(ListFolder(folder() + "/a.txt", {"*.*"}).isEmpty());
}

TEST_F(FolderListTest, OddNamesAreListedAsTheyCanBeOpened) {
  ASSERT_TRUE(QDir().mkpath(folder()));
  // A name that is not UTF-8 cannot be named by the program: the others still list.
  const QByteArray raw = QFile::encodeName(folder()) + "/bad\xff\xfe name.txt";
  {
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  make({QStringLiteral("two\nlines.txt"), QStringLiteral("кириллица.txt"), QStringLiteral(" blank .txt")});
  QStringList got = ListFolder(folder(), {"*.txt"});
  got.sort();
  EXPECT_EQ(got, (QStringList{" blank .txt", "two\nlines.txt", "кириллица.txt"}));
  // Each listed name is opened again, which proves that a newline, Cyrillic letters or surrounding
  // spaces survive the round trip from listing to path.
  for (const QString& name : got) {
    QFile f(folder() + u'/' + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  }
}

TEST(FileListOrderTest, OrdersByNameExtensionAndDate) {
  struct Case {
    const char* name;
    QStringList entries;
    ListOrder order;
    ListView view;
    QStringList expected;
  };
  // Extension order sorts by the text after the last dot ("c" before "d"). A name without a dot is
  // keyed by its whole text, so "readme" falls between "c" and "txt". In history views, name order
  // drops repeated paths, while date order keeps every entry in its given order. A folder list
  // keeps a name matched twice.
  const Case cases[] = {
      {"extension before name", {"a.d", "b.c"}, ListOrder::Extension, ListView::Folder, {"b.c", "a.d"}},
      {"no dot sorts by whole text", {"z.txt", "readme", "a.c"}, ListOrder::Extension, ListView::Folder,
       {"a.c", "readme", "z.txt"}},
      // Latin before Cyrillic, letter case ignored, ё filed with е.
      {"Russian alphabet", {"жук.txt", "ель.txt", "Ёж.txt", "Bee.txt", "apple.txt"}, ListOrder::Name,
       ListView::Folder, {"apple.txt", "Bee.txt", "Ёж.txt", "ель.txt", "жук.txt"}},
      {"history by name lists a path once", {"/d/b", "/d/a", "/d/b", "/d/a"}, ListOrder::Name, ListView::History,
       {"/d/a", "/d/b"}},
      {"history by date lists every opening newest first", {"/d/b", "/d/a", "/d/b"}, ListOrder::Date,
       ListView::History, {"/d/b", "/d/a", "/d/b"}},
      {"a folder keeps a file matched twice", {"a.txt", "a.txt"}, ListOrder::Name, ListView::Folder,
       {"a.txt", "a.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList entries = c.entries;
    // No folder is passed, since none of these orders reads times from the disk.
    SortEntries(entries, c.order, c.view, QString());
    EXPECT_EQ(entries, c.expected);
  }
}

TEST_F(FolderListTest, DateOrderPutsTheNewestFileFirst) {
  make({"old.txt", "new.txt", "mid.txt"});
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const struct {
    const char* name;
    int daysAgo;
  } times[] = {{"old.txt", 30}, {"new.txt", 1}, {"mid.txt", 10}};
  // Each file's modification time is set a given number of days back, so the date order does not
  // depend on the order the files were written.
  for (const auto& t : times) {
    QFile f(folder() + u'/' + t.name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(now.addDays(-t.daysAgo), QFileDevice::FileModificationTime));
  }
  QStringList entries{"old.txt", "new.txt", "mid.txt"};
  std::vector<int> tags{0, 1, 2};
  // The tags are permuted together with the entries: new.txt carried tag 1, mid.txt 2 and old.txt
  // 0, hence {1, 2, 0}.
  SortEntries(entries, ListOrder::Date, ListView::Folder, folder(), &tags);
  EXPECT_EQ(entries, (QStringList{"new.txt", "mid.txt", "old.txt"}));
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 0}));
}

QStringList Numbered(int n) {
  QStringList out;
  // Zero-padded to three digits, so text order equals numeric order and f063 is the 64th name.
  for (int i = 0; i < n; ++i) out << QStringLiteral("f%1.txt").arg(i, 3, 10, QLatin1Char('0'));
  return out;
}

TEST(FileListMenuTest, ItemsPositionAndTheItemForTheOthers) {
  struct Case {
    const char* name;
    int count;
    int position;     // known before
    QString shown;    // the document shown
    int items;
    int newPosition;
    int checked;      // -1 none
    QString lastCaption;
  };
  // With more than 64 entries, 64 file items are followed by one "others" item. f005 is found at
  // position 5 and checked. A kept position of 66 that still names the document stays 66 and
  // checks the "others" item 64. An unshown document in a long list gives position 64. A stale
  // kept position 3 gives way to the real place 7. An empty list gives one disabled item with the
  // empty caption and position -1.
  const Case cases[] = {
      {"70 entries, shown among the first", 70, -1, "f005.txt", 65, 5, 5, "others 6"},
      {"70 entries, shown beyond 64", 70, 66, "f066.txt", 65, 66, 64, "others 6"},
      {"70 entries, not shown", 70, -1, "zzz.txt", 65, 64, 64, "others 6"},
      {"64 entries, no item for others", 64, -1, "f063.txt", 64, 63, 63, "f063.txt"},
      {"kept position no longer names the document", 10, 3, "f007.txt", 10, 7, 7, "f009.txt"},
      {"not in the list", 10, -1, "zzz.txt", 10, -1, -1, "f009.txt"},
      {"empty list", 0, 4, "f000.txt", 1, -1, -1, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList entries = Numbered(c.count);
    const ListMenu menu = BuildListMenu(
        entries, c.position, ListView::Folder, [&](const QString& e) { return e == c.shown; },
        [](const QString&) { return false; }, "empty", QStringLiteral("others %1").arg(c.count - 64));
    ASSERT_EQ(int(menu.items.size()), c.items);
    EXPECT_EQ(menu.position, c.newPosition);
    for (int i = 0; i < c.items; ++i) EXPECT_EQ(menu.items[size_t(i)].checked, i == c.checked) << i;
    EXPECT_EQ(menu.items.back().caption, c.lastCaption);
    EXPECT_EQ(menu.items.back().enabled, c.count > 0);
  }
}

// In the history view an item is disabled when the existence test fails for its entry.
TEST(FileListMenuTest, HistoryItemsOfMissingFilesAreDisabled) {
  const QStringList entries{"/d/here.txt", "/d/gone.txt"};
  const ListMenu menu = BuildListMenu(
      entries, -1, ListView::History, [](const QString&) { return false; },
      [](const QString& e) { return e.contains("here"); }, "empty", "others");
  ASSERT_EQ(menu.items.size(), 2u);
  EXPECT_TRUE(menu.items[0].enabled);
  EXPECT_FALSE(menu.items[1].enabled);
}

TEST(FileListMenuTest, SteppingTipsNameTheFileEachButtonOpens) {
  const QStringList entries{"a.txt", "b.txt", "c.txt"};
  const QStringList captions{"first", "prev", "next", "last"};
  const QString open = QStringLiteral("Открыть %1 из %2");
  const QString crlf = QStringLiteral(" :\r\n");
  struct Case {
    int position;
    QStringList tips;
  };
  // Tips come in the order first, prev, next, last, and name the target as its 1-based place "of"
  // the count, then " :\r\n" and the entry. With no position the plain captions remain. At
  // position 0 prev shows "begin", and at the last position next shows "end". In the middle, first
  // and prev both name a.txt, and next and last both name c.txt.
  const Case cases[] = {
      {-1, captions},
      {0, {"Открыть 1 из 3" + crlf + "a.txt", "begin", "Открыть 2 из 3" + crlf + "b.txt", "Открыть 3 из 3" + crlf + "c.txt"}},
      {1, {"Открыть 1 из 3" + crlf + "a.txt", "Открыть 1 из 3" + crlf + "a.txt", "Открыть 3 из 3" + crlf + "c.txt",
           "Открыть 3 из 3" + crlf + "c.txt"}},
      {2, {"Открыть 1 из 3" + crlf + "a.txt", "Открыть 2 из 3" + crlf + "b.txt", "end", "Открыть 3 из 3" + crlf + "c.txt"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SteppingTips(entries, c.position, captions, open, "begin", "end"), c.tips) << c.position;
}

}  // namespace
