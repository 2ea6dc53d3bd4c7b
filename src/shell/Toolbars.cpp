/*
 * Builds and keeps the main window's top toolbars and its bottom status strip for one document
 * kind. Build reads "Tlbars", creates or reuses each band that applies in stored order, and
 * records the text it would write, so StoreToolbarArrangement writes the setting only when the
 * screen differs. TearDown removes the bands before the next Build. ToggleToolbar, BandShown and
 * the resize filter keep visibility, the stored arrangement, the menu checks and the automatic row
 * breaks in wrapped_ in step. A module's band is placed here, but the module shows and hides it
 * through its callbacks.
 */
#include "shell/Toolbars.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "host/WindowContext.h"
#include "platform/Icons.h"
#include "settings/Settings.h"

namespace tvx::shell {
namespace {

// Captions indexed by toolbar index; BuildStandardBar uses the standard and web entries as its bar
// titles.
const char* const kToolbarNames[4] = {"Стандартная", "Поиск - замена", "Стандартная WEB", "Состояние"};

// Reads the keyboard state at call time, so a click handler sees the keys held during the click.
bool modifierHeld() {
  return QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

Toolbars::Toolbars(QMainWindow* window, host::WindowContext& context, host::StatusStrip& status)
    : QObject(window), window_(window), ctx_(context), status_(status) {
  // The filter sees the window's resizes, so the row breaks follow its width.
  window_->installEventFilter(this);
}

bool Toolbars::eventFilter(QObject* watched, QEvent* event) {
  // The base result is returned, so the resize still reaches the window.
  if (watched == window_ && event->type() == QEvent::Resize) WrapBands();
  return QObject::eventFilter(watched, event);
}

// Walks the bands in stored order, adding up their preferred widths. A band that would push its
// row past the window width gets a break before it. Example: window 800 wide, bands 500 and 400
// wide: 500 fits, 500 + 400 > 800, so the second band wraps and the running width restarts at 400.
void Toolbars::WrapBands() {
  const int room = window_->width();
  int used = 0;
  bool first = true;
  for (const ToolbarBand& band : tlbars_.topBands) {
    QToolBar* bar = bars_[band.index];
    if (!bar) continue;
    const bool wrapped = wrapped_.contains(bar);
    bool wrap = false;
    if (!bar->isHidden()) {
      const int need = bar->sizeHint().width();
      // A break that is not in wrapped_ is a stored row start. It is kept, and it restarts the
      // running width.
      const bool ownRow = !wrapped && window_->toolBarBreak(bar);
      if (first || ownRow) used = need;
      else if (used + need > room) wrap = true, used = need;
      else used += need;
      first = false;
    }
    // Only breaks added here are ever removed, because a stored break never enters wrapped_. A
    // hidden band leaves wrap false, so a break added for it is taken away.
    if (wrap && !wrapped) {
      window_->insertToolBarBreak(bar);
      wrapped_.insert(bar);
    } else if (!wrap && wrapped) {
      window_->removeToolBarBreak(bar);
      wrapped_.remove(bar);
    }
  }
}

// Replaces any earlier band for that index; the index is used without a range check, so it must be
// 0 to 3.
void Toolbars::SetModuleBand(int index, ModuleBand band) { moduleBands_[index] = std::move(band); }

void Toolbars::ConnectMenu() {
  for (int i = 0; i < 4; ++i)
    if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Tlbs(%1)").arg(i))) {
      a->setCheckable(true);
      // Each item toggles its own index; RefreshToolbarMenu sets the checks.
      connect(a, &QAction::triggered, this, [this, i] { ToggleToolbar(i); });
    }
}

QToolButton* Toolbars::AddCommandButton(QToolBar* bar, const QString& item, const QString& icon,
                                        const QString& glyph) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QStringLiteral("tb_") + item);
  button->setIcon(platform::ToolIcon(icon, glyph));
  button->setAutoRaise(true);
  // With no menu item of that name, the button stays disabled and does nothing.
  QAction* action = ctx_.menuItem(item);
  if (action) {
    // The button carries out the menu command and shows its state; its tooltip is
    // the command's caption.
    button->setToolTip(action->text());
    button->setCheckable(action->isCheckable());
    const auto follow = [button, action] {
      button->setEnabled(action->isEnabled());
      // A command may say more on its button than its caption (where Back leads).
      const QVariant tip = action->property(host::kButtonTipProperty);
      button->setToolTip(tip.isValid() ? tip.toString() : action->text());
      if (button->isCheckable()) button->setChecked(action->isChecked());
    };
    follow();
    // follow runs again on every change of the action, so enabled state, tooltip and check track
    // the command.
    connect(action, &QAction::changed, button, follow);
    connect(button, &QToolButton::clicked, action, [action, button] {
      // The button's own toggle is undone before triggering; the action's changed signal then sets
      // the final check.
      if (button->isCheckable()) button->setChecked(action->isChecked());  // the command decides
      action->trigger();
    });
  } else {
    button->setEnabled(false);
  }
  // The toolbar shows and hides the button through this action.
  bar->addWidget(button)->setObjectName(QStringLiteral("tba_") + item);
  return button;
}

