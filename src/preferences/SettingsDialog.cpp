/*
 * Builds the five-tab settings window from a SettingsValues and reads it back through values().
 * All lasting effects go through SettingsDialogHooks: Apply hands the values to hooks.apply, and
 * it hands the association list to hooks.applyAssociations only when that list changed. shown_ is
 * the baseline that values() starts from, and Apply moves it forward. The association tab keeps
 * types_, snapshot_ and the filling_ guard in step, so the dialog's own refills do not count as
 * user changes. Tabs are numbered 1 to 5 outside the class.
 */
#include "preferences/SettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "messages/Catalogs.h"

namespace tvx::preferences {
namespace {

using messages::CatalogEntry;

// Creates a named check box in the given state and adds it to the page's layout.
QCheckBox* check(QWidget* page, QLayout* layout, const QString& caption, bool on, const char* name) {
  auto* box = new QCheckBox(caption, page);
  box->setObjectName(QLatin1String(name));
  box->setChecked(on);
  layout->addWidget(box);
  return box;
}

// The label becomes the edit's buddy, so a mnemonic in the caption moves the focus to the edit.
QLineEdit* field(QWidget* page, QLayout* layout, const QString& caption, const QString& text, const char* name) {
  auto* label = new QLabel(caption, page);
  auto* edit = new QLineEdit(text, page);
  edit->setObjectName(QLatin1String(name));
  label->setBuddy(edit);
  layout->addWidget(label);
  layout->addWidget(edit);
  return edit;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // With autoDefault off, a button that has the focus does not take Enter; only the Ok button,
  // made default below, responds to it.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

SettingsDialog::SettingsDialog(QWidget* parent, const SettingsValues& values, SettingsDialogHooks hooks, int tab,
                               const QString& extension, const QString& settingsFileCaption)
    : QDialog(parent), hooks_(std::move(hooks)), shown_(values) {
  setObjectName(QStringLiteral("SettingsDialog"));
  setWindowTitle(CatalogEntry(19, 0) + QStringLiteral("Tavrinox"));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("tabs"));
  // The order in which tabs are added defines the numbers 1 to 5 used by showTab, currentTab and
  // hooks.tabShown.
  tabs_->addTab(buildMainTab(values), CatalogEntry(19, 11));
  tabs_->addTab(buildEncodingTab(values), CatalogEntry(19, 12));
  tabs_->addTab(buildWebTab(values), CatalogEntry(19, 13));
  tabs_->addTab(buildAssociationTab(extension), CatalogEntry(19, 14));
  tabs_->addTab(buildOtherTab(values, settingsFileCaption), CatalogEntry(19, 15));

  auto* ok = button(this, CatalogEntry(19, 4), "okButton");
  auto* cancel = button(this, CatalogEntry(19, 5), "cancelButton");
  auto* apply = button(this, CatalogEntry(19, 6), "applyButton");
  ok->setDefault(true);
  // Ok applies and then closes; Отмена closes without applying; Применить applies and keeps the
  // window open.
  connect(ok, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {ok, cancel, apply}) {
    b->setMinimumWidth(81);  // 1212 twips
    buttons->addWidget(b);
  }
  buttons->setSpacing(8);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // The first control of the page takes the keyboard, as after a click on the tab.
    if (QWidget* page = tabs_->widget(index)) {
      // The code walks the focus chain from the page to its first control that accepts Tab focus,
      // and stops if the walk comes back to the page.
      QWidget* first = page->nextInFocusChain();
      while (first && first != page && !(first->focusPolicy() & Qt::TabFocus)) first = first->nextInFocusChain();
      // isAncestorOf keeps the focus from jumping to a widget outside the page when the page has
      // no focusable control.
      if (first && page->isAncestorOf(first)) first->setFocus(Qt::TabFocusReason);
    }
    if (hooks_.tabShown) hooks_.tabShown(index + 1);
  });
  // This runs after the currentChanged connection is made, so the opening tab also moves the focus
  // and is reported through tabShown.
  showTab(tab);
}

