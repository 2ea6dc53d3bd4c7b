#include "encodings/RecodeCommands.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/BusyCursor.h"
#include "search/InsertSelText.h"
#include "search/RequireSelection.h"
#include "settings/Settings.h"

namespace tvx::encodings {

namespace {

const QString kDefaultSuffix = QStringLiteral("   [Ctrl+F6]");

}  // namespace

RecodeCommands::RecodeCommands(host::WindowContext& context) : FeatureModule(context) {
  if (QMenu* menu = ctx_.menu(QStringLiteral("mnu_ConvCode")))
    connect(menu, &QMenu::aboutToShow, this, [this] {
      RebuildRecodeMenu();
      DefaultPair();
    });
  if (QAction* first = itemAction(0)) connect(first, &QAction::triggered, this, [this] { RecodeSelection(0); });
  // Shift+F6: the menu at the caret; Ctrl+F6: the default pair again.
  ctx_.RegisterCommand(QStringLiteral("RecodeMenu"), [this] {
    RebuildRecodeMenu();
    DefaultPair();
    if (QMenu* menu = ctx_.menu(QStringLiteral("mnu_ConvCode"))) menu->popup(TextCmd().CaretScreenRect().bottomLeft());
    return true;
  });
  ctx_.RegisterCommand(QStringLiteral("RecodeDefault"), [this] {
    RebuildRecodeMenu();
    if (const int item = DefaultPair(); item >= 0) RecodeSelection(item);
    return true;
  });
}

QAction* RecodeCommands::itemAction(int item) const {
  if (item == 0) return ctx_.menuItem(QStringLiteral("mnu_ConvSel(0)"));
  return item - 1 < items_.size() ? items_[item - 1] : nullptr;
}

void RecodeCommands::RebuildRecodeMenu() {
  QMenu* menu = ctx_.menu(QStringLiteral("mnu_ConvCode"));
  QAction* first = itemAction(0);
  if (!menu || !first) return;
  std::vector<RecodePair> pairs = BuildRecodePairs(ctx_.process().encoding);
  const auto same = [](const RecodePair& a, const RecodePair& b) {
    return a.fromRow == b.fromRow && a.toRow == b.toRow && a.fromCodePage == b.fromCodePage &&
           a.toCodePage == b.toCodePage && a.caption == b.caption;
  };
  // The items stay while the group's pairs do.
  if (!pairs.empty() && std::equal(pairs.begin(), pairs.end(), pairs_.begin(), pairs_.end(), same)) return;
  qDeleteAll(items_);
  items_.clear();
  pairs_ = std::move(pairs);
  if (pairs_.empty()) {
    first->setText(host::MenuText(messages::CatalogEntry(1, 2)));
    first->setEnabled(false);
    first->setChecked(false);
    return;
  }
  for (size_t i = 0; i < pairs_.size(); ++i) {
    QAction* a = first;
    if (i > 0) {
      a = new QAction(menu);
      a->setObjectName(QStringLiteral("mnu_ConvSel(%1)").arg(i));
      a->setCheckable(true);
      menu->addAction(a);
      items_.append(a);
      const int item = int(i);
      connect(a, &QAction::triggered, this, [this, item] { RecodeSelection(item); });
    }
    a->setEnabled(true);
    const bool isDefault = defaultKnown_ && int(i) == defaultPair_;
    a->setText(host::MenuText(pairs_[i].caption + (isDefault ? kDefaultSuffix : QString())));
    a->setChecked(isDefault);
  }
}

int RecodeCommands::DefaultPair() {
  if (pairs_.empty()) return -1;
  if (!defaultKnown_) {
    storedPair_ = settings::ReadSetupNumber(ctx_.process().settings, QStringLiteral("RecodeInd"));
    defaultKnown_ = true;
    defaultPair_ = -1;
    // A stored index beyond the pairs means the first one (and is written back so).
    SetDefaultPair(storedPair_ >= 0 && storedPair_ < int(pairs_.size()) ? storedPair_ : 0);
  }
  if (defaultPair_ >= int(pairs_.size())) SetDefaultPair(0);
  return defaultPair_;
}

void RecodeCommands::SetDefaultPair(int item) {
  if (item < 0 || item >= int(pairs_.size())) return;
  const int previous = defaultPair_;
  if (QAction* old = previous >= 0 ? itemAction(previous) : nullptr) {
    old->setText(host::MenuText(pairs_[size_t(previous)].caption));
    old->setChecked(false);
  }
  if (QAction* now = itemAction(item)) {
    now->setText(host::MenuText(pairs_[size_t(item)].caption + kDefaultSuffix));
    now->setChecked(true);
  }
  defaultPair_ = item;
  if (item != storedPair_) {
    // A failure is told once for the change, not at every use of the pair.
    WriteSettingNow(QStringLiteral("RecodeInd"), QString::number(item));
    storedPair_ = item;
  }
}

void RecodeCommands::RecodeSelection(int item) {
  document::HSRichEdit& edit = TextCmd();
  if (!search::RequireSelection(edit, ctx_.messages())) return;
  if (item < 0 || item >= int(pairs_.size())) return;
  const RecodePair pair = pairs_[size_t(item)];
  RecodeOutcome outcome;
  {
    platform::BusyCursor busy;
    ctx_.status().SetLCaption(messages::CatalogEntry(2, 6));
    // The text as the editor holds it, one CR a paragraph end: a line feed is not a
    // character of every code page, and the copy is cheaper than the selection's.
    int start = 0, end = 0;
    edit.GetSelection(start, end);
    const QString text = edit.TextInRange(start, end);
    outcome = RecodeBytes(text, pair.fromCodePage, pair.toCodePage, ctx_.process().encoding.threadAnsiCodePage);
    // Nothing is lost: a text that cannot be carried over whole stays as it is.
    if (outcome.ok && !(outcome.text.isEmpty() && !text.isEmpty())) search::InsertSelText(edit, outcome.text, true);
    ctx_.status().SetLCaption(QString());
  }
  if (!outcome.ok) {
    messages::ShowMessage(ctx_.messages(), RecodeFailureText(outcome), platform::MsgIcon::Warning);
    return;
  }
  SetDefaultPair(item);
}

}  // namespace tvx::encodings
