#pragma once
// Where Home, End, Shift+Down and Enter put the caret and the selection: the positions
// are read off the editor by the caller, so the rules are plain arithmetic here.
#include <QString>
#include <optional>

namespace tvx::document {

// A selection as the editor sets it: anchor, then caret.
struct AnchorCaret {
  int anchor = 0;
  int caret = 0;
  bool operator==(const AnchorCaret&) const = default;
};

struct HomeFacts {
  int s = 0, e = 0;        // selection start and end, s <= e
  bool backward = false;   // the caret stands at s
  int p = 0;               // start of the paragraph holding the caret
  int indent = 0;          // blanks and tabs that begin the paragraph holding s
  int l = 0;               // start of the screen line holding e
};
// Home and Shift+Home: to the first character after the indent, or to the paragraph's
// start from there; nullopt leaves the key to the editor.
std::optional<AnchorCaret> SmartHome(const HomeFacts& f, bool shift);

struct EndFacts {
  int s = 0, e = 0;
  int lineStartOfE = 0;    // start of the screen line holding e
  int lineEndOfE = 0;      // its end (after its last character)
  bool sOnLineOfE = false; // s lies on that screen line
  int pe = 0;              // end of the paragraph holding e, before its mark
};
// End and Shift+End: to the end of the screen line, and on to the paragraph's end from there.
AnchorCaret SmartEnd(const EndFacts& f, bool shift);

// Enter: a line break and the indent of the paragraph, at most as many characters of it
// as the caret stands from its screen line's start.
QString AutoIndentText(const QString& indent, int column);

// The blanks and tabs a paragraph text begins with.
QString LeadingBlanks(QStringView paragraph);

class HSRichEdit;
// The indent of the paragraph holding pos, read a piece at a time (a paragraph may be
// megabytes long).
QString ParagraphIndent(const HSRichEdit& edit, int pos);

}  // namespace tvx::document
