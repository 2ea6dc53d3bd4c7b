#pragma once
// The table of encodings the user chooses from: fixed rows 0-5 and the rows of the
// current language group (or of every installed code page). A row number is the
// encoding identifier used everywhere (-1: automatic).
#include <QString>
#include <vector>

#include "platform/LocaleInfo.h"

namespace tvx::encodings {

enum EncodingKind {
  kKindSystem = 0,     // row 0: the thread locale's ANSI code page
  kKindRtf = 1,        // row 1
  kKindUtf7 = 2,       // row 2, code page 65000
  kKindUtf8 = 3,       // row 3, code page 65001
  kKindUnicode = 4,    // row 4, UTF-16 little-endian
  kKindSeparator = 5,  // row 5, never an encoding
  kKindWin = 6,
  kKindDos = 7,
  kKindDosPlus = 8,    // the DOS code page shown with pseudo-graphics
  kKindMac = 9,
  kKindOther = 10,     // "CP-" and the number
};

constexpr int kRowAutomatic = -1;
constexpr int kRowSystem = 0, kRowRtf = 1, kRowUtf7 = 2, kRowUtf8 = 3, kRowUnicode = 4, kRowSeparator = 5;

struct EncodingRow {
  int codePage = 0;
  int kind = kKindSystem;
  int detectionMode = 0;  // -1: never scored
  int unavailable = 0;    // 1 once the menu found the code page missing
};

// Process-wide encoding state.
struct EncodingState {
  std::vector<EncodingRow> table;
  std::vector<int> languageGroups;  // locale numbers; entry 0 is the thread locale
  int currentGroup = 0;             // index into languageGroups; -1 = all code pages
  int currentEncoding = kRowAutomatic;
  int lastCodePage = 0;             // code page of the encoding set last
  int lastRow = 0;                  // the default for new texts
  QString lastStatusName;           // the name shown last in the status field
  int threadLcid = 1049;
  int threadAnsiCodePage = 1251;
  QString multiCodePath;            // "MultiCode.ini" ("" when not found)
  bool detectionTablesStale = true; // set on every group change
  int groupPrimaryLanguage = 0x19;  // for the keyboard-layout commands
  bool encodingMenuStale = true;    // the encoding menu is rebuilt on its next opening
  // The system's default code pages of a locale (-1 fields when it has none); tests
  // put a locale of their own here.
  platform::LocaleCodePages (*localeCodePages)(int lcid) = platform::LocaleCodePagesOf;
};

// ---- Building the table -------------------------------------------------------------

// The language groups: the thread locale, then the positive numbers of the "Locales"
// setting (";"-separated) other than the thread locale, in their order, duplicates kept.
std::vector<int> ParseLanguageGroups(int threadLcid, const QString& locales);

// Language groups and the fixed rows 0-5 (row 0 takes state.threadAnsiCodePage). The
// caller has set threadLcid, threadAnsiCodePage and multiCodePath; the group rows are
// loaded next (LoadStartupGroup in EncodingSettings.h).
void InitEncodingTable(EncodingState& state, const QString& localesSetting);

// Rows of one group: WIN, DOS, DOS+, MAC of the group's locale and the further code pages
// of its "MultiCode.ini" section. False, with nothing changed, when the group does not
// exist or its locale has no default ANSI code page.
bool LoadLanguageGroup(EncodingState& state, int group);

// One row per installed code page; CurrentGroup becomes -1.
void LoadAllCodePages(EncodingState& state);

// -1 when no row has the kind or the code page.
int FindRowByKind(const EncodingState& state, int kind);
int FindRowByCodePage(const EncodingState& state, int codePage);

// The system can convert the code page; 0 counts as available.
bool IsCodePageAvailable(int codePage);

// The row's bytes are the group's ANSI code page: the WIN row, or row 0 while it has the
// WIN row's code page. False with all code pages chosen and while automatic.
bool IsGroupAnsiEncoding(const EncodingState& state);

// The code page to convert a row's bytes with: 1200 for the Unicode row, the row's own
// code page otherwise; 0 for RTF, the separator, automatic and rows that do not exist.
int ConversionCodePage(const EncodingState& state, int row);

// Makes row the current encoding, the default for new texts and the remembered code
// page, and updates state.lastStatusName. True when the status name changed, so the
// Status toolbar's encoding field shows state.lastStatusName anew.
bool SetTextCode(EncodingState& state, int row);

}  // namespace tvx::encodings
