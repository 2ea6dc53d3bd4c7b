/*
 * Follows the editor's link, mouse and key signals to track the link under the pointer and act on
 * it. LinkOver keeps the link's range and text and shows the text in the status line; moving
 * outside the range or changing the edit mode clears it. A double-click sets a flag that the next
 * left-button release uses to follow the link. Shift holds back a file link until the Shift key
 * itself is released. Each opening is posted to the event loop instead of running inside the
 * editor's handler.
 */
#include "webview/TextLinkCommands.h"

#include <QTimer>
#include <QUrl>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "webview/LinkRouting.h"

namespace tvx::webview {

using document::HSRichEdit;

namespace {

constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kLinkIcon = 1;

}  // namespace

TextLinkCommands::TextLinkCommands(host::WindowContext& context) : host::FeatureModule(context) {
  HSRichEdit& edit = TextCmd();
  connect(&edit, &HSRichEdit::LinkOver, this, [this](int, int start, int end) { LinkOver(start, end); });
  connect(&edit, &HSRichEdit::MouseMove, this, [this](int, int, int x, int y) { PointerMoved(x, y); });
  connect(&edit, &HSRichEdit::MouseDown, this,
          [this](int* button, int* shift, int*, int*) { ButtonDown(*button, *shift); });
  connect(&edit, &HSRichEdit::MouseUp, this, [this](int button, int shift, int, int) { ButtonUp(button, shift); });
  connect(&edit, &HSRichEdit::DblClick, this, [this](int*, int*) { doubleClicked_ = true; });
  connect(&edit, &HSRichEdit::KeyUp, this, [this](int* key, int*) { KeyUp(*key); });
  // The text changed under the link: a pending opening is off.
  connect(&edit, &HSRichEdit::Change, this, [this] { shiftPending_ = false; });
}

void TextLinkCommands::EditModeChanged(bool) { LeaveLink(); }

void TextLinkCommands::LinkOver(int start, int end) {
  // Repeated reports while the pointer stays on the link are ignored; the first range is kept
  // until LeaveLink.
  if (hover_) return;
  hover_ = true;
  start_ = start;
  end_ = end;
  link_ = TextCmd().TextInRange(start, end);
  ctx_.status().SetLCaption(link_, kLinkIcon);
}

void TextLinkCommands::PointerMoved(int x, int y) {
  if (!hover_) return;
  const HSRichEdit& edit = TextCmd();
  // The editor reports twips; they are turned into pixels before asking which character lies under
  // the pointer.
  const int at = edit.CharFromPos(edit.PixelsFromTwips(x), edit.PixelsFromTwips(y));
  // A position equal to end_ still counts as on the link.
  if (at < start_ || at > end_) LeaveLink();
}

void TextLinkCommands::LeaveLink() {
  shiftPending_ = false;
  // These are cleared even when no link is hovered, so a stale double-click or Shift cannot act on
  // a later link.
  doubleClicked_ = false;
  if (!hover_) return;
  hover_ = false;
  ctx_.status().SetLCaption(QString());
}

void TextLinkCommands::ButtonDown(int button, int shift) {
  if (!hover_) return;
  // After the editor's own handling of the press, which moves the caret.
  if (button == kLeftButton && shift == document::kShiftBit)
    QTimer::singleShot(0, this, [this, start = start_] { TextCmd().SetSelection(start, start); });
  else if (button != kLeftButton)
    QTimer::singleShot(0, this, [this, start = start_, end = end_] { TextCmd().SetSelection(start, end); });
}

void TextLinkCommands::ButtonUp(int button, int shift) {
  if (button != kLeftButton || !doubleClicked_) return;
  doubleClicked_ = false;
  if (hover_) Follow(shift);
}

void TextLinkCommands::Follow(int shift) {
  TextCmd().SetSelection(start_, end_);
  const AddressKind kind = ClassifyAddress(link_);
  if (kind == AddressKind::Script) return;
  // Ctrl alone sends even a file link outside the window.
  if (shift == document::kCtrlBit || kind == AddressKind::Remote || kind == AddressKind::Mail) {
    // A site named without its scheme is a web address.
    const QUrl address(link_.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + link_
                                                                                      : link_);
    ctx_.webView().FollowOutside(address);
    return;
  }
  if (shift == document::kShiftBit) {
    // The opening waits for Shift's release in KeyUp; a text change or leaving the link cancels
    // it.
    shiftPending_ = true;
    return;
  }
  // Opening replaces the text whose mouse event is still being handled.
  QTimer::singleShot(0, this, [this, link = link_] { ctx_.documents().FileOpen(link, -1); });
}

void TextLinkCommands::KeyUp(int key) {
  if (key != document::kVkShift || !shiftPending_ || !hover_) return;
  shiftPending_ = false;
  const QUrl address(link_);
  // A "file:" link becomes its local path, keeping any "#anchor"; any other link opens as written.
  const QString path = address.scheme() == QLatin1String("file") ? DocumentPathOf(address) : link_;
  // The window opens once every modifier is let go; not inside the key's own handling.
  QTimer::singleShot(0, this, [this, path] { ctx_.programWindows().OpenInNewWindow(path, doc().editMode); });
}

}  // namespace tvx::webview
