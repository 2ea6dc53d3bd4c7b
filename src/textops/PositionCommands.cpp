/*
 * Keeps the status strip's position fields in step with the editor and carries out the go-to
 * commands. Editor signals funnel into RequestRefresh, whose zero-interval single-shot timer turns
 * any number of requests into one ShowLabelPozText at the next turn of the event loop. That call
 * reads the caret, stores the computed CaretFigures and sends the texts to the strip. The
 * suspended_ counter and the autoKeyDown_ flag hold refreshes back. The two display settings live
 * in ctx_.setup(); they are mirrored by menu checks and written to the settings file whenever they
 * change.
 */
#include "textops/PositionCommands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "encodings/EncodingTable.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/CodePageConverter.h"

namespace tvx::textops {

namespace {

using document::kShiftBit;

// The keys that move the caret or delete: held down in a partly read text, the fields
// wait for the key's release instead of following every repetition.
bool IsRepeatingEditKey(int key) {
  switch (key) {
    case document::kVkBack:
    case document::kVkDelete:
    case document::kVkPrior:
    case document::kVkNext:
    case document::kVkEnd:
    case document::kVkHome:
    case document::kVkLeft:
    case document::kVkUp:
    case document::kVkRight:
    case document::kVkDown:
      return true;
    default:
      return false;
  }
}

QString ItemCaption(const QAction* item) {
  // In a menu caption "&&" stands for a literal ampersand, so it is turned back into one "&" for
  // the prompt; a null item gives an empty caption.
  return item ? QString(item->text()).replace(QLatin1String("&&"), QLatin1String("&")) : QString();
}

}  // namespace

PositionCommands::PositionCommands(host::WindowContext& context) : FeatureModule(context) {
  // Single-shot at interval 0: once started, the timer fires once, when control next returns to
  // the event loop.
  refresh_ = new QTimer(this);
  refresh_->setSingleShot(true);
  refresh_->setInterval(0);
  connect(refresh_, &QTimer::timeout, this, [this] { ShowLabelPozText(); });

  document::HSRichEdit& edit = TextCmd();
  connect(&edit, &document::HSRichEdit::SelectionChange, this, [this] { onSelectionChange(); });
  // Deleting leaves the caret where it was but changes the line's length.
  connect(&edit, &document::HSRichEdit::Change, this, [this] { onSelectionChange(); });
  connect(&edit, &document::HSRichEdit::PositionDisplayRefresh, this, [this] { RequestRefresh(); });
  connect(&edit, &document::HSRichEdit::KeyDown, this, &PositionCommands::onKeyDown);
  connect(&edit, &document::HSRichEdit::KeyUp, this, &PositionCommands::onKeyUp);

  for (int k = 0; k < 3; ++k) OnMenu(QStringLiteral("mnu_GotoPosSim(%1)").arg(k), [this, k] { GotoDialog(k); });
  OnMenu(QStringLiteral("mnu_GotoPosBeg(0)"), [this] { TextCmd().SetSelection(0, 0); });
  OnMenu(QStringLiteral("mnu_GotoPosBeg(1)"), [this] { TextCmd().SetSelection(-1, -1); });
  for (int i = 0; i < 3; ++i) OnMenu(QStringLiteral("mnu_GotoMenuM(%1)").arg(i), [this, i] { GotoMenuCommand(i); });
  // The pop-up's own go-to item asks for a line when field 4 opened it, otherwise for the kind
  // matching the current display mode.
  OnMenu(QStringLiteral("mnu_GotoMenuP"), [this] { GotoDialog(popupFrom_ == 4 ? kGotoLine : Mode()); });
  for (int m = 0; m < 2; ++m) OnMenu(QStringLiteral("mnu_SetupStatusBar_PozS(%1)").arg(m), [this, m] { SetPozMode(m); });
  for (int c = 1; c < 3; ++c)
    OnMenu(QStringLiteral("mnu_SetupStatusBar_Poz(%1)").arg(c), [this, c] { ToggleCodeDisplay(c); });

  ctx_.status().SetPositionClickHandler([this](int field, Qt::KeyboardModifiers modifiers, QPoint at) {
    // Clicks on the fields are ignored while a document is loading.
    if (!ctx_.process().loading) FieldClicked(field, modifiers, at);
  });
}

PositionCommands::~PositionCommands() = default;

// Any stored value other than 1 is read as mode 0.
int PositionCommands::Mode() const { return ctx_.setup().showPozText == 1 ? 1 : 0; }

void PositionCommands::ReadSettings() {
  RefreshMenuChecks();
  ctx_.status().SetPositionMode(Mode());
}

void PositionCommands::WindowReady() { RequestRefresh(); }

void PositionCommands::EditModeChanged(bool) { RequestRefresh(); }

void PositionCommands::RequestRefresh() {
  // A request while one is pending adds nothing.
  if (!refresh_->isActive()) refresh_->start();
}

void PositionCommands::SuspendPositionDisplay(bool on) {
  // The counter never drops below 0, so an unmatched release cannot cancel a later suspend.
  suspended_ = std::max(0, suspended_ + (on ? 1 : -1));
}

void PositionCommands::onSelectionChange() {
  const host::ProcessState& process = ctx_.process();
  // While a repeating key is held in a partly loaded text, onKeyUp requests the refresh instead.
  if (!process.startupDone || !process.documentReady || autoKeyDown_ || suspended_ > 0) return;
  // An Undo group replayed step by step asks many times but is shown once, after it ends.
  RequestRefresh();
}

void PositionCommands::ShowLabelPozText() {
  // This check also applies to direct calls such as SetPozMode's, not only to those coming from
  // the timer.
  if (ctx_.process().restarting || suspended_ > 0 || ctx_.docKind() != document::DocKind::Text) return;
  document::HSRichEdit& edit = TextCmd();
  const CaretReadings readings = ReadCaret(edit);
  figures_ = ComputeCaretFigures(readings);
  // The character's code is worked out only when its display is on and the document is ready;
  // otherwise the field gets an empty code.
  const QString code = ctx_.setup().showCodeCur != 0 && ctx_.process().documentReady
                           ? CharCode(readings.selStart, readings.selEnd)
                           : QString();
  const int mode = Mode();
  // The line field gets text only in mode 0; in mode 1 it is cleared.
  ctx_.status().SetPositionTexts(PositionText(figures_, mode, code), mode == 0 ? LineText(figures_) : QString());
}

QString PositionCommands::CharCode(int selStart, int selEnd) {
  const encodings::EncodingState& enc = ctx_.process().encoding;
  int codePage = encodings::ConversionCodePage(enc, enc.currentEncoding);
  // Rich text and an undecided encoding hold their characters in the system's code page.
  if (codePage == 0) codePage = enc.threadAnsiCodePage;
  // The converter is kept between calls and rebuilt only when the code page differs from the one
  // it was built for.
  if (!converter_ || converter_->codePage() != codePage)
    converter_ = std::make_unique<platform::CodePageConverter>(codePage);
  QByteArray bytes;
  const int s = std::min(selStart, selEnd);
  // At the start of the text no bytes are encoded, and CharCodeText is told so through its last
  // argument.
  if (s > 0) {
    bytes = converter_->encode(CodeSourceText(TextCmd(), s, std::max(selStart, selEnd)), true);
    // Resetting after each encode keeps one call's conversion state out of the next.
    converter_->reset();
  }
  return CharCodeText(bytes, ctx_.setup().showCodeCur, s == 0);
}

void PositionCommands::onKeyDown(int* keyCode, int* shift) {
  if (ctx_.process().loading || *keyCode == 0) return;
  (void)shift;
  // The flag is set only in a text not yet fully loaded.
  if (!TextCmd().IsLoadAllText() && IsRepeatingEditKey(*keyCode)) autoKeyDown_ = true;
}

void PositionCommands::onKeyUp(int*, int*) {
  const bool held = autoKeyDown_;
  // The flag is cleared on every release, but a refresh is asked for only if it was set and no
  // search is busy.
  autoKeyDown_ = false;
  if (held && !ctx_.process().busyWithSearch) RequestRefresh();
}

void PositionCommands::GotoDialog(int kind) {
  // Kinds outside kGotoInLine..kGotoLine are ignored; the ones inside also index lastAnswer_.
  if (kind < kGotoInLine || kind > kGotoLine) return;
  document::HSRichEdit& edit = TextCmd();
  const CaretReadings readings = ReadCaret(edit);
  const CaretFigures f = ComputeCaretFigures(readings);
  const QString code =
      ctx_.setup().showCodeCur != 0 ? CharCode(readings.selStart, readings.selEnd) : QString();
  const QString fieldText = kind == kGotoLine ? LineText(f) : PositionText(f, kind, code);

  // "Перейти на символ в строке": the item's caption without the key named at its end.
  QString item = ItemCaption(ctx_.menuItem(QStringLiteral("mnu_GotoPosSim(%1)").arg(kind)));
  const qsizetype blank = item.lastIndexOf(u' ');
  // The caption is cut at its last blank, and trailing spaces are then dropped; a caption with no
  // blank is kept whole.
  if (blank >= 0) item.truncate(blank);
  while (!item.isEmpty() && item.back().isSpace()) item.chop(1);
  QString menuCaption = ItemCaption(ctx_.menuItem(QStringLiteral("mnu_GotoPos")));
  if (menuCaption.isEmpty()) menuCaption = QStringLiteral("Перейти на");

  platform::InputBoxRequest request;
  request.title = messages::kProgramTitle;
  request.prompt = menuCaption + u' ' + item.toLower() + QStringLiteral("\r\n\r\n") + messages::CatalogEntry(6, 1) +
                   fieldText + QStringLiteral("\r\n\r\n") + messages::CatalogEntry(6, 0);
  // The box opens with the last accepted answer for this kind, or else with the current column,
  // position or line number.
  request.text = !lastAnswer_[kind].isEmpty() ? lastAnswer_[kind]
                 : kind == kGotoInLine        ? QString::number(f.column)
                 : kind == kGotoInText        ? QString::number(f.position)
                                              : QString::number(f.lineNumber);
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  // Focus goes back to the editor before any message, including after a cancelled box.
  ctx_.SetFocusCur();
  if (!answer) return;
  const GotoAnswer parsed = ParseGotoAnswer(*answer);
  // An empty answer is dropped without a message; an unparsable one, or one that GoTo cannot
  // reach, shows the warning and is not remembered.
  if (parsed.empty) return;
  if (!parsed.request || !GoTo(edit, kind, *parsed.request)) {
    messages::ShowMessage(ctx_.messages(), messages::CatalogEntry(6, 2), platform::MsgIcon::Warning);
    ctx_.SetFocusCur();
    return;
  }
  lastAnswer_[kind] = *answer;
}

void PositionCommands::GotoMenuCommand(int item) {
  document::HSRichEdit& edit = TextCmd();
  if (popupFrom_ == 4) {
    if (!edit.IsLoadAllText()) edit.TextLength(true);
    const int count = edit.LineCount();
    GoTo(edit, kGotoLine, {item == 0 ? 1 : item == 1 ? count / 2 : count, kGotoAbsolute});
  } else if (Mode() == 0) {
    const int line = edit.CurrentLine();
    const int start = edit.LineStart(line);
    const int length = edit.LineLength(start);
    int target = start;
    if (item == 1) {
      // For a line starting at 100 with length 21, item 1 goes to 110 and item 2 to 121.
      target = start + length / 2;
    } else if (item == 2) {
      target = start + length;
      // A wrapped line ends where the next one starts: stay on this one. The text's last
      // line has nothing after it to step back from.
      const bool lastLine = edit.LineStart(line + 1) < 0;
      if (!lastLine && edit.tGet_EndStr(target) != target + 1) --target;
    }
    edit.SetSelection(target, target);
  } else if (item == 0) {
    edit.SetSelection(0, 0);
  } else if (item == 1) {
    if (!edit.IsLoadAllText()) edit.TextLength(true);
    // For a text end of 1001, the caret goes to 500.
    const int middle = ComputeCaretFigures(ReadCaret(edit)).textEnd / 2;
    edit.SetSelection(middle, middle);
  } else {
    edit.SetSelection(-1, -1);
  }
  ctx_.SetFocusCur();
}

void PositionCommands::FieldClicked(int field, Qt::KeyboardModifiers modifiers, QPoint popupAt) {
  const int state = document::ModifierStateOf(modifiers);
  document::HSRichEdit& edit = TextCmd();
  if (state == 0) {
    // popupFrom_ tells GotoMenuCommand and mnu_GotoMenuP whether field 4 (lines) or another field
    // (position) opened the pop-up.
    popupFrom_ = field == 4 ? 4 : 3;
    if (QMenu* menu = ctx_.menu(QStringLiteral("mnu_GotoMenu")))
      menu->popup(popupAt - QPoint(0, menu->sizeHint().height()));
    return;
  }
  // Any modifier state other than Shift alone opens the go-to box.
  if (state != kShiftBit) {
    GotoDialog(field == 4 ? kGotoLine : Mode());
    return;
  }
  // With Shift, field 4, or any field in mode 1, selects the whole text; otherwise only the
  // caret's line is selected.
  if (field == 4 || Mode() == 1) {
    edit.SelectAll();
  } else {
    // The caret's line, from the start of the next one back to its own start.
    const int line = edit.CurrentLine();
    edit.SetSelection(edit.LineStart(line + 1), edit.LineStart(line));
  }
  ctx_.SetFocusCur();
}

void PositionCommands::SetPozMode(int mode) {
  // The new mode takes effect in the menu checks, the strip and the fields before it is written,
  // so a failed write leaves it in effect for this session.
  ctx_.setup().showPozText = mode == 1 ? 1 : 0;
  RefreshMenuChecks();
  ctx_.status().SetPositionMode(Mode());
  ShowLabelPozText();
  WriteKey(QStringLiteral("ShowPozText"), Mode());
}

void PositionCommands::ToggleCodeDisplay(int item) {
  int& code = ctx_.setup().showCodeCur;
  // Choosing the checked item again turns the display off: item 2 when 2 is set gives 0, and item
  // 1 when 2 is set gives 1.
  code = code == item ? 0 : item;
  RefreshMenuChecks();
  ShowLabelPozText();
  WriteKey(QStringLiteral("ShowCodeCur"), code);
}

void PositionCommands::RefreshMenuChecks() {
  for (int m = 0; m < 2; ++m)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_SetupStatusBar_PozS(%1)").arg(m))) {
      // Marking the items checkable each time lets them show a check mark whichever way they were
      // created.
      a->setCheckable(true);
      a->setChecked(Mode() == m);
    }
  for (int c = 1; c < 3; ++c)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_SetupStatusBar_Poz(%1)").arg(c))) {
      a->setCheckable(true);
      a->setChecked(ctx_.setup().showCodeCur == c);
    }
}

void PositionCommands::WriteKey(const QString& key, int value) {
  QStringList failures;
  // Every failure reported by WriteSetting is shown in one error message, one per line.
  WriteSetting(key, QString::number(value), &failures);
  if (!failures.isEmpty())
    messages::ShowMessage(ctx_.messages(), failures.join(QStringLiteral("\r\n")), platform::MsgIcon::Error);
}

}  // namespace tvx::textops
