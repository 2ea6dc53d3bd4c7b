// The main window's layout: the views, the toolbars of the top strip, the status
// strip with its progress display, and the states of commands.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QTextDocument>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "document/HSRichEdit.h"
#include "search/SearchBar.h"
#include "shell/Catalogs.h"
#include "shell/Form1.h"
#include "shell/Icons.h"
#include "shell/IniValues.h"

namespace tvx::shell {
namespace {

// Captions indexed by kStandardBar, kSearchBar, kWebBar and kStatusBar, so their order must follow
// those constants.
const char* const kToolbarNames[4] = {"Стандартная", "Поиск - замена", "Стандартная WEB", "Состояние"};

// Reads the keyboard state at this moment rather than from an event, so it works inside plain
// clicked handlers.
bool modifierHeld() {
  return QGuiApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

}  // namespace

// Searches all descendants by object name; nullptr when none matches.
QMenu* Form1::menu(const QString& name) const { return findChild<QMenu*>(name); }

// Page order in the stack is text page, then web page; ApplyDocKind picks the current one.
void Form1::BuildLayout() {
  views_ = new QStackedWidget(this);
  views_->setObjectName(QStringLiteral("views"));
  TextCmd_ = new document::HSRichEdit(views_);
  TextCmd_->setObjectName(QStringLiteral("TextCmd"));
  textPage_ = TextCmd_;
  webPage_ = new QWidget(views_);  // the web view takes this place
  views_->addWidget(textPage_);
  views_->addWidget(webPage_);
  setCentralWidget(views_);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  // Command states follow the editor.
  QTextDocument* doc = TextCmd_->findChild<QTextDocument*>();
  const auto refreshUndo = [this] { RefreshUndoStates(TextCmd_->CanUndo(), TextCmd_->CanRedo()); };
  if (doc) {
    connect(doc, &QTextDocument::undoAvailable, this, refreshUndo);
    connect(doc, &QTextDocument::redoAvailable, this, refreshUndo);
    // Save stays enabled while doc_.state is 2, even when the editor's own flag is clear.
    connect(doc, &QTextDocument::modificationChanged, this, [this](bool m) { RefreshSaveState(m || doc_.state == 2); });
  }
  const auto refreshEdit = [this] {
    RefreshEditStates(TextCmd_->CanCopy(), TextCmd_->CanPaste(), TextCmd_->ReadOnly());
  };
  connect(TextCmd_, &document::HSRichEdit::SelectionChange, this, refreshEdit);
  // Every change of the text marks the document modified: the user's, a command's, an
  // Undo's. Not a file being read in, nor what opening, a new document or a mode switch
  // do while the document is not ready. A search run also clears readiness, to keep
  // other commands out, but its replacements are changes like any other.
  connect(TextCmd_, &document::HSRichEdit::Change, this, [this] {
    // Text streamed in from a file never counts as a change.
    if (streaming_) return;
    const bool searchRun = process_.busyWithSearch;
    // A search run counts even though it has cleared readiness; otherwise only changes in a ready
    // document in edit mode count.
    if (!searchRun && (!process_.documentReady || !doc_.editMode)) return;
    // Checked before the document's own flag is set: every text change counts.
    if (!doc_.changeSeen) {
      doc_.changeSeen = true;
      // Only the first counted change calls SetChangeText; later changes find changeSeen already
      // set.
      SetChangeText();
    }
  });
  connect(TextCmd_, &document::HSRichEdit::DropFile, this, [this](const QStringList& paths) { DropFiles(paths); });
  // A clipboard change can make Paste possible or impossible, so the edit states are checked
  // again.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, refreshEdit);

  searchBar_ = new search::SearchBar(this);
  searchBar_->hide();
  connect(searchBar_, &search::SearchBar::optionClicked, this, [this](int i) { OnSearchOptionClicked(i); });
  connect(searchBar_, &search::SearchBar::runRequested, this,
          [this](bool replace, Qt::KeyboardModifiers m, bool) { RunSearchFromBar(replace, m); });
  // Field 0 is the search text; every edit of any field also resets the run count.
  connect(searchBar_, &search::SearchBar::fieldEdited, this, [this](int index) {
    // Another search text is looked for from the top again.
    if (process_.startupDone && index == 0) {
      // Typing in the search field makes the bar the logical focus, so SetFocusCur returns there.
      if (searchBar_->field(0)->hasFocus()) iFocusCur_ = 1;
      SwitchFromStartOn();
    }
    searchState_.count = 0;
  });
  // Any field taking focus makes the bar the logical pane and closes the option panel.
  connect(searchBar_, &search::SearchBar::fieldFocused, this, [this](int) {
    iFocusCur_ = 1;
    searchBar_->hidePanel();
  });
  connect(searchBar_, &search::SearchBar::closeRequested, this, [this] {
    // An Escape already used to close the option panel is swallowed once here instead of closing
    // the bar.
    if (EscapeConsumed()) {
      EscapeConsumed() = false;
      return;
    }
    ShowSearchBar(false);
    if (searchState_.trace) RepaintSearchMarks(false);
  });
  connect(searchBar_, &search::SearchBar::optionEscapePressed, this, [this] {
    if (EscapeConsumed()) {
      EscapeConsumed() = false;
      return;
    }
    // The first Escape closes only the panel; the flag tells a following closeRequested to clear
    // it and leave the bar open.
    EscapeConsumed() = true;
    searchBar_->hidePanel();
  });
  connect(TextCmd_, &document::HSRichEdit::GotMyFocus, this, [this] {
    // Editor focus makes the document the logical pane again.
    iFocusCur_ = 0;
    searchBar_->hidePanel();
  });

  // Single-shot with 10 ms: ShowProgress starts it only when it is idle, so a stream of updates
  // gives at most one forced repaint every 10 ms.
  progressRedraw_ = new QTimer(this);
  progressRedraw_->setSingleShot(true);
  progressRedraw_->setInterval(10);
  connect(progressRedraw_, &QTimer::timeout, this, [this] {
    if (progress_) progress_->repaint();
  });
}

// The button is named tb_<item> and its toolbar action tba_<item>; ApplyDocKind finds the picture
// buttons' actions by the tba_ name.
QToolButton* Form1::AddCommandButton(QToolBar* bar, const QString& item, const QString& icon,
                                     const QString& glyph) {
  auto* button = new QToolButton(bar);
  button->setObjectName(QStringLiteral("tb_") + item);
  button->setIcon(ToolIcon(icon, glyph));
  button->setAutoRaise(true);
  QAction* action = menuItem(item);
  if (action) {
    // The button carries out the menu command and shows its state; its tooltip is
    // the command's caption.
    button->setToolTip(action->text());
    button->setCheckable(action->isCheckable());
    const auto follow = [button, action] {
      button->setEnabled(action->isEnabled());
      if (button->isCheckable()) button->setChecked(action->isChecked());
    };
    // Sets the state once now; later changes of the action arrive through its changed signal.
    follow();
    connect(action, &QAction::changed, button, follow);
    connect(button, &QToolButton::clicked, action, [action, button] {
      // The click has already toggled the button: it is set back to the action's state, and the
      // command's own change of the check then updates it through follow.
      if (button->isCheckable()) button->setChecked(action->isChecked());  // the command decides
      action->trigger();
    });
  } else {
    // Without a menu item of that name the button stays disabled for good.
    button->setEnabled(false);
  }
  // The toolbar shows and hides the button through this action.
  bar->addWidget(button)->setObjectName(QStringLiteral("tba_") + item);
  return button;
}

// The web bar stops after the picture buttons; only the text bar gets wrapping, search and the
// edit buttons.
QToolBar* Form1::BuildStandardBar(bool web) {
  auto* bar = new QToolBar(QString::fromUtf8(kToolbarNames[web ? kWebBar : kStandardBar]), this);
  bar->setObjectName(web ? QStringLiteral("ToolbarWeb") : QStringLiteral("ToolbarStd"));
  bar->setIconSize(QSize(16, 16));

  AddCommandButton(bar, QStringLiteral("mnu_New"), QStringLiteral("document-new"), QStringLiteral("Н"));
  QToolButton* open = AddCommandButton(bar, QStringLiteral("mnu_Open"), QStringLiteral("document-open"), QStringLiteral("О"));
  if (QMenu* history = menu(QStringLiteral("mnu_history"))) {
    open->setPopupMode(QToolButton::MenuButtonPopup);
    open->setMenu(history);
  }
  QToolButton* save = AddCommandButton(bar, QStringLiteral("mnu_Save"), QStringLiteral("document-save"), QStringLiteral("С"));
  if (QAction* saveAs = menuItem(QStringLiteral("mnu_SaveAs"))) {
    // A held modifier, or the arrow, saves under another name.
    QObject::disconnect(save, &QToolButton::clicked, nullptr, nullptr);
    connect(save, &QToolButton::clicked, this, [this, saveAs] {
      QAction* plain = menuItem(QStringLiteral("mnu_Save"));
      (modifierHeld() || !plain ? saveAs : plain)->trigger();
    });
    auto* arrow = new QMenu(save);
    save->setMenu(arrow);
    save->setPopupMode(QToolButton::MenuButtonPopup);
    // The arrow menu has no items: it is closed on the next pass of the event loop and Save As
    // runs, so the arrow acts as a Save As button.
    connect(arrow, &QMenu::aboutToShow, this, [arrow, saveAs] {
      QTimer::singleShot(0, arrow, [arrow, saveAs] {
        arrow->hide();
        saveAs->trigger();
      });
    });
  }
  QToolButton* print = AddCommandButton(bar, QStringLiteral("mnu_print"), QStringLiteral("document-print"), QStringLiteral("П"));
  if (QMenu* printConfig = menu(QStringLiteral("mnu_printConfig"))) {
    print->setPopupMode(QToolButton::MenuButtonPopup);
    print->setMenu(printConfig);
  }
  bar->addSeparator();
  AddCommandButton(bar, QStringLiteral("mnu_FileLast"), QStringLiteral("go-previous"), QStringLiteral("←"));
  AddCommandButton(bar, QStringLiteral("mnu_FileNext"), QStringLiteral("go-next"), QStringLiteral("→"));
  AddCommandButton(bar, QStringLiteral("mnu_FontSetDef"), QStringLiteral("view-refresh"), QStringLiteral("↻"));
  bar->addSeparator();
  AddCommandButton(bar, QStringLiteral("mnu_Edit"), QStringLiteral("accessories-text-editor"), QStringLiteral("Р"));
  if (web) {
    AddCommandButton(bar, QStringLiteral("mnu_SetupIEPictersWidth"), QStringLiteral("zoom-fit-best"), QStringLiteral("↔"));
    AddCommandButton(bar, QStringLiteral("mnu_SetupIEPictersHeight"), QStringLiteral("zoom-original"), QStringLiteral("↕"));
    return bar;
  }
  AddCommandButton(bar, QStringLiteral("mnu_WrapText"), QStringLiteral("format-justify-fill"), QStringLiteral("¶"));
  auto* find = new QToolButton(bar);
  find->setObjectName(QStringLiteral("tb_SearchBar"));
  find->setIcon(ToolIcon(QStringLiteral("edit-find"), QStringLiteral("П")));
  find->setToolTip(QStringLiteral("Поиск, замена"));
  find->setCheckable(true);
  find->setAutoRaise(true);
  // bars_[kSearchBar] is usually still null while this bar is built; RefreshToolbarMenu at the end
  // of BuildToolbars sets the real state through tb_SearchBar.
  find->setChecked(bars_[kSearchBar] && bars_[kSearchBar]->isVisible());
  connect(find, &QToolButton::clicked, this, [this] { ToggleToolbar(kSearchBar); });
  bar->addWidget(find);
  bar->addSeparator();
  QToolButton* cut = AddCommandButton(bar, QStringLiteral("mnu_Cut"), QStringLiteral("edit-cut"), QStringLiteral("В"));
  // With Shift, Ctrl or Alt held the Cut button deletes the selection instead.
  QObject::disconnect(cut, &QToolButton::clicked, nullptr, nullptr);
  connect(cut, &QToolButton::clicked, this, [this] {
    if (modifierHeld()) {
      // Deletes only in an editable text with a selection, judged by CanCopy.
      if (!TextCmd_->ReadOnly() && TextCmd_->CanCopy()) TextCmd_->SetSelText(QString());
    } else if (QAction* a = menuItem(QStringLiteral("mnu_Cut"))) {
      a->trigger();
    }
  });
  AddCommandButton(bar, QStringLiteral("mnu_copy"), QStringLiteral("edit-copy"), QStringLiteral("К"));
  AddCommandButton(bar, QStringLiteral("mnu_Paste"), QStringLiteral("edit-paste"), QStringLiteral("Вс"));
  AddCommandButton(bar, QStringLiteral("mnu_Undo"), QStringLiteral("edit-undo"), QStringLiteral("↶"));
  AddCommandButton(bar, QStringLiteral("mnu_Redo"), QStringLiteral("edit-redo"), QStringLiteral("↷"));
  return bar;
}

QToolBar* Form1::BuildStatusBar() {
  auto* bar = new QToolBar(QString::fromUtf8(kToolbarNames[kStatusBar]), this);
  bar->setObjectName(QStringLiteral("ToolbarStatus"));
  bar->setIconSize(QSize(16, 16));
  bar->setMovable(false);
  // Cleared first, so fields a web layout does not make stay null.
  for (QToolButton*& f : statusFields_) f = nullptr;

  auto field = [&](int i, const QString& tip) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QStringLiteral("StatusField%1").arg(i));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    statusFields_[i] = b;
    return b;
  };
  QToolButton* windows = field(0, QString());
  windows->setToolButtonStyle(Qt::ToolButtonIconOnly);
  windows->setIcon(ToolIcon(QStringLiteral("preferences-system-windows"), QStringLiteral("▣")));
  // Fields 1 to 4 exist only for a text document; field 4 only when showPozText is not 1.
  if (kind_ == DocKind::Text) {
    QToolButton* overwrite = field(1, CatalogEntry(3, 3));
    overwrite->setText(QStringLiteral("Замена"));
    overwrite->setCheckable(true);
    // The overwrite toggle works only when the editor's window is a QTextEdit; otherwise the
    // button does nothing.
    if (auto* view = qobject_cast<QTextEdit*>(TextCmd_->RichEdithWnd())) {
      overwrite->setChecked(view->overwriteMode());
      connect(overwrite, &QToolButton::clicked, this, [this, view, overwrite] {
        view->setOverwriteMode(!view->overwriteMode());
        overwrite->setChecked(view->overwriteMode());
        SetFocusCur();
      });
    }
    QToolButton* encoding = field(2, QStringLiteral("Кодировка текста  [F6]"));
    encoding->setText(process_.encoding.lastStatusName);
    connect(encoding, &QToolButton::clicked, this, [this, encoding] {
      if (QMenu* code = menu(QStringLiteral("mnu_Code")))
        code->popup(encoding->mapToGlobal(QPoint(0, -code->sizeHint().height())));
    });
    const bool inText = setup_.showPozText == 1;
    field(3, inText ? QStringLiteral("Отображать текущую позицию в тексте")
                    : QStringLiteral("Отображать тек.позицию в строке"));
    if (!inText) field(4, QStringLiteral("Строку в тексте"));
  }
  bar->addSeparator();
  statusIcon_ = new QLabel(bar);
  bar->addWidget(statusIcon_);
  statusText_ = new QLabel(bar);
  statusText_->setObjectName(QStringLiteral("StatusText"));
  statusText_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(statusText_);
  progress_ = new QProgressBar(bar);
  progress_->setObjectName(QStringLiteral("StatusProgress"));
  progress_->setMaximumWidth(200);
  progress_->setTextVisible(false);
  QAction* progressAction = bar->addWidget(progress_);
  progressAction->setObjectName(QStringLiteral("tba_StatusProgress"));
  // Hidden until ShowProgress; found again by its tba_StatusProgress name.
  progressAction->setVisible(false);
  return bar;
}