QWidget* SettingsDialog::buildMainTab(const SettingsValues& v) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("mainTab"));
  auto* l = new QVBoxLayout(page);
  l->addWidget(new QLabel(CatalogEntry(19, 1), page));
  loadWeb_ = check(page, l, CatalogEntry(19, 2), v.isLoadWeb, "IsLoadWeb");
  loadEdit_ = check(page, l, CatalogEntry(19, 3), v.isLoadEdit, "IsLoadEdit");
  alwaysSave_ = check(page, l, CatalogEntry(19, 21), v.isAlwaysSave, "IsAlwaysSave");
  saveBak_ = check(page, l, CatalogEntry(19, 22), v.isSaveBak, "IsSaveBak");
  wrap_ = check(page, l, CatalogEntry(19, 23), v.wrap, "WrapTextMode");
  notLinks_ = check(page, l, CatalogEntry(20, 6), v.notHLinks, "NotHLinks");
  l->addWidget(new QLabel(CatalogEntry(20, 4), page));
  loadAll_ = check(page, l, CatalogEntry(19, 7), v.loadTextAll, "LoadTextAll");
  lastPos_ = check(page, l, CatalogEntry(19, 8), v.lastPosition, "OpenLastPos1");
  noLastSel_ = check(page, l, CatalogEntry(19, 9), v.noLastSelection, "OpenLastPos2");
  // The "no last selection" box is enabled only while "last position" is checked, both now and
  // whenever it is toggled.
  noLastSel_->setEnabled(v.lastPosition);
  connect(lastPos_, &QCheckBox::toggled, noLastSel_, &QWidget::setEnabled);
  l->addStretch();
  return page;
}

QWidget* SettingsDialog::buildEncodingTab(const SettingsValues& v) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("encodingTab"));
  auto* l = new QVBoxLayout(page);
  scanCode_ = check(page, l, CatalogEntry(19, 10), v.scanCode, "ScanCode");
  scanDos_ = check(page, l, CatalogEntry(20, 3), v.scanDOSt, "ScanDOSt");
  // The DOS scan box follows the code scan box in the same way.
  scanDos_->setEnabled(v.scanCode);
  connect(scanCode_, &QCheckBox::toggled, scanDos_, &QWidget::setEnabled);
  l->addWidget(new QLabel(CatalogEntry(20, 5), page));
  languages_ = new QListWidget(page);
  languages_->setObjectName(QStringLiteral("Locales"));
  // The items come sorted by name; each keeps its place in shown_.languages.
  for (size_t i = 0; i < v.languages.size(); ++i) {
    auto* item = new QListWidgetItem(v.languages[i].name, languages_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(v.languages[i].checked ? Qt::Checked : Qt::Unchecked);
    // The locale id is stored in UserRole so values() can rebuild the language list from the
    // widget.
    item->setData(Qt::UserRole, v.languages[i].lcid);
  }
  // Any item change, including a check toggle, sets the flag. It stays set even if the user
  // toggles the box back, until Apply clears it.
  connect(languages_, &QListWidget::itemChanged, this, [this] { languagesChanged_ = true; });
  l->addWidget(languages_);
  return page;
}

QWidget* SettingsDialog::buildWebTab(const SettingsValues& v) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("webTab"));
  auto* l = new QVBoxLayout(page);
  l->addWidget(new QLabel(CatalogEntry(19, 16), page));
  ieList_ = field(page, l, CatalogEntry(19, 17), v.ieList, "IEList");
  ieEdit_ = field(page, l, CatalogEntry(19, 18), v.ieEdit, "IEEdit");
  l->addWidget(new QLabel(CatalogEntry(19, 19), page));
  iePicters_ = field(page, l, CatalogEntry(19, 20), v.iePicters, "IEPicters");
  l->addStretch();
  return page;
}

