#pragma once
// Automatic encoding detection: which row of the encoding table a text is in, decided
// from its first block by a few fixed rules (RTF head, a sample that is valid multi-byte
// UTF-8 as a whole, a lone first CR, the UTF-7 mark) and by counting characteristic byte
// values listed per row in "MultiCode.ini".
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "encodings/EncodingTable.h"

namespace tvx::encodings {

// The size of the first block read from a file; detection sees only these bytes.
constexpr int kFirstBlockSize = 4096;

// Detection modes of a row (the first field of its "MultiCode.ini" value).
constexpr int kModeNever = -1;     // never examined
constexpr int kModeFrequency = 1;  // takes part in the byte count
constexpr int kModeUtf7 = 4;       // byte values feed the UTF-7 rule only
constexpr int kModeUtf8 = 5;       // byte value 1 feeds the UTF-8 rule only

// The tables of the current language group. Process-wide like EncodingState; rebuilt
// whenever EncodingState::detectionTablesStale is set.
struct DetectionTables {
  int scanLen = 1;    // largest number of bytes examined
  int scanCount = 1;  // byte values per row
  // One list per table row, scanCount + 1 entries: [0] the score of the running
  // detection, [1..scanCount] byte values (0 where none).
  std::vector<std::vector<int>> weights;
};

// (Re)builds the tables for the current group from its section of "MultiCode.ini"
// (state.multiCodePath) and stores the rows' detection modes in the table. Does
// nothing while all code pages are chosen.
void LoadDetectionTables(EncodingState& state, DetectionTables& tables);

// The row the text starting with bytes is in; bytes holds what is available from the
// start of the file (at most the first block). scanDosT is the "ScanDOSt" setting: a
// text counted as DOS is reported as DOS+.
int DetectEncoding(EncodingState& state, DetectionTables& tables, QByteArrayView bytes,
                   bool scanDosT);

// The process-wide tables (alongside the process-wide EncodingState).
DetectionTables& ProcessDetectionTables();

// Where the encoding a file is read in comes from.
enum class EncodingOrigin {
  Given,         // the document's own: a reopen, detection, a choice made in a dialog
  Inherited,     // the document before's, kept with detection off
  ChosenByUser,  // just picked for this very file: not even a byte-order mark overrides it
};

// How much of a file an inherited encoding is checked against.
constexpr int kInheritedCheckBytes = 1 << 20;

// The row a file is read in that would inherit inheritedRow; head holds its first bytes.
// Valid UTF-8 with multi-byte characters is UTF-8 whatever came before. A head that cannot
// be in the inherited form (UTF-8 or UTF-7 it does not decode as, UTF-16 without its
// mark, Rich Text Format without its head) is detected instead: kRowAutomatic, or with
// all code pages chosen, the row detection gives there. Otherwise inheritedRow.
int InheritedEncoding(const EncodingState& state, QByteArrayView head, int inheritedRow);

// Rich Text Format chosen by a document's extension: the encoding in force is kept
// while ".rtf" documents are open and given back to the next other document opened
// with the encoding automatic.
struct RtfExtensionMemory {
  bool active = false;
  int rememberedRow = 0;
};

// Applies the rule for a document being opened or made; returns the new CurrentEncoding.
// lastRow is the last encoding set, used when the encoding in force is automatic;
// scanCode is the "ScanCode" setting (automatic detection stays on for the next file).
int ApplyRtfExtensionRule(RtfExtensionMemory& memory, const QString& extension,
                          int currentEncoding, int lastRow, bool scanCode);

// The command "Авто-определить кодировку   [Ctrl+\]" around the reopening of the
// document: Begin makes the encoding automatic and returns the row to fall back to;
// Finish (after the reopen) restores that row when nothing was detected and returns
// the value to store as "TextCode".
int BeginAutoDetect(EncodingState& state);
int FinishAutoDetect(EncodingState& state, int rememberedRow);

}  // namespace tvx::encodings
