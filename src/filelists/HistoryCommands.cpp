/*
 * Keeps the window's recent list in step with what is opened, and drives the history submenu and
 * the Back and Forward buttons from it. Fill_FileLasted records an opened path through
 * RecordOpened, then refreshes the items and both buttons. SelectItem opens a chosen item; Back
 * and Forward also reach it. When an item is missing and a direction is set, SelectItem asks
 * whether to step on to the neighbour. Each item's caret and scroll are saved before leaving
 * (Save_LastedPos) and restored after opening (Set_LastedPos), and the merged history is written
 * when settings are written.
 */
#include "filelists/HistoryCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

#include "document/HSRichEdit.h"
#include "filelists/HistoryStore.h"
#include "messages/Catalogs.h"

namespace tvx::filelists {

using messages::CatalogEntry;
using messages::CatalogText;
using messages::ShowMessage;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Item, ShowItems and NewDocumentStarted find the actions only by this name, so the number in it
// is the only link between an action and its list entry.
QString ItemName(int i) { return QStringLiteral("mnu_FileLasted(%1)").arg(i); }

// Sets both the property host::kButtonTipProperty and the ordinary tool tip, so the same text is
// shown wherever the tip is read.
void SetTip(QAction* action, const QString& tip) {
  action->setProperty(host::kButtonTipProperty, tip);
  action->setToolTip(tip);
}

}  // namespace

HistoryCommands::HistoryCommands(host::WindowContext& context) : FeatureModule(context) {
  // Item 0 is bound here by name; items made later by Item get their own triggered connection
  // instead.
  OnMenu(ItemName(0), [this] { SelectItem(0, QGuiApplication::queryKeyboardModifiers()); });
  OnMenu(QStringLiteral("mnu_FileLast"), [this] { Back(); });
  OnMenu(QStringLiteral("mnu_FileNext"), [this] { Forward(); });
  OnMenu(QStringLiteral("mnu_historyMsg"), [this] { ShowNote(); });
  // Keys (also those of the web view) run Back and Forward only while they are enabled.
  const auto whenEnabled = [this](const char* item, void (HistoryCommands::*command)()) {
    return [this, item, command] {
      QAction* a = ctx_.menuItem(QString::fromLatin1(item));
      // A missing menu item counts as disabled: the command does not run and the handler returns
      // false.
      if (!a || !a->isEnabled()) return false;
      (this->*command)();
      return true;
    };
  };
  ctx_.RegisterCommand(QStringLiteral("HistoryBack"), whenEnabled("mnu_FileLast", &HistoryCommands::Back));
  ctx_.RegisterCommand(QStringLiteral("HistoryForward"), whenEnabled("mnu_FileNext", &HistoryCommands::Forward));
}

void HistoryCommands::WindowReady() {
  // The body runs only on the first call; later calls leave the text of item 0 as it is.
  if (readyOnce_) return;
  readyOnce_ = true;
  // A window that starts without a document says so in the empty list.
  if (list_.items.empty())
    if (QAction* first = Item(0)) first->setText(doc().isNew ? CatalogEntry(13, 2) : QString());
}

bool HistoryCommands::LoadedInEditor() const {
  return document::ShownKind(doc()) == document::DocKind::Text && doc().textLoaded == 1;
}

// Returns the existing action for index, or creates a checkable one in "mnu_history"; nullptr only
// when that submenu is missing.
QAction* HistoryCommands::Item(int index) {
  if (QAction* a = ctx_.menuItem(ItemName(index))) return a;
  QMenu* menu = ctx_.menu(QStringLiteral("mnu_history"));
  if (!menu) return nullptr;
  auto* a = new QAction(menu);
  a->setObjectName(ItemName(index));
  a->setCheckable(true);
  connect(a, &QAction::triggered, this, [this, index] {
    // Clicks are ignored while process().loading is set.
    if (!process().loading) SelectItem(index, QGuiApplication::queryKeyboardModifiers());
  });
  // After the items before it, ahead of the separator.
  QAction* before = ctx_.menuItem(QStringLiteral("mnu_t15"));
  // Without "mnu_t15" the new item goes right after item index - 1. When that item is not found or
  // is last, before stays nullptr and insertAction appends at the menu's end.
  if (!before) {
    const QList<QAction*> all = menu->actions();
    const qsizetype at = all.indexOf(ctx_.menuItem(ItemName(index - 1)));
    before = at >= 0 && at + 1 < all.size() ? all[at + 1] : nullptr;
  }
  menu->insertAction(before, a);
  return a;
}

void HistoryCommands::ShowItems() {
  // The loop runs at least once, so an empty list still has item 0, shown disabled and unchecked.
  const int n = int(list_.items.size());
  for (int i = 0; i < std::max(n, 1); ++i) {
    QAction* a = Item(i);
    if (!a) continue;
    if (n == 0) {
      a->setEnabled(false);
      a->setChecked(false);
      continue;
    }
    // Only the current item is checked: with current 2 of 4 items, items 0, 1 and 3 are unchecked.
    a->setText(host::MenuText(list_.items[size_t(i)].path));
    a->setEnabled(true);
    a->setChecked(i == list_.current);
  }
  // Items of forgotten entries go.
  for (int i = std::max(n, 1);; ++i) {
    QAction* a = ctx_.menuItem(ItemName(i));
    if (!a) break;
    delete a;
  }
}