void Form1::TearDownToolbars() {
  // Runs first, while progress_ and statusText_ still point at live widgets.
  ClearProgress();
  for (QToolBar*& bar : bars_) {
    if (!bar) continue;
    removeToolBar(bar);
    // The search bar keeps its fields and histories for the life of the window.
    if (bar == searchBar_) bar->hide();
    else delete bar;
    // Every slot is nulled and so are the status pointers below, so SetLCaption, ShowProgress and
    // ClearProgress return early until BuildToolbars makes the bars again.
    bar = nullptr;
  }
  for (QToolButton*& f : statusFields_) f = nullptr;
  statusIcon_ = nullptr;
  statusText_ = nullptr;
  progress_ = nullptr;
}

void Form1::BuildToolbars() {
  const QString stored = ReadSetupString(process_.settings, QStringLiteral("Tlbars")).effective;
  tlbars_ = ReadTlbars(stored, kind_);
  // Holds the text of the arrangement as read, which StoreToolbarArrangement compares against
  // before writing.
  tlbarsWritten_ = WriteTlbars(tlbars_);  // an unchanged arrangement is not written back
  bool first = true;
  for (const ToolbarBand& band : tlbars_.topBands) {
    QToolBar* bar = nullptr;
    if (band.index == kStandardBar) bar = BuildStandardBar(false);
    else if (band.index == kWebBar) bar = BuildStandardBar(true);
    else if (band.index == kSearchBar) bar = searchBar_;
    // A band of another index, such as the status bar, is not a top bar: it is skipped and its
    // slot is left as it was.
    if (!bar) continue;
    // The first placed bar never gets a break, even when its band asks for a new row.
    if (band.newRow && !first) addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, bar);
    // The stored texts go into the fields before a visible search bar is shown.
    if (bar == searchBar_ && band.visible) FillSearchFieldsOnce();
    bar->setVisible(band.visible);
    bars_[band.index] = bar;
    first = false;
  }
  // The status bar is always built and placed at the bottom; only its visibility comes from the
  // stored arrangement.
  bars_[kStatusBar] = BuildStatusBar();
  addToolBar(Qt::BottomToolBarArea, bars_[kStatusBar]);
  bars_[kStatusBar]->setVisible(tlbars_.statusVisible);
  // An empty text shows the document's state in the fresh status strip.
  SetLCaption(QString());
  RefreshToolbarMenu();
}

