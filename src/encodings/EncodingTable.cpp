/*
 * Builds and queries the encoding table. It holds six fixed rows, then either the rows of one
 * language group or one row per installed code page. A group's rows are its locale's default WIN,
 * DOS, DOS+ and MAC code pages, plus extra code pages from the multi-code ini file. Each loader
 * first cuts the table back to the fixed rows and sets encodingMenuStale, so the menu is rebuilt
 * on its next opening. SetTextCode records the chosen row and reports whether the status name
 * changed.
 */
#include "encodings/EncodingTable.h"

#include <QStringList>

#include "encodings/EncodingNames.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "settings/IniValues.h"

namespace tvx::encodings {
namespace {

// Rows 0-5 are set by InitEncodingTable; group loaders keep them and replace everything after
// them.
constexpr int kFixedRows = 6;
// "MultiCode.ini" lists further code pages under the keys "0", "1", ...; no language
// has anywhere near this many.
constexpr int kMaxFurtherCodePages = 1000;

void cutToFixedRows(EncodingState& state) {
  if (state.table.size() > size_t(kFixedRows)) state.table.resize(size_t(kFixedRows));
}

void addRow(EncodingState& state, int codePage, int kind) {
  state.table.push_back(EncodingRow{codePage, kind, 0, 0});
}

}  // namespace

std::vector<int> ParseLanguageGroups(int threadLcid, const QString& locales) {
  // The thread locale is always entry 0, whatever the setting holds.
  std::vector<int> groups{threadLcid};
  for (const QString& item : locales.split(u';')) {
    const std::optional<int> lcid = settings::ParseIniInteger(item, false);
    // Only copies of the thread locale are dropped, so "1033;1033" gives two 1033 groups.
    if (lcid && *lcid > 0 && *lcid != threadLcid) groups.push_back(*lcid);
  }
  return groups;
}

void InitEncodingTable(EncodingState& state, const QString& localesSetting) {
  state.languageGroups = ParseLanguageGroups(state.threadLcid, localesSetting);
  // System, Unicode and the separator get detection mode -1 (never scored); rows added by the
  // group loaders get 0.
  state.table = {
      {state.threadAnsiCodePage, kKindSystem, -1, 0},
      {0, kKindRtf, 3, 0},
      {65000, kKindUtf7, 4, 0},
      {65001, kKindUtf8, 5, 0},
      {0, kKindUnicode, -1, 0},
      {0, kKindSeparator, -1, 0},
  };
  state.encodingMenuStale = true;
  state.detectionTablesStale = true;
}

bool LoadLanguageGroup(EncodingState& state, int group) {
  if (group < 0 || group >= int(state.languageGroups.size())) return false;
  const int lcid = state.languageGroups[size_t(group)];
  const platform::LocaleCodePages pages = state.localeCodePages(lcid);
  // The check comes before any change, so a failure leaves the state untouched.
  if (pages.ansi == -1) return false;
  state.currentGroup = group;
  // A language without an ANSI code page (written only in Unicode) gets no WIN, DOS or
  // MAC rows; the rows of the group chosen before go too, because their names would
  // carry this language's abbreviation.
  cutToFixedRows(state);
  // An ANSI code page of 0 gets no WIN, DOS or MAC rows, but the language's ini section is still
  // read.
  if (pages.ansi != 0) {
    addRow(state, pages.ansi, kKindWin);
    if (pages.oem > 1) {
      addRow(state, pages.oem, kKindDos);
      // DOS and DOS+ share the OEM code page, so FindRowByCodePage on that page finds the DOS row
      // first.
      addRow(state, pages.oem, kKindDosPlus);
    }
    if (pages.mac > 2) addRow(state, pages.mac, kKindMac);
  }
  if (!state.multiCodePath.isEmpty()) {
    const QString section = QString::number(lcid);
    for (int i = 0; i < kMaxFurtherCodePages; ++i) {
      const std::optional<int> cp = settings::ParseIniInteger(
          platform::iniReadString(state.multiCodePath, section, QString::number(i)), false);
      // Keys are read from "0" upward until a value does not give a non-negative number, so a gap
      // in the numbering ends the list.
      if (!cp || *cp < 0) break;
      addRow(state, *cp, kKindOther);
    }
  }
  state.encodingMenuStale = true;
  return true;
}

void LoadAllCodePages(EncodingState& state) {
  state.currentGroup = -1;
  cutToFixedRows(state);
  for (int cp : platform::InstalledCodePages()) addRow(state, cp, kKindOther);
  state.encodingMenuStale = true;
}

int FindRowByKind(const EncodingState& state, int kind) {
  for (size_t r = 0; r < state.table.size(); ++r)
    if (state.table[r].kind == kind) return int(r);
  return -1;
}

int FindRowByCodePage(const EncodingState& state, int codePage) {
  for (size_t r = 0; r < state.table.size(); ++r)
    if (state.table[r].codePage == codePage) return int(r);
  return -1;
}

bool IsCodePageAvailable(int codePage) {
  // 0 is stored for the RTF, Unicode and separator rows, so the menu never disables them.
  return codePage == 0 || platform::IsCodePageInstalled(codePage);
}

bool IsGroupAnsiEncoding(const EncodingState& state) {
  if (state.currentGroup == -1 || state.currentEncoding < 0) return false;
  const int win = FindRowByKind(state, kKindWin);
  if (win < 0) return false;
  if (state.currentEncoding == win) return true;
  // Example: with thread ANSI 1251 and a WIN row of 1251, row 0 counts as well; with a WIN row of
  // 1252, only that row counts.
  return state.currentEncoding == kRowSystem &&
         state.table[kRowSystem].codePage == state.table[size_t(win)].codePage;
}

int ConversionCodePage(const EncodingState& state, int row) {
  if (row < 0 || row >= int(state.table.size())) return 0;
  // The Unicode row stores 0, so its conversion page 1200 is supplied here.
  if (state.table[size_t(row)].kind == kKindUnicode) return 1200;
  return state.table[size_t(row)].codePage;
}

bool SetTextCode(EncodingState& state, int row) {
  const QString name = EncodingName(state, row, false);
  // The name is compared before it is stored, so setting the same row twice returns false the
  // second time.
  const bool changed = name != state.lastStatusName;
  state.lastStatusName = name;
  state.currentEncoding = row;
  state.lastRow = row;
  // For -1 or out-of-range rows, lastCodePage keeps its value, while currentEncoding and lastRow
  // still take the row.
  if (row >= 0 && row < int(state.table.size())) state.lastCodePage = state.table[size_t(row)].codePage;
  return changed;
}

}  // namespace tvx::encodings
