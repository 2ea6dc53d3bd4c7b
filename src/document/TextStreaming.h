#pragma once
// Files into and out of the editor, block by block, converted between the file's code
// page and the editor's Unicode; detection on the first block; progress and Esc.
#include <QString>
#include <functional>

#include "document/DocumentState.h"
#include "encodings/Detection.h"
#include "encodings/EncodingTable.h"

namespace tvx::document {

class HSRichEdit;

enum StreamFormat { kFormatText = 1, kFormatRtf = 2 };

// The first line end of a text (LF for a text without one).
LineEnds DetectLineEnds(QStringView text);
QString LineEndText(LineEnds ends);

// What the streaming needs from the window around it.
struct StreamHooks {
  // Progress of the running stream (amount -1 starts a new one).
  std::function<void(qint64 amount, qint64 total)> progress;
  // Called between blocks: lets pending events run and reports whether Esc was pressed.
  std::function<bool()> escapePressed;
  // Shown once when Esc stops a file load ("Прервана загрузка текста!").
  std::function<void()> loadInterrupted;
  // A file dialog's preview: stop once more than 4090 bytes were delivered.
  bool previewOnly = false;
  // "ScanDOSt": a text detected as DOS counts as DOS+.
  bool scanDosT = false;
};

struct LoadResult {
  bool ok = false;
  bool reloadNeeded = false;  // detection found an encoding that needs another load
  bool interrupted = false;   // Esc, or the preview limit: only part of the file is in
  bool damaged = false;       // bytes the code page does not define were replaced
  QString error;              // the system's description when the file could not be read
  int errorNumber = 0;        // and its errno, when the system gave one
  LineEnds lineEnds = LineEnds::CrLf;
  bool utf8Mark = false;      // a UTF-8 byte-order mark was read (and left out of the text)
  QString warning;            // all was read, but not all is shown as the file has it: why
  qint64 fileSize = 0;
};

// Whether a load of path could start (it opens for reading and is not a folder); when
// not, the system's description and errno, as a load would report them.
bool CanOpenForLoad(const QString& path, QString* error, int* errorNumber);

// Loads the file into the editor as text (format 1) in state.currentEncoding (-1:
// detect on the first block). userChoseEncoding: the user has just picked the encoding
// for this file, so a byte-order mark does not switch to Unicode or UTF-8 by itself.
LoadResult LoadFromFile(HSRichEdit& edit, const QString& path, encodings::EncodingState& state,
                        encodings::DetectionTables& tables, const StreamHooks& hooks,
                        bool userChoseEncoding = false);

// Rich Text Format: the whole file read into the editor (formats kept), with progress and
// Esc as for text, or the whole document written; ansiCodePage is the system row's code page.
// A file with more fonts than any real document is read whole, the rest of its fonts
// replaced: it counts as damaged, with a warning that says why.
LoadResult LoadRtfFromFile(HSRichEdit& edit, const QString& path, int ansiCodePage, const StreamHooks& hooks);

struct SaveResult {
  bool ok = false;
  QString error;              // the system's description of a failed write
  bool lossy = false;         // the code page cannot hold every character (nothing written)
  char32_t firstLost = 0;     // the first such character
};

// Writes the editor's whole text (or [from, to)) to path in state.currentEncoding, with
// the form's line ends (the Mac row always writes CR; Unicode writes FF FE first, UTF-8
// its mark when the form has one). The
// old file is replaced only when every byte was written. Unless allowLoss, a text that
// the code page cannot hold is not written at all: the result says lossy.
SaveResult SaveToFile(const HSRichEdit& edit, const QString& path, const encodings::EncodingState& state,
                      TextForm form, const StreamHooks& hooks, bool allowLoss = false,
                      int from = 0, int to = -1);

SaveResult SaveRtfToFile(const HSRichEdit& edit, const QString& path, int ansiCodePage);

}  // namespace tvx::document
