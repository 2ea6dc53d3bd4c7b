// The encoding table: language groups, their rows, names, menus and the group change.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "encodings/EncodingMenus.h"
#include "encodings/EncodingNames.h"
#include "encodings/EncodingSettings.h"
#include "encodings/EncodingTable.h"
#include "encodings/GroupChange.h"
#include "platform/CodePages.h"
#include "settings/Settings.h"

using namespace tvx;
using namespace tvx::encodings;

namespace {

using Rows = std::vector<std::pair<int, int>>;  // (code page, kind) from row 6 on

// Ukrainian here has no OEM code page; every other locale is the system's.
platform::LocaleCodePages testCodePages(int lcid) {
  // The middle value 1 is what this Ukrainian entry has in place of an OEM code page; the
  // GroupRows case for 1058 shows it yields no DOS or DOS+ rows, so the MAC row 10017 comes
  // straight after WIN.
  if (lcid == 1058) return {1251, 1, 10017};
  // Every other locale asks the platform, so the expected rows for 1049 (1251, 866, 10007) and
  // 1033 (1252, 437, 10000) depend on what LocaleCodePagesOf reports.
  return platform::LocaleCodePagesOf(lcid);
}

// Each test runs in its own temporary home. SetUp points the settings file and MultiCode.ini there
// and fixes the thread locale at 1049 with ANSI code page 1251, so System is always 1251 whatever
// machine runs the tests.
class EncodingTableTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The application paths are built under the temporary home, so reads and writes of settings
    // stay inside it.
    files_.paths = platform::DetectAppPaths(path("tavrinox"));
    files_.currentPath = path("Tavrinox.ini");
    state_.threadLcid = 1049;
    state_.threadAnsiCodePage = 1251;
    state_.multiCodePath = path("MultiCode.ini");
    // The locale lookup is a replaceable function in the state; injecting testCodePages makes the
    // Ukrainian case independent of the system.
    state_.localeCodePages = testCodePages;
  }

  void writeMultiCode(const QByteArray& text) { testsupport::writeAll(path("MultiCode.ini"), text); }
  void writeSetup(const QByteArray& lines) { testsupport::writeAll(files_.currentPath, "[Setup]\r\n" + lines); }
  // The raw stored text is returned, so a test can tell an empty value from "0" and see exactly
  // what was written back.
  QString setup(const char* key) const { return settings::ReadSetupRaw(files_, key); }

  // Start-up as the program runs it: groups and fixed rows, then the group of "TextLoc".
  void start(const QString& locales) {
    // The order matters: InitEncodingTable builds the group list and the six fixed rows, and only
    // then can LoadStartupGroup read TextLoc and load that group's rows.
    InitEncodingTable(state_, locales);
    LoadStartupGroup(state_, files_);
  }
  // Rows from 6 on.
  Rows groupRows() const {
    Rows rows;
    // Rows 0-5 are the fixed System, RTF, UTF-7, UTF-8, Unicode and separator rows checked in
    // FixedRows, so only the group's own rows are compared.
    for (size_t r = 6; r < state_.table.size(); ++r) rows.emplace_back(state_.table[r].codePage, state_.table[r].kind);
    return rows;
  }
  int rowOf(int codePage) const { return FindRowByCodePage(state_, codePage); }

  settings::SettingsFiles files_;
  EncodingState state_;
};

// With thread locale 1049, group 0 gets three further code pages and group 1033 gets one. CP_Names
// names only 20866, so 28595 and 21866 appear as "CP-" plus the number in Names.
const QByteArray kRussianMultiCode =
    "[1049]\r\n0=20866\r\n1=28595\r\n2=21866\r\n"
    "[1033]\r\n0=1251\r\n"
    "[CP_Names]\r\n20866=KOI8-R\r\n";

TEST(LanguageGroups, ThreadLocaleFirstThenPositiveOthersWithDuplicates) {
  // Traced: thread locale 1049 comes first; "abc", -5 and 0 are dropped; the repeated 1049 is
  // dropped; " 1058 " parses despite its blanks; the second 1033 is kept; the empty field after
  // the last semicolon adds nothing.
  EXPECT_EQ(ParseLanguageGroups(1049, "1033;abc;-5;0;1049; 1058 ;1033;"),
            (std::vector<int>{1049, 1033, 1058, 1033}));
  // An empty list still yields the thread locale as the only group.
  EXPECT_EQ(ParseLanguageGroups(1049, ""), (std::vector<int>{1049}));
}