QWidget* SettingsDialog::buildAssociationTab(const QString& extension) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("associationTab"));
  auto* grid = new QGridLayout(page);
  extension_ = new QLineEdit(extension, page);
  extension_->setObjectName(QStringLiteral("extension"));
  showAll_ = new QCheckBox(CatalogEntry(20, 9), page);
  showAll_->setObjectName(QStringLiteral("showAllTypes"));
  // The RightToLeft direction puts the caption to the left of the box.
  showAll_->setLayoutDirection(Qt::RightToLeft);  // the caption stands before the box
  types_ = new QListWidget(page);
  types_->setObjectName(QStringLiteral("types"));
  action_ = button(page, CatalogEntry(20, 10), "associationAction");
  association_ = new QLineEdit(page);
  association_->setObjectName(QStringLiteral("association"));
  association_->setReadOnly(true);
  auto* extLabel = new QLabel(CatalogEntry(20, 8), page);
  extLabel->setBuddy(extension_);
  grid->addWidget(extLabel, 0, 0);
  grid->addWidget(extension_, 1, 0);
  grid->addWidget(showAll_, 0, 1);
  grid->addWidget(types_, 2, 0, 1, 2);
  grid->addWidget(action_, 1, 1);
  grid->addWidget(new QLabel(CatalogEntry(20, 12), page), 3, 0, 1, 2);
  grid->addWidget(association_, 4, 0, 1, 2);

  // Toggling Show all refills the list, then matches the typed extension by prefix (exactOnly
  // false) so that the nearest type becomes current.
  connect(showAll_, &QCheckBox::toggled, this, [this] {
    associationsChanged_ = true;
    FillTypes();
    ExtensionEdited(extension_->text(), false);
  });
  connect(extension_, &QLineEdit::textEdited, this, [this](const QString& t) { ExtensionEdited(t); });
  // The event filter catches Enter in this box; see eventFilter.
  extension_->installEventFilter(this);
  // The action button is usable only while the extension box has text.
  connect(extension_, &QLineEdit::textChanged, this, [this](const QString& t) { action_->setEnabled(!t.isEmpty()); });
  connect(action_, &QPushButton::clicked, this, [this] { ActionClicked(); });
  connect(types_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { TypeClicked(item); });
  // Changes made while filling_ is set come from the dialog itself, so they mark nothing.
  connect(types_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (filling_) return;
    associationsChanged_ = true;
    if (item == types_->currentItem()) ShowAssociationState();
  });
  FillTypes();
  // On opening, the document's extension is selected only when the list holds it exactly.
  ExtensionEdited(extension_->text());
  return page;
}

QWidget* SettingsDialog::buildOtherTab(const SettingsValues& v, const QString& settingsFileCaption) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("otherTab"));
  auto* l = new QVBoxLayout(page);
  l->addWidget(new QLabel(CatalogEntry(19, 26), page));
  const char* const names[] = {"fileManagerViewer", "fileManagerEditor", "fileManagerRestore"};
  // Three buttons, 0 to 2, take captions from catalogue entries 27 to 29; which and caption are
  // captured by value for the hook.
  for (int which = 0; which < 3; ++which) {
    const QString caption = CatalogEntry(19, 27 + which);
    auto* b = button(page, caption, names[which]);
    connect(b, &QPushButton::clicked, this, [this, which, caption] {
      if (hooks_.fileManager) hooks_.fileManager(which, caption);
    });
    l->addWidget(b);
  }
  auto* row = new QHBoxLayout;
  auto* label = new QLabel(CatalogEntry(19, 24), page);
  // The line limit is kept as text, exactly as typed; values() hands it back unchanged.
  maxLineAudit_ = new QLineEdit(v.maxLineAudit, page);
  maxLineAudit_->setObjectName(QStringLiteral("MaxLineAudit"));
  maxLineAudit_->setFixedWidth(43);  // 640 twips
  label->setBuddy(maxLineAudit_);
  row->addWidget(label);
  row->addWidget(maxLineAudit_);
  row->addStretch();
  l->addLayout(row);
  l->addWidget(new QLabel(CatalogEntry(19, 25), page));
  auto* fileLabel = new QLabel(settingsFileCaption, page);
  fileLabel->setObjectName(QStringLiteral("settingsFile"));
  l->addWidget(fileLabel);
  auto* langLabel = new QLabel(CatalogEntry(20, 7), page);
  auto* language = new QComboBox(page);
  language->setObjectName(QStringLiteral("interfaceLanguage"));
  // The interface language box offers a single entry.
  language->addItem(QStringLiteral("Русский"));
  langLabel->setBuddy(language);
  l->addWidget(langLabel);
  l->addWidget(language);
  l->addStretch();
  return page;
}

