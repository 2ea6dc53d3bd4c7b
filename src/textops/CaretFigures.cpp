#include "textops/CaretFigures.h"

#include <algorithm>
#include <limits>

#include "document/HSRichEdit.h"

namespace tvx::textops {

namespace {

// Saturates 64-bit arithmetic into int range instead of wrapping.
int ClampToInt(qint64 value) {
  return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Zero-pads to at least digits places without cutting longer values: Padded(7, 2) is "07".
QString Padded(int value, int digits) { return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0')); }

// Two uppercase hex digits: 10 gives "0A".
QString Hex(unsigned char byte) { return QStringLiteral("%1").arg(int(byte), 2, 16, QLatin1Char('0')).toUpper(); }

}  // namespace

CaretReadings ReadCaret(document::HSRichEdit& edit) {
  CaretReadings r;
  edit.GetSelection(r.selStart, r.selEnd);
  r.allMeasured = edit.IsLoadAllText();
  r.line = edit.CurrentLine();
  r.lineStart = edit.LineStart(r.line);
  r.unselectedOnLines = edit.LineLength(-1);
  // Counting the lines of a text that was not measured could mean laying all of it out.
  if (r.allMeasured) {
    r.lineCount = edit.LineCount();
    r.lastLineStart = edit.LineStart(r.lineCount - 1);
    r.lastLineLength = edit.LineLength(r.lastLineStart);
  }
  // The editor records -1 when the line count was not measured.
  edit.SetRecordedLineCount(r.allMeasured ? r.lineCount : -1);
  r.selectedLineEnds = edit.CurrentLines();
  return r;
}

CaretFigures ComputeCaretFigures(const CaretReadings& r) {
  CaretFigures f;
  const int s = std::min(r.selStart, r.selEnd);
  const int e = std::max(r.selStart, r.selEnd);
  f.lineNumber = r.line + 1;
  // The end of the text is the start of the last line plus its length.
  f.textEnd = r.allMeasured ? r.lastLineStart + r.lastLineLength : -1;
  f.selLength = e - s;
  // A selection that takes in the closing paragraph mark does not count it.
  if (r.allMeasured && e > f.textEnd && f.selLength > 0) --f.selLength;
  f.lineCount = r.allMeasured ? r.lineCount : -1;
  f.column = s - r.lineStart;
  f.lineLength = r.unselectedOnLines + f.selLength;
  f.position = s;
  f.selectedLineEnds = r.selectedLineEnds;
  return f;
}

QString PositionText(const CaretFigures& f, int mode, const QString& code) {
  QString text;
  // Mode 1 shows absolute figures, such as "120(5):900". Other modes show the column and line
  // length, padded as "03:45" with no selection, or as "3(5):45" with one.
  if (mode == 1) {
    text = QString::number(f.position);
    if (f.selLength != 0) text += u'(' + QString::number(f.selLength) + u')';
    text += u':' + (f.textEnd < 0 ? QStringLiteral("???") : QString::number(f.textEnd));
  } else if (f.selLength == 0) {
    text = Padded(f.column, 2) + u':' + Padded(f.lineLength, 2);
  } else {
    text = QString::number(f.column) + u'(' + QString::number(f.selLength) + QStringLiteral("):") +
           QString::number(f.lineLength);
  }
  return text + code;
}

QString LineText(const CaretFigures& f) {
  QString text = QString::number(f.lineNumber);
  if (f.selectedLineEnds != 0) text += u'(' + QString::number(f.selectedLineEnds) + u')';
  return text + u':' + (f.lineCount < 0 ? QStringLiteral("???") : QString::number(f.lineCount));
}

QString CharCodeText(const QByteArray& bytes, int codeMode, bool atTextStart) {
  const bool hex = codeMode == 2;
  // At the text start, or with no bytes, a zero code is shown.
  if (atTextStart || bytes.isEmpty()) return hex ? QStringLiteral(" {00}") : QStringLiteral(" {000}");
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1) return hex ? QStringLiteral(" {") + Hex(b0) + u'}' : QStringLiteral(" {") + Padded(b0, 3) + u'}';
  const auto b1 = static_cast<unsigned char>(bytes[1]);
  // Two bytes in decimal go without the leading blank: the display has always shown them so.
  if (hex) return QStringLiteral(" {") + Hex(b0) + u' ' + Hex(b1) + u'}';
  return u'{' + Padded(b0, 3) + u' ' + Padded(b1, 3) + u'}';
}

QString CodeSourceText(const document::HSRichEdit& edit, int selStart, int selEnd) {
  QString text;
  if (selStart == selEnd) {
    // Takes the character before the caret; a low surrogate there means the whole pair is taken.
    text = edit.TextInRange(selStart - 1, selStart);
    if (!text.isEmpty() && text.front().isLowSurrogate() && selStart >= 2)
      text = edit.TextInRange(selStart - 2, selStart);
  } else {
    // Two characters at most give the first two bytes; a pair of surrogates is one.
    text = edit.TextInRange(selStart, std::min<qint64>(selEnd, qint64(selStart) + 4));
    if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
  }
  // A paragraph mark is expanded to CR LF, so its code shows two bytes.
  text.replace(u'\r', QStringLiteral("\r\n"));
  return text;
}

GotoAnswer ParseGotoAnswer(const QString& answer) {
  GotoAnswer result;
  // An empty answer is flagged apart from garbage, which leaves request unset.
  if (answer.isEmpty()) {
    result.empty = true;
    return result;
  }
  QString rest = answer.trimmed();
  GotoRequest request;
  if (rest.startsWith(u'+')) request.sign = kGotoForward;
  else if (rest.startsWith(u'-')) request.sign = kGotoBackward;
  if (request.sign != kGotoAbsolute) rest.remove(0, 1);
  // Digits only: a second sign, a fraction or blanks inside make it garbage.
  if (rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return result;
  bool ok = false;
  const qlonglong n = rest.toLongLong(&ok);
  // A number above int range counts as garbage.
  if (!ok || n > std::numeric_limits<int>::max()) return result;
  request.n = int(n);
  result.request = request;
  return result;
}

std::optional<GotoTarget> CharacterTarget(const CaretFigures& f, int lineStart, int ownLineLength, int kind,
                                          const GotoRequest& request) {
  const qint64 n = request.n;
  qint64 t = 0;
  // The target is one past the wanted character, so the anchor can select it. Example: line start
  // 100, length 20, column 5: "+3" gives 109; a plain 20 gives 120, still below the limit 121, but
  // 21 is refused.
  if (kind == kGotoInLine) {
    const qint64 limit = qint64(lineStart) + ownLineLength + 1;
    switch (request.sign) {
      case kGotoForward:
        t = qint64(lineStart) + f.column + n + 1;
        break;
      case kGotoBackward:
        if (f.column - n < 0) return std::nullopt;
        t = qint64(lineStart) + f.column - n + 1;
        break;
      default:
        t = qint64(lineStart) + n;
    }
    if (t >= limit) return std::nullopt;
  } else {
    switch (request.sign) {
      case kGotoForward:
        t = qint64(f.position) + n + 1;
        break;
      case kGotoBackward:
        t = qint64(f.position) - n + 1;
        break;
      default:
        t = n;
    }
    // No range check here: the editor keeps the caret inside the text. Before the start
    // is the start (a -1 would mean the text end to the editor).
    t = std::max<qint64>(t, 0);
  }
  GotoTarget target;
  target.caret = ClampToInt(t);
  // A nonzero n selects the one character before the caret; n of 0 gives an empty selection.
  target.anchor = request.n != 0 ? std::max(target.caret - 1, 0) : target.caret;
  return target;
}

int TargetLine(const CaretFigures& f, const GotoRequest& request) {
  switch (request.sign) {
    case kGotoForward:
      return ClampToInt(qint64(f.lineNumber) + request.n);
    case kGotoBackward:
      return ClampToInt(qint64(f.lineNumber) - request.n);
    default:
      return request.n;
  }
}

bool GoTo(document::HSRichEdit& edit, int kind, const GotoRequest& request) {
  const CaretReadings readings = ReadCaret(edit);
  const CaretFigures f = ComputeCaretFigures(readings);
  if (kind == kGotoLine) {
    if (request.n == 0) {
      edit.SetSelection(0, 0);
      return true;
    }
    const int line = TargetLine(f, request);
    if (line < 1) return false;
    const int start = edit.LineStart(line - 1);
    // A line past the last one has a negative start and is refused.
    if (start < 0) return false;
    int end = start + edit.LineLength(start);
    if (edit.tGet_EndStr(end) == end + 1) ++end;  // the paragraph mark goes with the line
    // Anchor at the line's end and caret at its start, so the line is selected with the caret at
    // its start.
    edit.SetSelection(end, start);
    return true;
  }
  const std::optional<GotoTarget> target =
      CharacterTarget(f, readings.lineStart, edit.LineLength(readings.lineStart), kind, request);
  if (!target) return false;
  edit.SetSelection(target->anchor, target->caret);
  return true;
}

}  // namespace tvx::textops
