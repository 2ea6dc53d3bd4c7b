#pragma once
// Where the caret is, as the status fields and the go-to commands see it: the figures
// read from the editor, their texts for the position and line fields, the code of the
// current character, and the go-to targets. A text read without measuring its length
// (IsLoadAllText false) has no text end and no line count: those read -1.
#include <QByteArray>
#include <QString>
#include <optional>

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::textops {

// What the figures are made of, read from the editor; every reading is a lookup, none
// walks the text.
struct CaretReadings {
  int selStart = 0, selEnd = 0;
  bool allMeasured = false;    // IsLoadAllText
  int line = 0;                // CurrentLine: the line of selStart
  int lineStart = 0;           // LineStart of that line
  int unselectedOnLines = 0;   // LineLength(-1)
  int lineCount = 1;           // LineCount
  int lastLineStart = 0;       // LineStart of the last line
  int lastLineLength = 0;      // LineLength of the last line
  int selectedLineEnds = 0;    // CurrentLines
};

struct CaretFigures {
  int lineNumber = 1;  // from 1
  int textEnd = -1;    // -1: not measured
  int selLength = 0;
  int lineCount = -1;  // -1: not measured
  int column = 0;      // from 0
  int lineLength = 0;  // the characters of the lines the selection touches
  int position = 0;    // from 0
  int selectedLineEnds = 0;
};

// Also records the line count for CurrentLines, as the display does.
CaretReadings ReadCaret(document::HSRichEdit& edit);
CaretFigures ComputeCaretFigures(const CaretReadings& r);

// Field texts. mode 0: the column and the line's length; mode 1: the position and the
// text end ("???" when not measured). code is appended as it is.
QString PositionText(const CaretFigures& f, int mode, const QString& code = QString());
// The line number, the selected line ends when any, the line count or "???".
QString LineText(const CaretFigures& f);

// The character code shown after the position: codeMode 1 decimal, 2 hexadecimal.
// atTextStart: the selection starts at 0 and there is no character to show. Only the
// first two bytes count.
QString CharCodeText(const QByteArray& bytes, int codeMode, bool atTextStart);
// The characters whose bytes make the code: the selection's first two, or with an empty
// selection the one before the caret; a paragraph end as CR LF, as the text is written.
QString CodeSourceText(const document::HSRichEdit& edit, int selStart, int selEnd);

// Go-to kinds and the direction of a typed offset.
enum GotoKind { kGotoInLine = 0, kGotoInText = 1, kGotoLine = 2 };
enum GotoSign { kGotoAbsolute = 0, kGotoForward = 1, kGotoBackward = 2 };

struct GotoRequest {
  int n = 0;
  int sign = kGotoAbsolute;
};
// What the go-to box was answered with: nothing (empty), a request, or garbage
// (not a whole number, or below 0).
struct GotoAnswer {
  bool empty = false;
  std::optional<GotoRequest> request;  // nullopt and not empty: invalid
};
GotoAnswer ParseGotoAnswer(const QString& answer);

// The selection a go-to makes: anchor and caret.
struct GotoTarget {
  int anchor = 0;
  int caret = 0;
};
// Kinds 0 and 1, from the figures and the length of the caret's line; nullopt when the
// target lies outside the line (kind 0) or before its start.
std::optional<GotoTarget> CharacterTarget(const CaretFigures& f, int lineStart, int ownLineLength, int kind,
                                          const GotoRequest& request);
// The target line, counted from 1; 0 means the text start.
int TargetLine(const CaretFigures& f, const GotoRequest& request);

// Runs a go-to on the editor; false, with the selection unchanged, when it fails.
bool GoTo(document::HSRichEdit& edit, int kind, const GotoRequest& request);

}  // namespace tvx::textops