QToolBar* Toolbars::BuildStandardBar(bool web) {
  // The bar is parented to the window, which owns it until TearDown deletes it.
  auto* bar = new QToolBar(QString::fromUtf8(kToolbarNames[web ? kWebBar : kStandardBar]), window_);
  bar->setObjectName(web ? QStringLiteral("ToolbarWeb") : QStringLiteral("ToolbarStd"));
  bar->setIconSize(QSize(16, 16));

  AddCommandButton(bar, QStringLiteral("mnu_New"), QStringLiteral("document-new"), QStringLiteral("Н"));
  QToolButton* open = AddCommandButton(bar, QStringLiteral("mnu_Open"), QStringLiteral("document-open"), QStringLiteral("О"));
  if (QMenu* history = ctx_.menu(QStringLiteral("mnu_history"))) {
    open->setPopupMode(QToolButton::MenuButtonPopup);
    open->setMenu(history);
  }
  QToolButton* save = AddCommandButton(bar, QStringLiteral("mnu_Save"), QStringLiteral("document-save"), QStringLiteral("С"));
  if (QAction* saveAs = ctx_.menuItem(QStringLiteral("mnu_SaveAs"))) {
    // A held modifier, or the arrow, saves under another name.
    QObject::disconnect(save, &QToolButton::clicked, nullptr, nullptr);
    connect(save, &QToolButton::clicked, this, [this, saveAs] {
      QAction* plain = ctx_.menuItem(QStringLiteral("mnu_Save"));
      (modifierHeld() || !plain ? saveAs : plain)->trigger();
    });
    auto* arrow = new QMenu(save);
    save->setMenu(arrow);
    save->setPopupMode(QToolButton::MenuButtonPopup);
    // The arrow's menu is empty. Opening it queues a hide and Save As for the next event-loop
    // turn, so the arrow works as a Save As button.
    connect(arrow, &QMenu::aboutToShow, this, [arrow, saveAs] {
      QTimer::singleShot(0, arrow, [arrow, saveAs] {
        arrow->hide();
        saveAs->trigger();
      });
    });
  }
  QToolButton* print = AddCommandButton(bar, QStringLiteral("mnu_print"), QStringLiteral("document-print"), QStringLiteral("П"));
  if (QMenu* printConfig = ctx_.menu(QStringLiteral("mnu_printConfig"))) {
    print->setPopupMode(QToolButton::MenuButtonPopup);
    print->setMenu(printConfig);
  }
  bar->addSeparator();
  AddCommandButton(bar, QStringLiteral("mnu_FileLast"), QStringLiteral("go-previous"), QStringLiteral("←"));
  AddCommandButton(bar, QStringLiteral("mnu_FileNext"), QStringLiteral("go-next"), QStringLiteral("→"));
  AddCommandButton(bar, QStringLiteral("mnu_FontSetDef"), QStringLiteral("view-refresh"), QStringLiteral("↻"));
  bar->addSeparator();
  AddCommandButton(bar, QStringLiteral("mnu_Edit"), QStringLiteral("accessories-text-editor"), QStringLiteral("Р"));
  // The web bar ends with the zoom and stepping buttons; the text-editing buttons below are built
  // only for the text bar.
  if (web) {
    AddCommandButton(bar, QStringLiteral("mnu_SetupIEPictersWidth"), QStringLiteral("zoom-fit-best"), QStringLiteral("↔"));
    AddCommandButton(bar, QStringLiteral("mnu_SetupIEPictersHeight"), QStringLiteral("zoom-original"), QStringLiteral("↕"));
    AddSteppingButtons(bar);
    return bar;
  }
  AddCommandButton(bar, QStringLiteral("mnu_WrapText"), QStringLiteral("format-justify-fill"), QStringLiteral("¶"));
  auto* find = new QToolButton(bar);
  find->setObjectName(QStringLiteral("tb_SearchBar"));
  find->setIcon(platform::ToolIcon(QStringLiteral("edit-find"), QStringLiteral("П")));
  find->setToolTip(QStringLiteral("Поиск, замена"));
  find->setCheckable(true);
  find->setAutoRaise(true);
  // The find button starts checked only if the search bar already exists and is visible. Later,
  // RefreshToolbarMenu finds it by its "tb_SearchBar" name to keep it in step.
  find->setChecked(bars_[kSearchBar] && bars_[kSearchBar]->isVisible());
  connect(find, &QToolButton::clicked, this, [this] { ToggleToolbar(kSearchBar); });
  bar->addWidget(find);
  bar->addSeparator();
  QToolButton* cut = AddCommandButton(bar, QStringLiteral("mnu_Cut"), QStringLiteral("edit-cut"), QStringLiteral("В"));
  // With Shift, Ctrl or Alt held the Cut button deletes the selection instead.
  QObject::disconnect(cut, &QToolButton::clicked, nullptr, nullptr);
  connect(cut, &QToolButton::clicked, this, [this] {
    document::HSRichEdit& edit = ctx_.TextCmd();
    if (modifierHeld()) {
      // The delete happens only in an editable text with a selection; without both, the click does
      // nothing.
      if (!edit.ReadOnly() && edit.CanCopy()) edit.SetSelText(QString());
    } else if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Cut"))) {
      a->trigger();
    }
  });
  AddCommandButton(bar, QStringLiteral("mnu_copy"), QStringLiteral("edit-copy"), QStringLiteral("К"));
  AddCommandButton(bar, QStringLiteral("mnu_Paste"), QStringLiteral("edit-paste"), QStringLiteral("Вс"));
  AddCommandButton(bar, QStringLiteral("mnu_Undo"), QStringLiteral("edit-undo"), QStringLiteral("↶"));
  AddCommandButton(bar, QStringLiteral("mnu_Redo"), QStringLiteral("edit-redo"), QStringLiteral("↷"));
  return bar;
}

