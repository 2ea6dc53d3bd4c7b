#include "textops/LineEditing.h"

#include <algorithm>
#include <limits>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "messages/Catalogs.h"
#include "textops/LineOperations.h"

namespace tvx::textops {

namespace {

// A text as the editor holds it: one CR for every line end, none of the characters it
// keeps out.
QString EditorForm(const QString& text) {
  QString out = document::HasKeptOutChars(text) ? document::WithoutKeptOutChars(text) : text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  out.replace(u'\n', u'\r');
  out.replace(QChar::ParagraphSeparator, u'\r');
  return out;
}

}  // namespace

int TextEnd(const document::HSRichEdit& edit) {
  // Positions past the end are read as the end.
  return edit.tGet_EndStr(std::numeric_limits<int>::max());
}

int ParagraphEnd(const document::HSRichEdit& edit, int pos) {
  const int textEnd = TextEnd(edit);
  const int at = std::clamp(pos, 0, textEnd);
  // A paragraph with a mark ends after it, past at; for the last one the editor answers
  // the position itself.
  const int end = edit.tGet_EndStr(at);
  return end > at ? end : textEnd;
}

ParagraphRange ParagraphsOfSelection(const document::HSRichEdit& edit, int selStart, int selEnd) {
  ParagraphRange range;
  range.start = edit.tGet_BeginStr(selStart);
  const bool endsAfterBreak =
      selEnd > selStart && edit.TextInRange(selEnd - 1, selEnd) == QStringLiteral("\r");
  range.end = endsAfterBreak ? selEnd : ParagraphEnd(edit, selEnd);
  range.endsWithBreak = range.end > range.start && edit.TextInRange(range.end - 1, range.end) == QStringLiteral("\r");
  return range;
}

void SelectParagraph(document::HSRichEdit& edit, bool next) {
  int s = 0, e = 0;
  edit.GetSelection(s, e);
  const int p = next ? e : s;
  int begin = edit.tGet_BeginStr(p);
  int end = ParagraphEnd(edit, p);
  if (end - 1 < begin) return;  // the empty last paragraph
  if (!next && begin > 0) {
    end = begin;
    begin = edit.tGet_BeginStr(begin - 1);
  }
  edit.SetSelection(end, begin);
}

bool ApplyLineOperation(document::HSRichEdit& edit, int code, const QString& text, const LineFeedback& feedback) {
  int s = 0, e = 0;
  edit.GetSelection(s, e);
  if (code == kIndent) {
    if (s == e) return false;
    // Part of one line selected: the Tab key types over it instead.
    if (edit.LineIndex(s) == edit.LineIndex(e) && edit.LineLength(-1) > 0) return false;
  }
  const ParagraphRange range = ParagraphsOfSelection(edit, s, e);
  const bool showBusy = feedback && code >= kInsertAtStart;
  if (showBusy) feedback(messages::CatalogEntry(12, 13));
  const bool wasLocked = edit.Locked();
  edit.SetLocked(true);

  const QString before = edit.TextInRange(range.start, range.end);
  const QString after = ApplyLineOp(code, before, range.endsWithBreak, EditorForm(text));
  if (after != before) {
    edit.BeginUndoGroup();
    edit.ReplaceRange(range.start, range.end, after);
    edit.EndUndoGroup();
  }
  edit.SetSelection(range.start, range.start + int(after.size()));

  edit.SetLocked(wasLocked);
  if (showBusy) feedback({});
  return true;
}

}  // namespace tvx::textops
