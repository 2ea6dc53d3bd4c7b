#pragma once
// The table of encodings the user chooses from: fixed rows 0-5 and the rows of the
// current language group (or of every installed code page). A row number is the
// encoding identifier used everywhere (-1: automatic).
#include <QString>
#include <vector>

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
};

}  // namespace tvx::encodings