// target is an index into list_.items or -1. With -1 the button is disabled and its tip falls back
// to its own text; otherwise the tip adds the target's path on a second line.
void HistoryCommands::SetBack(int target) {
  QAction* back = ctx_.menuItem(QStringLiteral("mnu_FileLast"));
  if (!back) return;
  back->setEnabled(target >= 0);
  SetTip(back, target >= 0 ? CatalogEntry(1, 12) + kCrLf + list_.items[size_t(target)].path : back->text());
}

// Same as SetBack, for the Forward button.
void HistoryCommands::SetForward(int target) {
  QAction* forward = ctx_.menuItem(QStringLiteral("mnu_FileNext"));
  if (!forward) return;
  forward->setEnabled(target >= 0);
  SetTip(forward, target >= 0 ? CatalogEntry(1, 13) + kCrLf + list_.items[size_t(target)].path : forward->text());
}

// These values are taken before RecordOpened changes the list. before is the item that was
// current, and after the new item is appended it sits just before it, so it becomes Back's target.
void HistoryCommands::Fill_FileLasted(const QString& path) {
  const bool wasEmpty = list_.items.empty();
  const int before = list_.current;
  const QString previous = list_.lastRecorded;
  // Nothing happens when path equals the last recorded one, as when the same path is reported
  // twice in a row.
  if (!RecordOpened(list_, path)) return;
  // A page's place in the view's own history.
  if (document::ShownKind(doc()) != document::DocKind::Text)
    list_.items[size_t(list_.current)].webStep = ctx_.webView().NewItemWebStep(path);
  ShowItems();
  // A first item has nothing to step back to.
  if (!wasEmpty) SetBack(before);
  // Bit 1 of openLastPos asks for the stored position. Comparing without anchors means moving to
  // another anchor of the same file does not look the position up again.
  if ((setup().openLastPos & 1) && !SamePath(WithoutAnchor(path), WithoutAnchor(previous))) Find_AuditPos();
  // A newly recorded item is always last, so Forward is disabled.
  SetForward(-1);
}

void HistoryCommands::SelectItem(int index, Qt::KeyboardModifiers held) {
  if (index < 0 || index >= int(list_.items.size())) return;
  // Shift is compared exactly, so Shift with Ctrl falls through to a normal open.
  if (held == Qt::ShiftModifier) {
    ctx_.programWindows().OpenInNewWindow(list_.items[size_t(index)].path, doc().editMode);
    return;
  }
  // An open started from idle or from Back runs with navState 1.
  if (list_.navState == 0 || list_.navState == 2) list_.navState = 1;
  for (;;) {
    const QString path = list_.items[size_t(index)].path;
    // steppingTo_ is set only around the OpenDocument call, so steppingTo() reports the index
    // while that open is in progress.
    steppingTo_ = index;
    // Missing files are quiet only while Back or Forward runs (direction not 0); AfterFailure then
    // reports them.
    const bool opened = ctx_.documents().OpenDocument(path, -1, {.quietIfMissing = list_.direction != 0});
    steppingTo_ = -1;
    if (opened) break;
    // Kept by the user (the save question) or unreadable: there is nothing to step over.
    if (QFileInfo(WithoutAnchor(path)).isFile()) return;
    // AfterFailure returns the neighbour the user accepted, or index to stop, so several missing
    // items can be passed in a row.
    const int next = AfterFailure(index);
    if (next == index) return;
    index = next;
  }
  // Reached only after a successful open. Because lastRecorded takes doc().fullPath, a later
  // Fill_FileLasted with that same path records nothing.
  list_.current = index;
  list_.lastRecorded = doc().fullPath;
  ShowItems();
  // Back is disabled at index 0, and Forward at the last index.
  SetBack(index > 0 ? index - 1 : -1);
  SetForward(index + 1 < int(list_.items.size()) ? index + 1 : -1);
  Set_LastedPos();
  ctx_.fileLists().MarkStale(true);
  process().restarting = false;
  QCoreApplication::processEvents();
  list_.navState = 0;
}

// Example: stepping forward from item 3 of 5 asks about item 4; Yes returns 4, No returns 3. From
// item 4, the last one, only a warning is shown and 4 is returned.
int HistoryCommands::AfterFailure(int i) {
  const int dir = list_.direction;
  if (dir == 0) return i;
  const int neighbour = dir == 1 ? i + 1 : i - 1;
  const QString missing = CatalogText(7, 1, {list_.items[size_t(i)].path});
  if (neighbour >= 0 && neighbour < int(list_.items.size())) {
    const QString question = missing + kCrLf + kCrLf + CatalogText(7, 0, {list_.items[size_t(neighbour)].path});
    if (ShowMessage(ctx_.messages(), question, platform::MsgIcon::Question, platform::MsgButtons::YesNo) ==
        platform::MsgResult::Yes)
      return neighbour;
    return i;
  }
  ShowMessage(ctx_.messages(), missing + kCrLf + kCrLf + CatalogEntry(7, dir == 1 ? 2 : 3), platform::MsgIcon::Warning);
  return i;
}