void Toolbars::AddSteppingButtons(QToolBar* bar) {
  // First, previous, next and last file of the file manager's list, there while it is on.
  QList<QAction*> shown{bar->addSeparator()};
  static const char* const kIcons[][2] = {{"go-first", "⇤"}, {"go-previous", "◁"}, {"go-next", "▷"}, {"go-last", "⇥"}};
  for (int i = 0; i < 4; ++i) {
    QToolButton* b = AddCommandButton(bar, QStringLiteral("mnu_OpenBtn(%1)").arg(i), QString::fromLatin1(kIcons[i][0]),
                                      QString::fromUtf8(kIcons[i][1]));
    // Finds the widget action that wraps button b; that action, not the button, controls
    // visibility on the bar.
    for (QAction* a : bar->actions())
      if (bar->widgetForAction(a) == b) shown << a;
  }
  QAction* on = ctx_.menuItem(QStringLiteral("mnu_IsQuickFiles"));
  const auto follow = [shown, on] {
    // The group is visible only while "mnu_IsQuickFiles" exists and is checked.
    for (QAction* a : shown) a->setVisible(on && on->isChecked());
  };
  follow();
  if (on) connect(on, &QAction::changed, bar, follow);
}

void Toolbars::TearDown() {
  // The breaks go with the bars, so the wrapped set starts empty for the next Build.
  wrapped_.clear();
  for (int i = 0; i < 4; ++i) {
    QToolBar*& bar = bars_[i];
    if (!bar) continue;
    window_->removeToolBar(bar);
    // A module's band keeps its fields and histories for the life of the window; the
    // status strip deletes its own.
    if (bar == moduleBands_[i].bar) bar->hide();
    else if (i == kStatusBar) status_.TearDown();
    else delete bar;
    // With the slot cleared, toolbar() and ToggleToolbar see no bar until the next Build.
    bar = nullptr;
  }
}

void Toolbars::Build(DocKind kind) {
  kind_ = kind;
  const QString stored = settings::ReadSetupString(ctx_.process().settings, QStringLiteral("Tlbars")).effective;
  tlbars_ = ReadTlbars(stored, kind_);
  // The comparison is with this normalised text, not the raw setting. A setting that parses to the
  // same arrangement is therefore left as read, even if its text differs.
  tlbarsWritten_ = WriteTlbars(tlbars_);  // an unchanged arrangement is not written back
  bool first = true;
  for (const ToolbarBand& band : tlbars_.topBands) {
    QToolBar* bar = nullptr;
    // A module's band takes precedence. An index with neither a module band nor a built-in bar is
    // skipped, so bars_ stays null for it.
    if (moduleBands_[band.index].bar) bar = moduleBands_[band.index].bar;
    else if (band.index == kStandardBar) bar = BuildStandardBar(false);
    else if (band.index == kWebBar) bar = BuildStandardBar(true);
    if (!bar) continue;
    // first turns false only after a bar is placed, so the first placed band never gets a break
    // before it.
    if (band.newRow && !first) window_->addToolBarBreak(Qt::TopToolBarArea);
    window_->addToolBar(Qt::TopToolBarArea, bar);
    // prepare runs before the band is first shown; a band stored as hidden is not prepared here.
    if (band.visible && moduleBands_[band.index].prepare) moduleBands_[band.index].prepare();
    bar->setVisible(band.visible);
    bars_[band.index] = bar;
    first = false;
  }
  // The status strip is always built and placed at the bottom; only its visibility comes from the
  // arrangement.
  bars_[kStatusBar] = status_.Build(kind_);
  window_->addToolBar(Qt::BottomToolBarArea, bars_[kStatusBar]);
  bars_[kStatusBar]->setVisible(tlbars_.statusVisible);
  status_.SetLCaption(QString());
  // Row breaks are fitted once every bar is in place, and before the menu checks are read.
  WrapBands();
  RefreshToolbarMenu();
}