TEST_F(EncodingTableTest, FixedRows) {
  // No group is loaded yet, so the table must hold exactly the six fixed rows.
  InitEncodingTable(state_, "");
  const struct {
    int codePage, kind, mode;
  } expected[] = {{1251, 0, -1}, {0, 1, 3}, {65000, 2, 4}, {65001, 3, 5}, {0, 4, -1}, {0, 5, -1}};
  ASSERT_EQ(state_.table.size(), 6u);
  for (size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(state_.table[r].codePage, expected[r].codePage) << r;
    EXPECT_EQ(state_.table[r].kind, expected[r].kind) << r;
    EXPECT_EQ(state_.table[r].detectionMode, expected[r].mode) << r;
  }
}

TEST_F(EncodingTableTest, GroupRows) {
  const struct {
    const char* what;
    int lcid;
    QByteArray multiCode;
    Rows rows;
  } cases[] = {
      {"WIN, DOS, DOS+, MAC, then the further code pages", 1049,
       "[1049]\r\n0=20866\r\n1=28595\r\n",
       {{1251, 6}, {866, 7}, {866, 8}, {10007, 9}, {20866, 10}, {28595, 10}}},
      {"no OEM code page: MAC follows WIN", 1058, "", {{1251, 6}, {10017, 9}}},
      {"keys 0, 1 and 3: key 3 is never read", 1033,
       "[1033]\r\n0=1251\r\n1=866\r\n3=20866\r\n",
       {{1252, 6}, {437, 7}, {437, 8}, {10000, 9}, {1251, 10}, {866, 10}}},
      {"a value that is not a number ends the list", 1033,
       "[1033]\r\n0=1251\r\n1=x\r\n2=866\r\n", {{1252, 6}, {437, 7}, {437, 8}, {10000, 9}, {1251, 10}}},
      {"a negative value ends the list", 1033,
       "[1033]\r\n0=-866\r\n1=1251\r\n", {{1252, 6}, {437, 7}, {437, 8}, {10000, 9}}},
      {"a language written only in Unicode: no WIN, DOS or MAC rows", 1081,
       "[1081]\r\n0=65001\r\n", {{65001, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeMultiCode(c.multiCode);
    // Groups are then 0 = 1049, 1 = 1033, 2 = 1058 and 3 = 1081, and g is the index of the case's
    // locale in that list.
    InitEncodingTable(state_, "1033;1058;1081");
    const auto& groups = state_.languageGroups;
    const int g = int(std::find(groups.begin(), groups.end(), c.lcid) - groups.begin());
    // Loading the next group first fills the table with other rows, so the second load must
    // replace them rather than add to them.
    ASSERT_TRUE(LoadLanguageGroup(state_, (g + 1) % 4));  // leaves rows of another group behind
    ASSERT_TRUE(LoadLanguageGroup(state_, g));
    EXPECT_EQ(state_.currentGroup, g);
    EXPECT_EQ(groupRows(), c.rows);
  }
}

TEST_F(EncodingTableTest, GroupThatCannotLoadChangesNothing) {
  writeMultiCode(kRussianMultiCode);
  // The list is then 1049 and 32767, so index 1 names an unknown locale and index 2 is past the
  // end.
  InitEncodingTable(state_, "32767");
  ASSERT_TRUE(LoadLanguageGroup(state_, 0));
  const Rows before = groupRows();
  EXPECT_FALSE(LoadLanguageGroup(state_, 1)) << "a locale the system does not know";
  EXPECT_FALSE(LoadLanguageGroup(state_, 2)) << "no such group";
  EXPECT_EQ(state_.currentGroup, 0);
  // A failed load leaves both the current group and the rows exactly as they were.
  EXPECT_EQ(groupRows(), before);
}

TEST_F(EncodingTableTest, MissingDataFileGivesOnlyBuiltInRowsAndNames) {
  // The data file sits in a directory that does not exist, so nothing can be read from it.
  state_.multiCodePath = path("absent/MultiCode.ini");
  InitEncodingTable(state_, "");
  ASSERT_TRUE(LoadLanguageGroup(state_, 0));
  // Even without data the locale's own code pages give WIN, DOS, DOS+ and MAC, just with no
  // further rows.
  EXPECT_EQ(groupRows(), (Rows{{1251, 6}, {866, 7}, {866, 8}, {10007, 9}}));
  EXPECT_EQ(EncodingName(state_, 6, false), QStringLiteral("WIN(RUS)"));
}

TEST_F(EncodingTableTest, AllCodePagesAreTheInstalledOnesInOrder) {
  InitEncodingTable(state_, "");
  // All code pages sets the group to -1 and appends every installed code page as a row of kind
  // kKindOther, in the order InstalledCodePages gives.
  LoadAllCodePages(state_);
  EXPECT_EQ(state_.currentGroup, -1);
  std::vector<int> pages;
  for (const auto& [cp, kind] : groupRows()) {
    EXPECT_EQ(kind, kKindOther);
    pages.push_back(cp);
  }
  EXPECT_EQ(pages, platform::InstalledCodePages());
  // These code pages must be among the installed ones for the later tests that look them up to be
  // meaningful.
  for (int cp : {866, 1251, 10007, 20866, 28595, 65001})
    EXPECT_GE(FindRowByCodePage(state_, cp), 0) << cp;
}

TEST_F(EncodingTableTest, TextLocAtStartUp) {
  writeMultiCode(kRussianMultiCode);
  const struct {
    const char* stored;  // nullptr: key absent
    int group;
    const char* afterwards;
  } cases[] = {
      {nullptr, 0, "0"}, {"x", 0, "0"}, {"2", 0, "0"}, {"-2", 0, "0"},
      {"1", 1, "1"},     {"-1", -1, "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    writeSetup(c.stored ? QByteArray("TextLoc=") + c.stored + "\r\n" : QByteArray());
    start("1033");
    EXPECT_EQ(state_.currentGroup, c.group);
    EXPECT_EQ(setup("TextLoc"), QString::fromLatin1(c.afterwards));
  }
  // The first group takes over when the stored group cannot load.
  writeSetup("TextLoc=1\r\n");
  // With "32767" group 1 is the unknown locale, so its load fails and start-up falls back to group
  // 0, whose WIN row is row 6.
  start("32767");
  EXPECT_EQ(state_.currentGroup, 0);
  EXPECT_EQ(FindRowByKind(state_, kKindWin), 6);
}

// Group 0 here has 13 rows: six fixed, WIN, DOS, DOS+, MAC and three further ones. Valid TextCode
// values are therefore 0-12, so 13 and -1 become row 0 and "0" is stored. An empty value gives row
// 0 yet is left empty.
TEST_F(EncodingTableTest, TextCodeOutOfRangeBecomesZero) {
  writeMultiCode(kRussianMultiCode);
  const struct {
    const char* stored;
    int row;
    const char* afterwards;
  } cases[] = {
      {"12", 12, "12"}, {"13", 0, "0"}, {"-1", 0, "0"}, {"3", 3, "3"}, {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    writeSetup(QByteArray("TextCode=") + c.stored + "\r\n");
    start("");
    ASSERT_EQ(state_.table.size(), 13u);
    // ReadTextCode also records the row it settles on as lastRow.
    EXPECT_EQ(ReadTextCode(state_, files_), c.row);
    EXPECT_EQ(state_.lastRow, c.row);
    EXPECT_EQ(setup("TextCode"), QString::fromLatin1(c.afterwards));
  }
}

TEST_F(EncodingTableTest, Names) {
  writeMultiCode(kRussianMultiCode);
  // TextLoc is unset, so the Russian group 0 loads even though 1033 is in the list.
  start("1033");  // rows 6-12: WIN DOS DOS+ MAC 20866 28595 21866
  struct Case {
    int row;
    bool forMenu;
    int version;
    const char16_t* name;
  };
  const Case cases[] = {
      {0, false, 4, u"System(RUS)"},
      {1, false, 4, u"RTF"},
      {3, false, 4, u"UTF-8"},
      {4, false, 4, u"Unicode"},
      {7, false, 4, u"DOS(RUS)"},
      {8, false, 4, u"DOS+(RUS)"},
      {10, false, 4, u"KOI8-R(RUS)"},
      {11, false, 4, u"CP-28595(RUS)"},
      {0, true, 4, u"System (ANSI - Кириллица) CP-1251   [Ctrl+`]"},
      {1, true, 4, u"RTF (Rich Text Format)   [Ctrl+1]"},
      {2, true, 4, u"UTF-7  CP-65000   [Ctrl+2]"},
      {3, true, 4, u"UTF-8  CP-65001   [Ctrl+3]"},
      {4, true, 4, u"Unicode    [Ctrl+4]"},
      {6, true, 4, u"WIN (ANSI - Кириллица) CP-1251   [Ctrl+5]"},
      {7, true, 4, u"DOS (OEM - Русская) CP-866   [Ctrl+6]"},
      {8, true, 4, u"DOS+ (OEM - Русская) CP-866   [Ctrl+7]"},
      {9, true, 4, u"MAC (MAC - Кириллица) CP-10007   [Ctrl+8]"},
      {10, true, 4, u"KOI8-R (Русская (KOI8-R)) CP-20866   [Ctrl+9]"},
      {11, true, 4, u"CP-28595 (ISO 8859-5 Кириллица)   [Ctrl+0]"},
      {12, true, 4, u"CP-21866 (Украинская (KOI8-U))   [Ctrl+-]"},
      // Without system code-page names.
      {0, true, 2, u"System    [Ctrl+`]"},
      {2, true, 0, u"UTF-7  CP-65000   [Ctrl+2]"},
      {6, true, 2, u"WIN  CP-1251   [Ctrl+5]"},
      {10, true, 2, u"KOI8-R  CP-20866   [Ctrl+9]"},
      {11, true, 2, u"CP-28595    [Ctrl+0]"},
  };
  std::vector<EncodingMenuItem> items = BuildEncodingMenu(state_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const QString expected = QString::fromUtf16(c.name);
    // Menu items carry only the version-4 captions; every other case builds its name through
    // EncodingName with the given version and appends the shortcut label itself.
    if (c.forMenu && c.version == 4) {
      EXPECT_EQ(items[size_t(c.row)].caption, expected);
    } else {
      QString name = EncodingName(state_, c.row, c.forMenu, c.version);
      if (c.forMenu) name += EncodingShortcutLabel(state_, c.row);
      EXPECT_EQ(name, expected);
    }
  }
  // A group other than the thread locale's: System keeps the thread's abbreviation.
  ChangeLanguageGroup(state_, 1, files_);
  EXPECT_EQ(EncodingName(state_, 0, false), QStringLiteral("System(RUS)"));
  EXPECT_EQ(EncodingName(state_, 6, false), QStringLiteral("WIN(ENU)"));
  EXPECT_EQ(EncodingName(state_, 10, false), QStringLiteral("CP-1251(ENU)"));
}

TEST_F(EncodingTableTest, AllCodePagesNamesAndLabels) {
  writeMultiCode(kRussianMultiCode);
  InitEncodingTable(state_, "");
  LoadAllCodePages(state_);
  // With all code pages the suffix is "(all)" instead of a language abbreviation.
  EXPECT_EQ(EncodingName(state_, 3, false), QStringLiteral("UTF-8(all)"));
  EXPECT_EQ(EncodingName(state_, 0, false), QStringLiteral("System(all)"));
  const int koi = FindRowByCodePage(state_, 20866);
  EXPECT_EQ(EncodingName(state_, koi, false), QStringLiteral("KOI8-R(all)"));
  EXPECT_EQ(EncodingShortcutLabel(state_, 4), QStringLiteral("   [Ctrl+4]"));
  // Only the fixed rows keep their shortcuts here; rows 6-12 get an empty label.
  for (int row = 6; row <= 12; ++row) EXPECT_EQ(EncodingShortcutLabel(state_, row), QString()) << row;
}

TEST_F(EncodingTableTest, EncodingMenuItems) {
  // 99999 stands for a code page the system lacks, so its row must come out unavailable and its
  // item disabled.
  writeMultiCode("[1049]\r\n0=20866\r\n1=99999\r\n");
  start("");
  // Making row 6 current is what lets the test expect that one item, and no other, to be checked.
  SetTextCode(state_, 6);
  const std::vector<EncodingMenuItem> items = BuildEncodingMenu(state_);
  ASSERT_EQ(items.size(), state_.table.size());
  EXPECT_TRUE(items[5].separator);
  EXPECT_EQ(items[5].caption, QStringLiteral("-"));
  const int missing = rowOf(99999);
  for (const EncodingMenuItem& item : items) {
    EXPECT_EQ(item.checked, item.row == 6) << item.row;
    EXPECT_EQ(item.enabled, item.row != missing) << item.row;
    EXPECT_EQ(state_.table[size_t(item.row)].unavailable, item.row == missing ? 1 : 0) << item.row;
  }
  // Building the menu also clears the flag that asks for it to be rebuilt.
  EXPECT_FALSE(state_.encodingMenuStale);
  // No system name is known for it, and its built-in name carries the number already.
  EXPECT_EQ(items[size_t(missing)].caption, QStringLiteral("CP-99999    [Ctrl+0]"));
}

TEST_F(EncodingTableTest, GroupMenu) {
  writeMultiCode(kRussianMultiCode);
  start("1033;32767");
  // The group list is 1049, 1033 and 32767. The unknown locale is listed by number and disabled,
  // and after the groups come All code pages, a separator and the list settings item.
  GroupMenu menu = Fill_mnu_CodeLngS(state_);
  EXPECT_EQ(menu.caption, QStringLiteral("Группа (язык): Русский (Россия)   [Ctrl+=]"));
  const struct {
    GroupMenuAction action;
    const char16_t* caption;
    bool enabled, checked;
  } expected[] = {
      {GroupMenuAction::Group, u"Русский (Россия)", true, true},
      {GroupMenuAction::Group, u"Английский (Соединенные Штаты)", true, false},
      {GroupMenuAction::Group, u"Locale ID-32767", false, false},
      {GroupMenuAction::AllCodePages, u"Все кодировки", true, false},
      {GroupMenuAction::Separator, u"-", true, false},
      {GroupMenuAction::Settings, u"Настройка списка", true, false},
  };
  ASSERT_EQ(menu.items.size(), std::size(expected));
  for (size_t i = 0; i < menu.items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(menu.items[i].action, expected[i].action);
    EXPECT_EQ(menu.items[i].caption, QString::fromUtf16(expected[i].caption));
    EXPECT_EQ(menu.items[i].enabled, expected[i].enabled);
    EXPECT_EQ(menu.items[i].checked, expected[i].checked);
  }
  // Each group item carries its index in the group list.
  EXPECT_EQ(menu.items[1].group, 1);
  ChangeLanguageGroup(state_, -1, files_);
  menu = Fill_mnu_CodeLngS(state_);
  EXPECT_EQ(menu.caption, QStringLiteral("Группа (язык): Все кодировки   [Ctrl+=]"));
  EXPECT_TRUE(menu.items[3].checked);
  EXPECT_FALSE(menu.items[0].checked);
}

TEST_F(EncodingTableTest, GroupChangeFollowsTheCodePage) {
  // Group 0: rows 6 WIN, 7 DOS, 8 DOS+, 9 MAC, 10 KOI8-R, 11 a code page the system lacks.
  writeMultiCode("[1049]\r\n0=20866\r\n1=99999\r\n[1033]\r\n0=1251\r\n");
  struct Case {
    const char* what;
    int fromRow;
    int toGroup;
    // -2 is used because the row of 866 among all code pages depends on the installed list.
    int expectedCodePage;  // of the new current row; -1: automatic
    int expectedRow;       // -2: any row with that code page
  };
  const Case cases[] = {
      {"UTF-8 stays UTF-8 with all code pages", 3, -1, 65001, 3},
      {"a code page the system lacks becomes automatic", 11, -1, -1, -1},
      {"Unicode stays Unicode", 4, -1, 0, 4},
      {"DOS finds its code page among all code pages", 7, -1, 866, -2},
      {"DOS has no row in the English group", 7, 1, -1, -1},
      {"KOI8-R has no row in the English group", 10, 1, -1, -1},
      {"WIN finds row 0, which has the same code page", 6, 1, 1251, 0},
      {"KOI8-R back in the Russian group", 10, 0, 20866, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case restarts in the Russian group 0, so every change begins from the same rows.
    writeSetup("TextLoc=0\r\n");
    start("1033");
    SetTextCode(state_, c.fromRow);
    // Both flags are cleared first, so the later checks prove that ChangeLanguageGroup set them.
    state_.detectionTablesStale = false;
    state_.encodingMenuStale = false;
    // The returned row becomes the current encoding. For example, WIN 1251 moving to English finds
    // no 1251 WIN row (English WIN is 1252), but System row 0 is 1251, so row 0 results; when no
    // row matches the result is -1.
    const int row = ChangeLanguageGroup(state_, c.toGroup, files_);
    EXPECT_EQ(row, state_.currentEncoding);
    EXPECT_EQ(state_.currentGroup, c.toGroup);
    EXPECT_EQ(setup("TextLoc"), QString::number(c.toGroup));
    EXPECT_TRUE(state_.detectionTablesStale);
    EXPECT_TRUE(state_.encodingMenuStale);
    if (c.expectedRow != -2) EXPECT_EQ(row, c.expectedRow);
    if (row >= 0) {
      EXPECT_EQ(state_.table[size_t(row)].codePage, c.expectedCodePage);
      EXPECT_EQ(state_.lastStatusName, EncodingName(state_, row, false));
    }
  }
  // After the last case the Russian group is current. 1049 is 0x419 and 1033 is 0x409, and the
  // expected values are their low bits.
  EXPECT_EQ(state_.groupPrimaryLanguage, 0x19);
  ChangeLanguageGroup(state_, 1, files_);
  EXPECT_EQ(state_.groupPrimaryLanguage, 0x09);
}

TEST_F(EncodingTableTest, GroupAnsiEncoding) {
  writeMultiCode(kRussianMultiCode);
  start("1033");
  const struct {
    int group, row;
    bool ansi;
  } cases[] = {
      {0, 6, true},   {0, 0, true},  {0, 7, false}, {0, 3, false}, {0, -1, false},
      {1, 6, true},   {1, 0, false},  // System is 1251, the English WIN row 1252
      {-1, 0, false}, {-1, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.group << " " << c.row);
    // The cases tie the answer to the group's WIN code page: row 0 counts in group 0, where WIN is
    // 1251, but not in group 1, where WIN is 1252. With all code pages (-1) no row counts.
    Set_CodeLngS(state_, c.group);
    state_.currentEncoding = c.row;
    EXPECT_EQ(IsGroupAnsiEncoding(state_), c.ansi);
  }
}

TEST_F(EncodingTableTest, SetTextCodeReportsANewStatusName) {
  writeMultiCode(kRussianMultiCode);
  start("");
  // SetTextCode reports true only when the status name changes: choosing DOS again gives false,
  // while DOS+ over the same 866 gives true.
  EXPECT_TRUE(SetTextCode(state_, 7));
  EXPECT_EQ(state_.lastStatusName, QStringLiteral("DOS(RUS)"));
  EXPECT_FALSE(SetTextCode(state_, 7));
  EXPECT_TRUE(SetTextCode(state_, 8));
  EXPECT_EQ(state_.currentEncoding, 8);
  EXPECT_EQ(state_.lastRow, 8);
  EXPECT_EQ(state_.lastCodePage, 866);
}

TEST_F(EncodingTableTest, SavedLanguageListKeepsTheChosenLocale) {
  writeMultiCode(kRussianMultiCode);
  writeSetup("TextLoc=1\r\n");
  start("1033");
  ASSERT_EQ(state_.currentGroup, 1);
  // The new list drops the thread locale. 1033 is now at index 1, so the current group stays 1 and
  // its rows stay loaded.
  ApplyLanguageList(state_, {1058, 1033}, files_);
  EXPECT_EQ(state_.languageGroups, (std::vector<int>{1058, 1033}));
  EXPECT_EQ(state_.currentGroup, 1);
  EXPECT_EQ(FindRowByKind(state_, kKindWin), 6);
  // The next start puts the thread locale first: English is then group 2.
  EXPECT_EQ(setup("TextLoc"), QStringLiteral("2"));
  // Writing the list and restarting proves that stored TextLoc 2 picks 1033 again once 1049 is put
  // back in front.
  settings::WriteSetupValue(files_, "Locales", LocalesSettingFor(state_.languageGroups));
  start(settings::ReadSetupRaw(files_, "Locales"));
  EXPECT_EQ(state_.languageGroups[size_t(state_.currentGroup)], 1033);

  // The chosen locale left the list: all code pages.
  ApplyLanguageList(state_, {1058}, files_);
  EXPECT_EQ(state_.currentGroup, -1);
  EXPECT_EQ(setup("TextLoc"), QStringLiteral("-1"));
}

}  // namespace