// With current 0, Back selects item 0 again. direction and navState are reset afterwards, whatever
// SelectItem left.
void HistoryCommands::Back() {
  if (list_.items.empty()) return;
  list_.direction = 2;
  list_.navState = 2;
  SelectItem(list_.current > 0 ? list_.current - 1 : 0, QGuiApplication::queryKeyboardModifiers());
  list_.direction = 0;
  list_.navState = 0;
}

// No empty check is needed: with no items, current 0 < -1 fails and nothing is selected.
void HistoryCommands::Forward() {
  list_.direction = 1;
  list_.navState = 1;
  if (list_.current < int(list_.items.size()) - 1) SelectItem(list_.current + 1, QGuiApplication::queryKeyboardModifiers());
  list_.direction = 0;
  list_.navState = 0;
}

void HistoryCommands::ShowNote() { ShowMessage(ctx_.messages(), CatalogEntry(6, 3), platform::MsgIcon::Information); }

// Only a text document loaded in the editor, and not a new one, stores its selection and first
// visible line in the current item.
void HistoryCommands::Save_LastedPos() {
  if (doc().isNew || !LoadedInEditor() || list_.items.empty()) return;
  LastedPos& pos = list_.items[size_t(list_.current)].pos;
  TextCmd().GetSelection(pos.selStart, pos.selEnd);
  pos.firstLine = TextCmd().FirstVisibleLine();
}

void HistoryCommands::Set_LastedPos() {
  if (!LoadedInEditor() || list_.items.empty()) return;
  const LastedPos pos = list_.items[size_t(list_.current)].pos;
  if (pos.selStart < 0) return;  // never seen: the document opens at its start
  TextCmd().SetSelection(pos.selStart, pos.selEnd);
  TextCmd().SetLinesScroll(pos.firstLine - TextCmd().FirstVisibleLine());
}

// A found position replaces the current item's and is applied at once; bit 2 of openLastPos
// collapses the selection to the caret.
void HistoryCommands::Find_AuditPos() {
  if (!LoadedInEditor() || list_.items.empty()) return;
  const auto found = FindStoredPosition(ReadAuditText(process().settings.mainPath()), doc().fullPath,
                                        (setup().openLastPos & 2) != 0);
  if (!found) return;
  list_.items[size_t(list_.current)].pos = *found;
  Set_LastedPos();
}

QString HistoryCommands::Get_AuditText() {
  // The merged text as it would be written, without writing anything.
  return MergeAuditText(ReadAuditText(process().settings.mainPath()), list_.items, setup().maxLineAudit);
}

void HistoryCommands::Save_AuditText() {
  // Nothing is written while restarting, when nothing was recorded in this run, or when
  // maxLineAudit is 0.
  if (process().restarting || !list_.touched || setup().maxLineAudit == 0) return;
  SaveAuditText(process().settings.mainPath(), list_.items, setup().maxLineAudit);  // a failure is not reported
}

// Back now leads to the last item and the check mark moves to it, while list_.current is left
// unchanged.
void HistoryCommands::NewDocumentStarted() {
  if (list_.items.empty()) return;
  const int last = int(list_.items.size()) - 1;
  SetBack(last);
  for (int i = 0; i <= last; ++i)
    if (QAction* a = ctx_.menuItem(ItemName(i))) a->setChecked(i == last);
}

// Replaces the current item's path and clears its webStep, then reopens it through SelectItem with
// no modifiers; returns false only for an empty list.
bool HistoryCommands::RenameCurrent(const QString& path) {
  if (list_.items.empty()) return false;
  ctx_.webView().ItemRenamed();
  RecentItem& item = list_.items[size_t(list_.current)];
  item.path = path;
  item.webStep = 0;
  ShowItems();
  SelectItem(list_.current, {});
  return true;
}

QStringList HistoryCommands::itemPaths() const {
  QStringList paths;
  for (const RecentItem& item : list_.items) paths.append(item.path);
  return paths;
}

std::vector<int> HistoryCommands::webSteps() const {
  std::vector<int> steps;
  for (const RecentItem& item : list_.items) steps.push_back(item.webStep);
  return steps;
}

// Indexes out of range are ignored.
void HistoryCommands::SetWebStep(int index, int step) {
  if (index >= 0 && index < int(list_.items.size())) list_.items[size_t(index)].webStep = step;
}

void HistoryCommands::WriteSettings(QStringList* failures) {
  (void)failures;
  Save_AuditText();
}

}  // namespace tvx::filelists