// The result starts from shown_, then overwrites each field that a control edits. Languages are
// rebuilt in list order, each with its id from UserRole.
SettingsValues SettingsDialog::values() const {
  SettingsValues v = shown_;
  v.isLoadWeb = loadWeb_->isChecked();
  v.isLoadEdit = loadEdit_->isChecked();
  v.isAlwaysSave = alwaysSave_->isChecked();
  v.isSaveBak = saveBak_->isChecked();
  v.wrap = wrap_->isChecked();
  v.notHLinks = notLinks_->isChecked();
  v.loadTextAll = loadAll_->isChecked();
  v.lastPosition = lastPos_->isChecked();
  v.noLastSelection = noLastSel_->isChecked();
  v.scanCode = scanCode_->isChecked();
  v.scanDOSt = scanDos_->isChecked();
  v.languages.clear();
  for (int i = 0; i < languages_->count(); ++i) {
    const QListWidgetItem* item = languages_->item(i);
    v.languages.push_back({item->data(Qt::UserRole).toInt(), item->text(), item->checkState() == Qt::Checked});
  }
  v.languagesChanged = languagesChanged_;
  v.ieList = ieList_->text();
  v.ieEdit = ieEdit_->text();
  v.iePicters = iePicters_->text();
  v.maxLineAudit = maxLineAudit_->text();
  return v;
}

// The widget index is 0-based, so 1 is added.
int SettingsDialog::currentTab() const { return tabs_->currentIndex() + 1; }

void SettingsDialog::showTab(int tab) {
  // A tab outside the range 1 to the tab count falls back to 1; for example, 0 or 6 both become 1.
  if (tab < 1 || tab > tabs_->count()) tab = 1;
  // setCurrentIndex does not emit a signal when the index is unchanged, so the signal is emitted
  // by hand in that case.
  if (tabs_->currentIndex() == tab - 1)
    Q_EMIT tabs_->currentChanged(tab - 1);  // the first control takes the keyboard all the same
  else
    tabs_->setCurrentIndex(tab - 1);
}

