/*
 * Sets up the editor's named key commands and routes its key presses to them. The constructor
 * registers each command with the window context as a function that reports whether it handled the
 * key. onKeyDown finds the row for the key and Shift state in the editor key table and runs that
 * row's command, which is allowed only in edit mode unless the row's mode is Any. When the command
 * reports the key handled, onKeyDown sets the key code to 0 so the editor ignores it. The Home and
 * End handlers collect selection, line and paragraph positions and let SmartHome or SmartEnd
 * choose the new anchor and caret.
 */
#include "document/KeyCommands.h"

#include <QAction>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "document/SmartKeys.h"
#include "host/KeyTable.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "search/InsertSelText.h"

namespace tvx::document {

namespace {

constexpr int kCloseDelayMs = 100;

// Start and length of the paragraph holding pos, its mark left out.
std::pair<int, int> ParagraphOf(const HSRichEdit& edit, int pos) {
  const QTextBlock block = edit.Document()->findBlock(std::max(0, pos));
  // block.length() counts the paragraph mark, so a block at 10 holding "abc" gives {10, 3}.
  return {block.position(), block.length() - 1};
}

}  // namespace

KeyCommands::KeyCommands(host::WindowContext& context) : FeatureModule(context) {
  const auto reg = [this](const char* name, std::function<bool()> run) {
    ctx_.RegisterCommand(QString::fromLatin1(name), std::move(run));
  };
  // Turns a handler that returns nothing into one that always reports the key handled.
  const auto always = [](std::function<void()> run) {
    return [run = std::move(run)] {
      run();
      return true;
    };
  };
  reg("Escape", always([this] { EscapeKey(false); }));
  reg("MinimizeWindow", always([this] { EscapeKey(true); }));
  reg("SmartHome", [this] { return SmartHomeKey(false); });
  reg("SmartHomeShift", [this] { return SmartHomeKey(true); });
  reg("SmartEnd", [this] { return SmartEndKey(false); });
  reg("SmartEndShift", [this] { return SmartEndKey(true); });
  reg("ParagraphDown", [this] { return ShiftDownKey(); });
  reg("ScrollLineUp", always([this] { TextCmd().SetLinesScroll(-1); }));
  reg("ScrollLineDown", always([this] { TextCmd().SetLinesScroll(1); }));
  // Typing commands need a text that can change.
  reg("Apostrophe", [this] {
    if (TextCmd().ReadOnly()) return false;
    search::InsertSelText(TextCmd(), QStringLiteral("'"), false);
    return true;
  });
  reg("AutoIndent", [this] {
    if (TextCmd().ReadOnly()) return false;
    AutoIndentKey();
    return true;
  });
  reg("OverwriteQuestion", always([this] { OverwriteQuestion(); }));
  // Last of the editor's key handlers: the features' own (the open substitution list) go first.
  connect(&TextCmd(), &HSRichEdit::KeyDown, this, &KeyCommands::onKeyDown);
}

bool KeyCommands::SmartHomeKey(bool shift) {
  HSRichEdit& edit = TextCmd();
  int s = 0, e = 0;
  edit.GetSelection(s, e);
  HomeFacts f;
  f.s = s;
  f.e = e;
  f.backward = edit.SelBack();
  // The paragraph is taken where the caret lies: at s for a backward selection, else at e.
  f.p = ParagraphOf(edit, f.backward ? s : e).first;
  f.indent = int(ParagraphIndent(edit, s).size());
  f.l = edit.LineStart(edit.LineIndex(e));
  const std::optional<AnchorCaret> to = SmartHome(f, shift);
  // No target means the editor's own Home handling runs.
  if (!to) return false;
  edit.SetSelection(to->anchor, to->caret);
  return true;
}

bool KeyCommands::SmartEndKey(bool shift) {
  HSRichEdit& edit = TextCmd();
  int s = 0, e = 0;
  edit.GetSelection(s, e);
  EndFacts f;
  f.s = s;
  f.e = e;
  const int line = edit.LineIndex(e);
  f.lineStartOfE = edit.LineStart(line);
  f.lineEndOfE = f.lineStartOfE + edit.LineLength(f.lineStartOfE);
  // Tells SmartEnd whether the selection starts on the caret's line.
  f.sOnLineOfE = edit.LineIndex(s) == line;
  const auto [start, length] = ParagraphOf(edit, e);
  f.pe = start + length;
  const AnchorCaret to = SmartEnd(f, shift);
  edit.SetSelection(to.anchor, to.caret);
  return true;
}

bool KeyCommands::ShiftDownKey() {
  HSRichEdit& edit = TextCmd();
  int s = 0, e = 0;
  edit.GetSelection(s, e);
  const int caret = edit.SelBack() ? s : e;
  // Only a forward selection whose start s is the start of the caret's line is extended.
  if (edit.SelBack() || s != edit.LineStart(edit.LineIndex(caret))) return false;
  const QTextBlock block = edit.Document()->findBlock(e);
  // Extends to the next paragraph's first character, or to the end of the last paragraph when
  // there is none: a block at 20 of length 6 gives 26, or 25 if it is the last.
  const int after = block.next().isValid() ? block.position() + block.length() : block.position() + block.length() - 1;
  edit.SetSelection(s, after);
  return true;
}

void KeyCommands::AutoIndentKey() {
  HSRichEdit& edit = TextCmd();
  int s = 0, e = 0;
  edit.GetSelection(s, e);
  // Column of s counted from the start of the caret's line.
  const int column = s - edit.LineStart(edit.LineIndex(edit.SelBack() ? s : e));
  search::InsertSelText(edit, AutoIndentText(ParagraphIndent(edit, s), column), false);
}

void KeyCommands::OverwriteQuestion() {
  HSRichEdit& edit = TextCmd();
  const bool on = edit.OverwriteMode();
  const platform::MsgResult answer = messages::ShowMessage(
      ctx_.messages(), messages::CatalogEntry(9, on ? 2 : 1), platform::MsgIcon::Question, platform::MsgButtons::YesNo);
  if (answer == platform::MsgResult::Yes) {
    edit.SetOverwriteMode(!on);
    ctx_.status().ShowOverwrite(!on);
  }
  // Focus goes back to the editor whatever the answer.
  ctx_.SetFocusCur();
}

void KeyCommands::EscapeKey(bool shift) {
  if (shift) {
    ctx_.window()->showMinimized();
    return;
  }
  if (messages::EscapeConsumed()) {
    // The Esc that closed a box or stopped a run is not also a request to close.
    messages::EscapeConsumed() = false;
    return;
  }
  QWidget* window = ctx_.window();
  // The close runs kCloseDelayMs after the key is handled. Because the window is the timer's
  // context, the close is dropped if the window is destroyed first.
  QTimer::singleShot(kCloseDelayMs, window, [window] { window->close(); });
}

void KeyCommands::onKeyDown(int* keyCode, int* shift) {
  if (*keyCode == 0 || ctx_.process().loading) return;  // taken by another feature, or busy
  const host::KeyRow* row = host::FindEditorKey(*shift, *keyCode);
  if (!row) return;
  // Outside edit mode, an EditModeElseNothing key is swallowed and any other non-Any key is left
  // to the editor.
  if (row->mode != host::KeyMode::Any && !doc().editMode) {
    if (row->mode == host::KeyMode::EditModeElseNothing) *keyCode = 0;
    return;
  }
  // A command that returns false, such as Apostrophe on read-only text, leaves the key to the
  // editor.
  if (ctx_.RunCommand(QString::fromLatin1(row->command))) *keyCode = 0;
}

}  // namespace tvx::document
