/*
 * Builds the find/replace toolbar and its floating options panel, and turns user input on them
 * into signals; the searching itself is left to whoever listens. Key, focus and drag events on the
 * two fields and the nine option boxes all pass through eventFilter, which decides what each one
 * means. mode_ and lastField_ record where the keyboard was. completing_ and suppressCompletion_
 * keep programmatic edits and deletions from setting off history completion, and a short
 * single-shot timer shows or hides the panel as the pointer moves over the Options button.
 */
#include "search/SearchBar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCursor>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/EditorKeys.h"
#include "messages/Catalogs.h"
#include "platform/Icons.h"

namespace tvx::search {
namespace {

// The boxes as the panel lists them; lines set the mode box apart and group the three
// that change what counts as a match.
struct PanelBox {
  int index;
  const char16_t* caption;
  int tooltipEntry;  // catalog 3
};
// This order is the panel's top-to-bottom order; buildPanel puts a line after Замена and another
// before Регистр. options_ is filled only from this table, so each of the nine option numbers must
// appear here exactly once.
constexpr PanelBox kPanel[] = {
    {kOptReplace, u" Замена", 12},   {kOptFromStart, u" С начала", 8}, {kOptAll, u" Все", 9},
    {kOptTrace, u" След", 10},       {kOptList, u" Список", 11},       {kOptFragment, u" Фрагмент", 7},
    {kOptMatchCase, u" Регистр", 4}, {kOptWholeWord, u" Слово", 5},    {kOptConsecutive, u" Подряд", 6},
};

}  // namespace

SearchBar::SearchBar(QWidget* window) : QToolBar(QStringLiteral("Поиск - замена"), window) {
  setObjectName(QStringLiteral("ToolbarFind"));
  setIconSize(QSize(16, 16));
  // Index 0 is the search field and 1 the replacement field; the lambda captures the index, so
  // signals and completion know which field changed.
  for (int i = 0; i < 2; ++i) {
    auto* f = new QComboBox(this);
    f->setObjectName(QStringLiteral("FindString(%1)").arg(i));
    f->setEditable(true);
    f->setInsertPolicy(QComboBox::NoInsert);
    f->setCompleter(nullptr);  // our own completion prefers older history entries
    f->setMinimumWidth(150);
    f->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString tag = messages::CatalogEntry(3, i == 0 ? 13 : 14);
    f->setToolTip(tag);
    f->setAccessibleName(tag);
    f->lineEdit()->setAcceptDrops(false);  // drops replace the whole text: handled below
    f->setAcceptDrops(true);
    // The filter is on both the combo box and its line edit, so eventFilter sees key, focus and
    // drag events whichever of the two receives them.
    f->installEventFilter(this);
    f->lineEdit()->installEventFilter(this);
    connect(f, &QComboBox::editTextChanged, this, [this, i] {
      // Text set through setSearchText, setReplaceText or autoComplete arrives with completing_
      // set and is ignored entirely.
      if (completing_) return;
      Q_EMIT fieldEdited(i);
      // After a Delete or Backspace press the change is not completed again at once; the flag is
      // cleared after every user change.
      if (!suppressCompletion_) autoComplete(i);
      suppressCompletion_ = false;
    });
    fields_[i] = f;
  }
  const auto button = [this](const QString& tip, const QString& icon, const QString& glyph) {
    auto* b = new QToolButton(this);
    b->setToolTip(tip);
    b->setIcon(platform::ToolIcon(icon, glyph));
    b->setAutoRaise(true);
    return b;
  };
  findButton_ = button(messages::CatalogEntry(3, 0), QStringLiteral("edit-find"), QStringLiteral("F"));
  findButton_->setObjectName(QStringLiteral("FindButton"));
  replaceButton_ = button(messages::CatalogEntry(3, 1), QStringLiteral("edit-find-replace"), QStringLiteral("R"));
  replaceButton_->setObjectName(QStringLiteral("ReplaceButton"));
  optionsButton_ = button(messages::CatalogEntry(3, 2), QStringLiteral("preferences-system"), QStringLiteral("…"));
  optionsButton_->setObjectName(QStringLiteral("OptionsButton"));
  optionsButton_->setCheckable(true);
  optionsButton_->installEventFilter(this);
  connect(findButton_, &QToolButton::clicked, this,
          [this] { Q_EMIT runRequested(false, QGuiApplication::queryKeyboardModifiers(), true); });
  connect(replaceButton_, &QToolButton::clicked, this,
          [this] { Q_EMIT runRequested(true, QGuiApplication::queryKeyboardModifiers(), true); });
  // Checking Options pins the panel open; unchecking it calls hidePanel, which still keeps the
  // panel while an option box has focus.
  connect(optionsButton_, &QToolButton::toggled, this, [this](bool on) {
    if (on) showPanel();
    else hidePanel();
  });

  addWidget(fields_[0]);
  addWidget(findButton_);
  replaceButtonAction_ = addWidget(replaceButton_);
  replaceFieldAction_ = addWidget(fields_[1]);
  addWidget(optionsButton_);
  replaceButtonAction_->setVisible(false);
  replaceFieldAction_->setVisible(false);

  hoverTimer_ = new QTimer(this);
  hoverTimer_->setSingleShot(true);
  // The 180 ms delay lets the pointer cross from the button into the panel before hoverCheck
  // decides.
  hoverTimer_->setInterval(180);
  connect(hoverTimer_, &QTimer::timeout, this, &SearchBar::hoverCheck);
  buildPanel();
}

void SearchBar::buildPanel() {
  // The panel is a child of the window, not of the toolbar, so it can float over the editor where
  // showPanel places it.
  panel_ = new QFrame(parentWidget());
  panel_->setObjectName(QStringLiteral("ToolbarFOpt"));
  panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel_->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(panel_);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(2);
  for (const PanelBox& box : kPanel) {
    if (box.index == kOptMatchCase) {
      auto* line = new QFrame(panel_);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      layout->addWidget(line);
    }
    auto* c = new QCheckBox(QString::fromUtf16(box.caption), panel_);
    c->setObjectName(QStringLiteral("CheckOpt(%1)").arg(box.index));
    c->setToolTip(messages::CatalogEntry(3, box.tooltipEntry));
    if (box.index == kOptReplace) c->setStyleSheet(QStringLiteral("color: red"));
    if (box.index == kOptFromStart) c->setStyleSheet(QStringLiteral("color: palette(highlight)"));
    c->installEventFilter(this);
    const int index = box.index;
    // clicked fires only on user action, not on setChecked, so setOption changes a box without
    // emitting optionClicked.
    connect(c, &QCheckBox::clicked, this, [this, index] { Q_EMIT optionClicked(index); });
    layout->addWidget(c);
    // Stored by option number rather than by table order, so CheckOpt(i) and options_[i] always
    // name the same option.
    options_[box.index] = c;
    if (box.index == kOptReplace) {
      auto* line = new QFrame(panel_);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      layout->addWidget(line);
    }
  }
  panel_->installEventFilter(this);
  panel_->adjustSize();
  panel_->hide();
}

QString SearchBar::searchText() const { return fields_[0]->currentText(); }
QString SearchBar::replaceText() const { return fields_[1]->currentText(); }

void SearchBar::setSearchText(const QString& text) {
  // With completing_ set, the editTextChanged handler returns early, so this text neither emits
  // fieldEdited nor autocompletes.
  completing_ = true;
  fields_[0]->setEditText(text);
  completing_ = false;
}

void SearchBar::setReplaceText(const QString& text) {
  completing_ = true;
  fields_[1]->setEditText(text);
  completing_ = false;
}

OptionValues SearchBar::optionValues() const {
  OptionValues v{};
  for (int i = 0; i < 9; ++i) v[size_t(i)] = options_[i]->isChecked();
  return v;
}

void SearchBar::setOption(int index, bool on) { options_[index]->setChecked(on); }

void SearchBar::setReplaceMode(bool on) {
  replaceMode_ = on;
  // mode_ starts from the mode set here; focus later overwrites it with the field index, or with 2
  // when an option box gets focus.
  mode_ = on ? 1 : 0;
  replaceButtonAction_->setVisible(on);
  replaceFieldAction_->setVisible(on);
}

bool SearchBar::panelPinned() const { return optionsButton_->isChecked(); }

void SearchBar::showPanel() {
  QWidget* window = parentWidget();
  panel_->adjustSize();
  // Over the editor's top right corner, clear of the scroll bar.
  const QPoint below = mapTo(window, QPoint(0, height()));
  // Example: a window 900 pixels wide and a panel 130 pixels wide put the panel's left edge at 900
  // − 130 − 16 = 754, and its top at the toolbar's bottom edge mapped into window coordinates.
  panel_->move(window->width() - panel_->width() - 16, below.y());
  panel_->raise();
  panel_->show();
}

void SearchBar::hidePanel() {
  // Returns while any option box has focus, so keyboard work inside the panel does not close it.
  if (!panel_->isVisible() || panelPinned()) return;
  for (QCheckBox* c : options_)
    if (c->hasFocus()) return;
  panel_->hide();
}

void SearchBar::hoverCheck() {
  // The pointer on the button shows a hidden panel; the pointer on neither the button nor the
  // panel hides a visible one, subject to hidePanel's rules; anywhere else nothing changes.
  const QPoint cursor = QCursor::pos();
  const bool onButton = optionsButton_->rect().contains(optionsButton_->mapFromGlobal(cursor));
  const bool onPanel = panel_->isVisible() && panel_->rect().contains(panel_->mapFromGlobal(cursor));
  if (!panel_->isVisible() && onButton) showPanel();
  else if (panel_->isVisible() && !onButton && !onPanel) hidePanel();
}

// A find run touches only the search history; a text is appended only when HistoryNeedsText asks
// for it.
void SearchBar::AddToHistory(bool replaceRun) {
  const QString search = searchText();
  bool searchAdded = false;
  QStringList searchHistory;
  for (int i = 0; i < fields_[0]->count(); ++i) searchHistory << fields_[0]->itemText(i);
  if (HistoryNeedsText(searchHistory, search)) {
    fields_[0]->addItem(search);
    searchAdded = true;
  }
  if (!replaceRun) return;
  const QString replace = replaceText();
  QStringList replaceHistory;
  for (int i = 0; i < fields_[1]->count(); ++i) replaceHistory << fields_[1]->itemText(i);
  // A new search entry always brings a replacement entry with it, even if that replacement is
  // already listed.
  if (searchAdded || HistoryNeedsText(replaceHistory, replace)) fields_[1]->addItem(replace);
  // The texts are set again through the guarded setters, so the fields show what was run without
  // raising fieldEdited.
  setSearchText(search);
  setReplaceText(replace);
}

void SearchBar::autoComplete(int index) {
  QComboBox* f = fields_[index];
  const QString typed = f->currentText();
  QStringList history;
  for (int i = 0; i < f->count(); ++i) history << f->itemText(i);
  const QString completion = CompleteFromHistory(history, typed);
  // No match, or a match no longer than the typed text, leaves the field alone.
  if (completion.isEmpty() || completion.size() <= typed.size()) return;
  completing_ = true;
  // The user's typed characters are kept as typed, and only the rest of the match is appended.
  f->setEditText(typed + completion.mid(typed.size()));
  // A negative length selects backwards: "abc" completed to "abcdef" gives setSelection(6, -3),
  // which selects "def" with the cursor after "abc", so the next keystroke overwrites the
  // suggestion.
  f->lineEdit()->setSelection(int(completion.size()), -int(completion.size() - typed.size()));
  completing_ = false;
}

bool SearchBar::IsWindowKey(QObject* watched, const QKeyEvent* key) {
  bool ours = false;
  for (int i = 0; i < 9; ++i) ours = ours || watched == options_[i];
  for (int i = 0; i < 2; ++i) ours = ours || watched == fields_[i] || watched == fields_[i]->lineEdit();
  // Only events on the nine boxes, the two fields or their line edits count, and only with Ctrl as
  // the sole modifier.
  if (!ours || document::ModifierStateOf(key->modifiers()) != document::kCtrlBit) return false;
  const int vk = document::VirtualKeyCode(*key);
  if (vk != document::kVkTab && vk != 'Q') return false;
  // Held down, Tab steps on through the windows; Q would close them all again.
  if (!key->isAutoRepeat() || vk == document::kVkTab)
    Q_EMIT commandKey(vk == 'Q' ? QStringLiteral("mnu_WinCloseAll") : QStringLiteral("NextWindow"));
  return true;
}

// Checks run in this order: Options button, panel, window keys, option boxes, fields. Returning
// true swallows the event; otherwise the toolbar's default filter runs.
bool SearchBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == optionsButton_) {
    // Entering and leaving both restart the timer, so only where the pointer is once the delay
    // ends matters.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) hoverTimer_->start();
    return QToolBar::eventFilter(watched, event);
  }
  if (watched == panel_) {
    if (event->type() == QEvent::Leave && !panelPinned()) hoverTimer_->start();
    return QToolBar::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress && IsWindowKey(watched, static_cast<QKeyEvent*>(event))) return true;
  for (int i = 0; i < 9; ++i) {
    if (watched != options_[i]) continue;
    if (event->type() == QEvent::FocusIn) mode_ = 2;
    // Escape on an option box is swallowed and reported only as optionEscapePressed; other keys
    // reach the box as usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      Q_EMIT optionEscapePressed();
      return true;
    }
    return QToolBar::eventFilter(watched, event);
  }
  for (int i = 0; i < 2; ++i) {
    if (watched != fields_[i] && watched != fields_[i]->lineEdit()) continue;
    switch (event->type()) {
      case QEvent::FocusIn:
        mode_ = i;
        lastField_ = i;
        Q_EMIT fieldFocused(i);
        break;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
          // Enter in the replacement field asks for a replace run, and in the search field for a
          // find.
          Q_EMIT runRequested(i == 1, key->modifiers(), false);
          return true;
        }
        if (key->key() == Qt::Key_Escape) {
          Q_EMIT closeRequested();
          return true;
        }
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) Q_EMIT saveRequested();
        if (key->key() == Qt::Key_Space &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
          Q_EMIT listRequested(key->modifiers());
          return true;
        }
        // Recomputed on every key press, so only a deletion made just before the text change
        // suppresses completion.
        suppressCompletion_ = key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace;
        // Up or Down with the list closed opens it rather than stepping through the items; once
        // the list is open, the keys go to the list.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && !fields_[i]->view()->isVisible()) {
          fields_[i]->showPopup();
          return true;
        }
        break;
      }
      case QEvent::DragEnter: {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (drag->mimeData()->hasText()) drag->acceptProposedAction();
        // Always swallowed, which keeps the line edit's own drop handling out.
        return true;
      }
      case QEvent::Drop: {
        // A dropped text becomes the field's whole text.
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasText()) {
          fields_[i]->setEditText(drop->mimeData()->text());
          drop->acceptProposedAction();
        }
        return true;
      }
      default: break;
    }
  }
  return QToolBar::eventFilter(watched, event);
}

}  // namespace tvx::search