void SettingsDialog::Apply() {
  // The hook receives the values before shown_ is replaced; no hook means nothing is written.
  if (hooks_.apply) hooks_.apply(values());
  // What was applied is the new starting point: a second apply writes nothing again.
  shown_ = values();
  // The flag is cleared together with the baseline, so the next values() reports no language
  // change until the list is edited again.
  languagesChanged_ = false;
  if (associationsChanged_ && hooks_.applyAssociations) {
    QStringList items;
    std::vector<bool> checked;
    // items and checked are parallel vectors in list order.
    for (int i = 0; i < types_->count(); ++i) {
      items << types_->item(i)->text();
      checked.push_back(types_->item(i)->checkState() == Qt::Checked);
    }
    // The hook gets snapshot_ by reference and may rewrite it to the states that really hold after
    // applying.
    hooks_.applyAssociations(items, checked, snapshot_);
    associationsChanged_ = false;
    // A change that could not be made shows as it is.
    filling_ = true;
    // The loop is bounded by both the list and the snapshot. filling_ stops itemChanged from
    // marking the restored states as new changes.
    for (int i = 0; i < types_->count() && size_t(i) < snapshot_.size(); ++i)
      types_->item(i)->setCheckState(snapshot_[i] ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    ShowAssociationState();
  }
}

void SettingsDialog::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Tab and Ctrl+Shift+Tab step through the tabs from anywhere in the window.
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && (event->modifiers() & Qt::ControlModifier)) {
    // Cycling wraps around in both directions. With 5 tabs, going forward from index 4 gives
    // (4+1)%5+1 = 1, and going back from index 0 gives (0+4)%5+1 = 5.
    const int n = tabs_->count();
    // Shift+Tab may arrive as Backtab, or as Tab with Shift held, so either one means backwards.
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    showTab((tabs_->currentIndex() + (back ? n - 1 : 1)) % n + 1);
    return;
  }
  QDialog::keyPressEvent(event);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the extension box is the box's own button, not Ok.
  if (watched == extension_ && event->type() == QEvent::KeyPress) {
    // Returning true swallows Enter, so the default Ok button does not also fire and close the
    // window.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      ActionClicked();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- the association tab ----

void SettingsDialog::FillTypes() {
  // The list and snapshot_ are rebuilt together from the hook (empty without one), so snapshot_
  // holds the states as loaded.
  filling_ = true;
  types_->clear();
  const associations::ExtensionList list =
      hooks_.listExtensions ? hooks_.listExtensions(showAll_->isChecked()) : associations::ExtensionList{};
  for (qsizetype i = 0; i < list.items.size(); ++i) {
    auto* item = new QListWidgetItem(list.items[i], types_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(list.checked[i] ? Qt::Checked : Qt::Unchecked);
  }
  snapshot_ = list.checked;
  filling_ = false;
}

void SettingsDialog::ExtensionEdited(const QString& text, bool exactOnly) {
  QListWidgetItem* found = nullptr;
  // This looks for the first type whose text starts with the typed text, ignoring case; for
  // example, typing "tx" scrolls to "txt" but selects it only once "txt" is typed in full.
  if (!text.isEmpty())
    for (int i = 0; i < types_->count() && !found; ++i)
      if (types_->item(i)->text().startsWith(text, Qt::CaseInsensitive)) found = types_->item(i);
  if (found) types_->scrollToItem(found);
  // While typing, only the item of exactly this extension is selected.
  if (found && (!exactOnly || found->text().compare(text, Qt::CaseInsensitive) == 0))
    types_->setCurrentItem(found);
  else {
    // When nothing is selected, ShowAssociationState describes the typed extension as unchecked.
    types_->setCurrentItem(nullptr);
    types_->clearSelection();
  }
  ShowAssociationState();
}

void SettingsDialog::TypeClicked(QListWidgetItem* item) {
  // Clicking a type counts as a change. setText here does not emit textEdited, so ExtensionEdited
  // does not run again.
  associationsChanged_ = true;
  types_->setCurrentItem(item);
  extension_->setText(item->text());
  ShowAssociationState();
}

void SettingsDialog::ActionClicked() {
  // Surrounding spaces are trimmed; an empty extension does nothing.
  const QString typed = extension_->text().trimmed();
  if (typed.isEmpty()) return;
  associationsChanged_ = true;
  QListWidgetItem* item = types_->currentItem();
  if (item && item->isSelected()) {
    // Toggling the check fires itemChanged, which also marks the list as changed.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    ShowAssociationState();
    return;
  }
  if (!showAll_->isChecked()) {
    // Checking Show all runs its toggled handler, which refills the list before the exact,
    // case-insensitive search below.
    showAll_->setChecked(true);  // fills the list with every type
    const QList<QListWidgetItem*> same = types_->findItems(typed, Qt::MatchFixedString);
    if (!same.isEmpty()) {
      types_->setCurrentItem(same.first());
      ShowAssociationState();
      return;
    }
  }
  // A type the list does not hold joins it, not yet checked.
  filling_ = true;
  // An added type starts unchecked, and snapshot_ grows with it so that it stays parallel to the
  // list.
  auto* added = new QListWidgetItem(typed, types_);
  added->setFlags(added->flags() | Qt::ItemIsUserCheckable);
  added->setCheckState(Qt::Unchecked);
  snapshot_.push_back(false);
  filling_ = false;
  types_->setCurrentItem(added);
  ShowAssociationState();
}

void SettingsDialog::ShowAssociationState() {
  // Only a current item that is also selected counts. The button reads entry 11 for a checked type
  // and entry 10 otherwise, and the association text describes either that item or the typed
  // extension as unchecked.
  QListWidgetItem* item = types_->currentItem();
  const bool selected = item && item->isSelected();
  const bool checked = selected && item->checkState() == Qt::Checked;
  action_->setText(CatalogEntry(20, checked ? 11 : 10));
  action_->setEnabled(!extension_->text().isEmpty());
  if (hooks_.associationText)
    association_->setText(selected ? hooks_.associationText(item->text(), checked)
                                   : hooks_.associationText(extension_->text(), false));
}

}  // namespace tvx::preferences