void Toolbars::StoreToolbarArrangement() {
  // Visible bands in their screen order; a band whose top edge differs from the
  // previous one's starts a row. Hidden bands keep what they had.
  std::vector<ToolbarBand> visible, hidden;
  for (const ToolbarBand& band : tlbars_.topBands) {
    QToolBar* bar = bars_[band.index];
    ToolbarBand b = band;
    // Without a bar, the band keeps its stored visibility and goes to the hidden list.
    b.visible = bar ? !bar->isHidden() : band.visible;
    (bar && b.visible ? visible : hidden).push_back(b);
  }
  // Orders the shown bands top to bottom, then left to right, as they sit on screen.
  std::sort(visible.begin(), visible.end(), [this](const ToolbarBand& a, const ToolbarBand& b) {
    const QPoint pa = bars_[a.index]->pos(), pb = bars_[b.index]->pos();
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  for (size_t i = 1; i < visible.size(); ++i) {
    QToolBar* bar = bars_[visible[i].index];
    // A break added by WrapBands is not stored, so a wrapped band counts as the same row. Example:
    // tops at 0, 0 and 30, with the third one wrapped, give no new row at all.
    visible[i].newRow = !wrapped_.contains(bar) && bar->pos().y() != bars_[visible[i - 1].index]->pos().y();
  }
  tlbars_.topBands = visible;
  // Hidden bands are placed after all shown ones, whatever their earlier position.
  tlbars_.topBands.insert(tlbars_.topBands.end(), hidden.begin(), hidden.end());
  if (bars_[kStatusBar]) tlbars_.statusVisible = !bars_[kStatusBar]->isHidden();
  const QString text = WriteTlbars(tlbars_);
  if (text == tlbarsWritten_) return;
  tlbarsWritten_ = text;
  settings::WriteSetupValue(ctx_.process().settings, QStringLiteral("Tlbars"), text);
}

void Toolbars::RefreshToolbarMenu() {
  for (int i = 0; i < 4; ++i) {
    QAction* item = ctx_.menuItem(QStringLiteral("mnu_Tlbs(%1)").arg(i));
    if (!item) continue;
    // Items of toolbars that do not apply to this kind are greyed out.
    item->setEnabled(ToolbarApplies(i, kind_));
    item->setCheckable(true);
    item->setChecked(bars_[i] && !bars_[i]->isHidden());
  }
  if (auto* findButton = window_->findChild<QToolButton*>(QStringLiteral("tb_SearchBar")))
    findButton->setChecked(bars_[kSearchBar] && !bars_[kSearchBar]->isHidden());
}

void Toolbars::ToggleToolbar(int index) {
  if (index < 0 || index > 3 || !ToolbarApplies(index, kind_)) return;
  QToolBar* bar = bars_[index];
  // No bar was built for this index, so only the menu is refreshed, which clears its check.
  if (!bar) {
    RefreshToolbarMenu();
    return;
  }
  if (moduleBands_[index].bar && moduleBands_[index].show) {
    // The module shows or hides its own band; the arrangement is updated only when BandShown is
    // called.
    moduleBands_[index].show(bar->isHidden());
    return;
  }
  // Painting is held back while visibility and row breaks change together.
  window_->setUpdatesEnabled(false);
  bar->setVisible(bar->isHidden());
  for (ToolbarBand& band : tlbars_.topBands)
    if (band.index == index) band.visible = !bar->isHidden();
  // Stored at once, so the setting follows each toggle.
  StoreToolbarArrangement();
  if (index == kStatusBar) status_.SetLCaption(QString());
  WrapBands();
  window_->setUpdatesEnabled(true);
  RefreshToolbarMenu();
}

void Toolbars::BandShown(int index, bool visible) {
  for (ToolbarBand& band : tlbars_.topBands)
    if (band.index == index) band.visible = visible;
  // Breaks are refitted before storing, so a band wrapped only by width is not saved as a row
  // start.
  WrapBands();
  StoreToolbarArrangement();
  RefreshToolbarMenu();
}

}  // namespace tvx::shell
