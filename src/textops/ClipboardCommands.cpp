#include "textops/ClipboardCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "encodings/EncodingTable.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/BusyCursor.h"

namespace tvx::textops {

namespace {

using messages::CatalogEntry;
constexpr int kTickMs = 50;

}  // namespace

bool IsSecretOffer(const QMimeData* data) {
  return data && data->data(QStringLiteral("x-kde-passwordManagerHint")).trimmed() == "secret";
}

ClipboardCommands::ClipboardCommands(host::WindowContext& context) : FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_copy"), [this] { ClipboardCommand(Op::Copy); });
  OnMenu(QStringLiteral("mnu_Cut"), [this] { ClipboardCommand(Op::Cut); });
  OnMenu(QStringLiteral("mnu_Paste"), [this] { ClipboardCommand(Op::Paste); });
  OnMenu(QStringLiteral("mnu_PasteAuto(0)"), [this] { SetAutoPaste(!autoPaste_); });
  OnMenu(QStringLiteral("mnu_PasteAuto(1)"), [this] { PasteLargeText(); });

  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, [this] {
    AutoPasteTick();
    if (autoPaste_) timer_->start(kTickMs);
  });
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Not every platform tells whose the clipboard is (offscreen and some others never say
  // "ours"): a change during our own copy or cut is ours all the same.
  connect(clipboard, &QClipboard::dataChanged, this,
          [this, clipboard] { ClipboardChanged(copying_ || clipboard->ownsClipboard()); });
}

void ClipboardCommands::ClipboardCommand(Op op) {
  const int progress = op == Op::Copy ? 0 : op == Op::Cut ? 1 : 2;
  platform::BusyCursor busy;
  ctx_.status().SetLCaption(CatalogEntry(12, progress));
  host::SearchService& search = ctx_.search();
  const bool wasCopying = copying_;
  copying_ = op != Op::Paste;
  if (ctx_.iFocusCur() != 0 && search.BarVisible()) {
    // The field the user works in, whichever of the two that is.
    search.FieldClipboard(search.LastField(), int(op));
  } else if (op == Op::Copy) {
    TextCmd().Copy();
  } else if (op == Op::Cut) {
    TextCmd().Cut();
  } else if (ctx_.process().encoding.currentEncoding == encodings::kRowRtf) {
    TextCmd().PasteSpecial(0);  // with the formats the clipboard carries
  } else {
    // One Undo step, painted once. The editor keeps a final line break of the clipboard
    // text, so nothing needs adding after it.
    document::HSRichEdit& edit = TextCmd();
    const bool wasLocked = edit.Locked();
    edit.SetLocked(true);
    edit.BeginUndoGroup();
    edit.PasteSpecial(1);
    edit.EndUndoGroup();
    edit.SetLocked(wasLocked);
  }
  copying_ = wasCopying;
  ctx_.status().SetLCaption(QString());
}

void ClipboardCommands::PasteLargeText() {
  platform::BusyCursor busy;
  ctx_.status().SetLCaption(CatalogEntry(12, 2));
  TextCmd().PasteSpecial(ctx_.process().encoding.currentEncoding == encodings::kRowRtf ? 0 : 1);
  ctx_.status().SetLCaption(QString());
}

void ClipboardCommands::InsertText(const QString& text) {
  ctx_.status().SetLCaption(CatalogEntry(9, 11));
  document::HSRichEdit& edit = TextCmd();
  const bool wasLocked = edit.Locked();
  edit.SetLocked(true);
  edit.SetText(text);
  edit.SetLocked(wasLocked);
  ctx_.status().SetLCaption(QString());
}

void ClipboardCommands::SetAutoPaste(bool on) {
  autoPaste_ = on;
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_PasteAuto(0)"))) item->setChecked(on);
  if (!on) {
    timer_->stop();
    return;
  }
  seenChanges_ = foreignChanges_;
  timer_->start(kTickMs);
  messages::ShowMessage(ctx_.messages(), CatalogEntry(14, 14), platform::MsgIcon::Information);
  ctx_.SetFocusCur();
}

void ClipboardCommands::ClipboardChanged(bool ours) {
  // What this program copies itself is never collected.
  if (!ours) ++foreignChanges_;
}

void ClipboardCommands::AutoPasteTick() {
  // Reading the clipboard can pump events: a tick never runs inside another.
  if (!autoPaste_ || inTick_) return;
  inTick_ = true;
  const bool inFront = ctx_.window()->isActiveWindow();
  if (inFront || !doc().editMode || doc().webEdit || ctx_.process().loading) {
    seenChanges_ = foreignChanges_;
  } else if (foreignChanges_ != seenChanges_) {
    seenChanges_ = foreignChanges_;
    const QMimeData* offer = QGuiApplication::clipboard()->mimeData();
    if (offer && offer->hasText() && !IsSecretOffer(offer)) ClipboardCommand(Op::Paste);
  }
  inTick_ = false;
}

}  // namespace tvx::textops