void Form1::StoreToolbarArrangement() {
  // Visible bands in their screen order; a band whose top edge differs from the
  // previous one's starts a row. Hidden bands keep what they had.
  std::vector<ToolbarBand> visible, hidden;
  for (const ToolbarBand& band : tlbars_.topBands) {
    QToolBar* bar = bars_[band.index];
    ToolbarBand b = band;
    // A band with no bar keeps its stored visibility and goes into the hidden list.
    b.visible = bar ? !bar->isHidden() : band.visible;
    (bar && b.visible ? visible : hidden).push_back(b);
  }
  // Sort by top edge, then left edge. Bars at (0,0), (120,0) and (0,30) keep that order; the
  // second gets newRow false, the third true.
  std::sort(visible.begin(), visible.end(), [this](const ToolbarBand& a, const ToolbarBand& b) {
    const QPoint pa = bars_[a.index]->pos(), pb = bars_[b.index]->pos();
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  // The first visible band's newRow is left as it was.
  for (size_t i = 1; i < visible.size(); ++i)
    visible[i].newRow = bars_[visible[i].index]->pos().y() != bars_[visible[i - 1].index]->pos().y();
  tlbars_.topBands = visible;
  tlbars_.topBands.insert(tlbars_.topBands.end(), hidden.begin(), hidden.end());
  if (bars_[kStatusBar]) tlbars_.statusVisible = !bars_[kStatusBar]->isHidden();
  const QString text = WriteTlbars(tlbars_);
  // The same text as last written or read means nothing to write.
  if (text == tlbarsWritten_) return;
  tlbarsWritten_ = text;
  WriteSetupValue(process_.settings, QStringLiteral("Tlbars"), text);
}

void Form1::RefreshToolbarMenu() {
  for (int i = 0; i < 4; ++i) {
    QAction* item = menuItem(QStringLiteral("mnu_Tlbs(%1)").arg(i));
    if (!item) continue;
    // Items of bars that do not apply to the current kind are disabled; an item is checked only
    // when its bar exists and is not hidden.
    item->setEnabled(ToolbarApplies(i, kind_));
    item->setCheckable(true);
    item->setChecked(bars_[i] && !bars_[i]->isHidden());
  }
  if (QWidget* findButton = findChild<QWidget*>(QStringLiteral("tb_SearchBar")))
    static_cast<QToolButton*>(findButton)->setChecked(bars_[kSearchBar] && !bars_[kSearchBar]->isHidden());
}

void Form1::ToggleToolbar(int index) {
  // Indexes outside 0 to 3 and bars not meant for the current kind are ignored.
  if (index < 0 || index > 3 || !ToolbarApplies(index, kind_)) return;
  QToolBar* bar = bars_[index];
  // No bar for this index: only the menu's checks are brought back in line.
  if (!bar) {
    RefreshToolbarMenu();
    return;
  }
  if (index == kSearchBar) {
    // The search bar goes through ShowSearchBar, which also fills its fields the first time.
    ShowSearchBar(bar->isHidden());
    return;
  }
  // Updates stay off while the bar changes, so the relayout is drawn once.
  setUpdatesEnabled(false);
  bar->setVisible(bar->isHidden());
  for (ToolbarBand& band : tlbars_.topBands)
    if (band.index == index) band.visible = !bar->isHidden();
  StoreToolbarArrangement();
  // A status bar shown again gets the document's state text.
  if (index == kStatusBar) SetLCaption(QString());
  setUpdatesEnabled(true);
  RefreshToolbarMenu();
}

void Form1::ApplyDocKind(DocKind kind) {
  const bool web = kind != DocKind::Text;
  // Only a switch between text and a web kind rebuilds; page to picture or back only records the
  // kind.
  if (kindApplied_ && web == (kind_ != DocKind::Text)) {
    kind_ = kind;  // page <-> picture: nothing is rebuilt
  } else {
    ApplyWebMenuState(web);
    setUpdatesEnabled(false);
    // The first call has nothing to tear down.
    if (kindApplied_) TearDownToolbars();
    // Set before BuildToolbars, because ReadTlbars and BuildStatusBar both read kind_.
    kind_ = kind;
    BuildToolbars();
    views_->setCurrentWidget(web ? webPage_ : textPage_);
    setUpdatesEnabled(true);
    kindApplied_ = true;
  }
  const bool picture = kind_ == DocKind::Picture;
  // The picture items and buttons are visible only for a picture, whether or not the toolbars were
  // rebuilt.
  if (QAction* pictures = menuItem(QStringLiteral("mnu_SetupIEPicters"))) pictures->setVisible(picture);
  for (const char* name : {"tba_mnu_SetupIEPictersWidth", "tba_mnu_SetupIEPictersHeight"})
    if (QAction* a = findChild<QAction*>(QString::fromLatin1(name))) a->setVisible(picture);
  RefreshToolbarMenu();
}

QMenu* Form1::createPopupMenu() {
  // The caller deletes the menu it gets; the items stay with the "Вид" menu.
  auto* popup = new QMenu(this);
  // Holds the four mnu_Tlbs items, so a right click on the toolbar area toggles bars like the menu
  // does.
  for (int i = 0; i < 4; ++i)
    if (QAction* item = menuItem(QStringLiteral("mnu_Tlbs(%1)").arg(i))) popup->addAction(item);
  return popup;
}

void Form1::ShowProgress(qint64 amount, qint64 total, const QString& text) {
  // Nothing is shown while the status bar is missing or hidden.
  if (!bars_[kStatusBar] || bars_[kStatusBar]->isHidden() || !progress_) return;
  statusText_->setText(text);
  // A negative amount clears the bar for a new progress.
  if (amount < 0) {
    progress_->reset();
  } else {
    // QProgressBar counts in int: scale large totals down.
    int shift = 0;
    while ((total >> shift) > std::numeric_limits<int>::max() / 2) ++shift;
    progress_->setMaximum(int(std::max<qint64>(total >> shift, 1)));
    // The amount is capped at the total before scaling.
    progress_->setValue(int(std::min(amount, total) >> shift));
  }
  if (QAction* a = findChild<QAction*>(QStringLiteral("tba_StatusProgress"))) a->setVisible(true);
  if (!progressRedraw_->isActive()) progressRedraw_->start();
}

void Form1::ClearProgress() {
  if (!progress_) return;
  if (QAction* a = findChild<QAction*>(QStringLiteral("tba_StatusProgress"))) a->setVisible(false);
  // Leaves an empty text; the document's state text does not return by itself.
  statusText_->clear();
}

QString Form1::statusCaption() const { return statusText_ ? statusText_->text() : QString(); }

void Form1::SetLCaption(const QString& text, int icon) {
  if (!statusText_) return;
  // An empty text shows the document's state instead.
  statusText_->setText(text.isEmpty() ? document::DocumentStateText(doc_) : text);
  if (icon == -1) {
    // The view or edit flag counts depending on the mode. View mode, webView set and picture set
    // gives icon 2.
    const bool web = doc_.editMode ? doc_.webEdit : doc_.webView;
    icon = !web ? 0 : (doc_.picture ? 2 : 1);
  }
  static const char* const names[] = {"text-x-generic", "text-html", "image-x-generic"};
  static const char* const glyphs[] = {"T", "W", "P"};
  // Any other icon number leaves the current pixmap.
  if (icon >= 0 && icon < 3)
    statusIcon_->setPixmap(ToolIcon(QString::fromLatin1(names[icon]), QString::fromLatin1(glyphs[icon])).pixmap(16, 16));
}

void Form1::SetFocusCur() {
  if (iFocusCur_ == 0) {
    TextCmd_->SetFocus();
    return;
  }
  // Field 1 while the bar's mode() is non-zero, otherwise field 0; a hidden field does not get the
  // focus.
  QComboBox* field = searchBar_->field(searchBar_->mode() != 0 ? 1 : 0);
  if (field->isVisible()) field->setFocus();
}

void Form1::SetFocusCurAll() {
  // A page shown by the web view will take the focus itself; nothing to do here yet.
  if (kind_ != DocKind::Text) return;
  // A box closed while the editor was the current pane: back to the editor, also when
  // the focus has landed in the search bar meanwhile.
  if (searchBar_->isVisible() && iFocusCur_ == 0) {
    SetFocusCur();
    // Lets the focus events of SetFocusCur run first, since their handlers change iFocusCur_, and
    // then sets it back to the document.
    QCoreApplication::processEvents();
    iFocusCur_ = 0;
  }
}

void Form1::RefreshUndoStates(bool canUndo, bool canRedo) {
  // Set only when the state differs.
  if (QAction* a = menuItem(QStringLiteral("mnu_Undo")); a && a->isEnabled() != canUndo) a->setEnabled(canUndo);
  if (QAction* a = menuItem(QStringLiteral("mnu_Redo")); a && a->isEnabled() != canRedo) a->setEnabled(canRedo);
}

void Form1::RefreshEditStates(bool canCopy, bool canPaste, bool readOnly) {
  if (QAction* a = menuItem(QStringLiteral("mnu_copy"))) a->setEnabled(canCopy);
  // Cut needs a selection and a writable text; Copy needs only the selection.
  if (QAction* a = menuItem(QStringLiteral("mnu_Cut"))) a->setEnabled(canCopy && !readOnly);
  if (QAction* a = menuItem(QStringLiteral("mnu_Paste"))) a->setEnabled(canPaste);
}

void Form1::RefreshSaveState(bool modified) {
  if (QAction* a = menuItem(QStringLiteral("mnu_Save"))) a->setEnabled(modified);
}

void Form1::ApplyWebMenuState(bool web) {
  const auto enable = [this](const char* name, bool on) {
    if (QAction* a = menuItem(QString::fromLatin1(name))) a->setEnabled(on);
  };
  // Print preview only for web documents; the text-only commands are disabled for them.
  enable("mnu_printPreview", web);
  enable("mnu_printSetup", !web);
  enable("mnu_Work", !web);
  enable("mnu_WrapText", !web);
  enable("mnu_Code", !web);
  enable("mnu_Fnt", !web);
  enable("mnu_ToolBarSetup", !web);
}

}  // namespace tvx::shell

namespace tvx::shell {

void Form1::SelectAllCommand() {
  // While the search bar is the logical pane, the command only returns focus to its field and
  // selects nothing.
  if (iFocusCur_ != 0) {
    SetFocusCur();
    return;
  }
  // Anchor at the end, caret at the start: the view keeps showing the beginning.
  const int length = TextCmd_->TextLength(true);
  // Anchor at the end, caret at 0, so the view stays at the beginning.
  TextCmd_->SetSelection(length, 0);
}

void Form1::ApplyWrapSetting() {
  // Mode 1 is always off, 2 always on; any other value goes by the extension list. With "txt;LOG"
  // and extension "log" wrapping is on, since the match ignores case.
  switch (setup_.wrapTextMode) {
    case 1: wrapping_ = false; break;
    case 2: wrapping_ = true; break;
    default: wrapping_ = ListContains(setup_.wrapMode, doc_.extension); break;
  }
  if (QAction* item = menuItem(QStringLiteral("mnu_WrapText"))) {
    item->setCheckable(true);
    item->setChecked(wrapping_);
  }
  TextCmd_->SetViewMode(wrapping_ ? 1 : 0);
}

void Form1::WrapTextCommand() {
  wrapping_ = !wrapping_;
  if (QAction* item = menuItem(QStringLiteral("mnu_WrapText"))) {
    item->setCheckable(true);
    item->setChecked(wrapping_);
  }
  TextCmd_->SetViewMode(wrapping_ ? 1 : 0);

  // In a fixed mode, toggling flips between 1 and 2 and the mode is written every time.
  if (setup_.wrapTextMode != 0) {
    setup_.wrapTextMode = wrapping_ ? 2 : 1;
    WriteSetupValue(process_.settings, QStringLiteral("WrapTextMode"), QString::number(setup_.wrapTextMode));
    return;
  }
  // Wrapping by file type: the extension joins or leaves "WrapMode".
  QStringList items = setup_.wrapMode.isEmpty() ? QStringList() : setup_.wrapMode.split(u';');
  if (wrapping_) {
    if (!ListContains(setup_.wrapMode, doc_.extension)) items.append(doc_.extension);
  } else {
    // Turning off removes every match that differs only in case. With "txt" and extension "md",
    // turning on gives "txt;md".
    items.removeIf([this](const QString& item) { return item.compare(doc_.extension, Qt::CaseInsensitive) == 0; });
  }
  setup_.wrapMode = items.join(u';');
  // Written only when the list differs from what was read.
  if (setup_.wrapMode != wrapModeRead_)
    WriteSetupValue(process_.settings, QStringLiteral("WrapMode"), setup_.wrapMode);
}

}  // namespace tvx::shell
