/*
 * Runs the multi-replace rows and manages them from the menus. Rows are read from the current
 * settings file on first need and kept in rows_. IsReplList_ says they are loaded, and
 * IsReplListEd_ says the edit submenus match them. Every change to rows_ rebuilds the run items at
 * once and clears IsReplListEd_, so the edit submenus are rebuilt the next time the list menu
 * opens. Each edit prompts in an input box, checks the stored length, updates rows_ and then
 * writes only the keys that changed.
 */
#include "search/MultiReplaceCommands.h"

#include <QAction>
#include <QMenu>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/BusyCursor.h"
#include "platform/IniFile.h"
#include "search/InsertSelText.h"
#include "search/MacroExpansion.h"
#include "search/RequireSelection.h"
#include "settings/Settings.h"

namespace tvx::search {

namespace {

using messages::CatalogEntry;
using messages::CatalogText;

// The catalog that supplies this module's prompts, titles, default row name and warnings.
constexpr int kCatalog = 17;
const QString kMenu = QStringLiteral("mnu_MultiRepl");
// Item 0 already exists in the menu and shows row 0; items for rows 1 and up are created by
// syncRunMenu.
const QString kRunItem = QStringLiteral("mnu_MultiReplS(%1)");

// The submenus "Изменить", "Переименовать", "Удалить" of "Правка списка" and their items.
struct EditMenu {
  const char* menu;
  const char* item;
};
// The position in this table is the menu number that EditCommand takes: 0 edits, 1 renames, 2
// deletes.
constexpr EditMenu kEditMenus[3] = {{"mnu_MultiReplEdS(1)", "mnu_MultiReplEdEdS(%1)"},
                                    {"mnu_MultiReplEdS(2)", "mnu_MultiReplEdNameS(%1)"},
                                    {"mnu_MultiReplEdS(3)", "mnu_MultiReplEdDelS(%1)"}};

QString EmptyListCaption() { return CatalogEntry(13, 2); }
QString UnnamedRow() { return CatalogEntry(13, 3); }

}  // namespace

// Only the item-0 entries exist at construction, so only they are connected here; the rest are
// connected when they are created.
MultiReplaceCommands::MultiReplaceCommands(host::WindowContext& context) : FeatureModule(context) {
  if (QMenu* edit = ctx_.menu(QStringLiteral("mnu_Work")))
    connect(edit, &QMenu::aboutToShow, this, [this] { ensureLoaded(); });
  if (QMenu* menu = ctx_.menu(kMenu))
    connect(menu, &QMenu::aboutToShow, this, [this] {
      // Rebuilds the edit submenus only when a change to the rows has made them stale.
      if (!IsReplListEd_) RebuildEditMenus();
    });
  OnMenu(kRunItem.arg(0), [this] { ApplyRow(0); });
  OnMenu(QStringLiteral("mnu_MultiReplEdS(0)"), [this] { AddRow(); });
  for (int m = 0; m < 3; ++m) OnMenu(QString::fromLatin1(kEditMenus[m].item).arg(0), [this, m] { EditCommand(m, 0); });
  ctx_.RegisterCommand(QStringLiteral("MultiReplaceMenu"), [this] {
    PopUpMenu();
    return true;
  });
}

// Marks both rows and submenus stale, so the next menu showing or command reloads from the
// settings file.
void MultiReplaceCommands::ReadSettings() {
  IsReplList_ = false;
  IsReplListEd_ = false;
}

void MultiReplaceCommands::ensureLoaded() {
  if (!IsReplList_) LoadRows();
}

// A fresh read invalidates the edit submenus as well, since they were built from the old rows.
void MultiReplaceCommands::LoadRows() {
  rows_ = ReadMultiReplaceRows(ctx_.process().settings.currentPath, UnnamedRow());
  syncRunMenu();
  IsReplList_ = true;
  IsReplListEd_ = false;
}

// A triggered item does nothing while the process is loading.
void MultiReplaceCommands::connectCommand(QAction* item, std::function<void()> command) {
  connect(item, &QAction::triggered, this, [this, command = std::move(command)] {
    if (!ctx_.process().loading) command();
  });
}

// Row 0 always uses the existing first item, and row i uses runItems_[i - 1]. Example: with 4 rows
// and 6 extra items, 3 are kept; with 1 extra item, items 2 and 3 are added before "mnu_tt1". With
// no rows, the first item shows the empty-list caption and is disabled.
void MultiReplaceCommands::syncRunMenu() {
  QMenu* menu = ctx_.menu(kMenu);
  QAction* first = ctx_.menuItem(kRunItem.arg(0));
  if (!menu || !first) return;
  const int n = int(rows_.size());
  while (runItems_.size() > std::max(0, n - 1)) delete runItems_.takeLast();
  QAction* below = ctx_.menuItem(QStringLiteral("mnu_tt1"));
  while (runItems_.size() < n - 1) {
    const int i = int(runItems_.size()) + 1;
    auto* item = new QAction(menu);
    item->setObjectName(kRunItem.arg(i));
    menu->insertAction(below, item);
    connectCommand(item, [this, i] { ApplyRow(i); });
    runItems_.append(item);
  }
  first->setText(n > 0 ? host::MenuText(rows_[0].name) : EmptyListCaption());
  first->setEnabled(n > 0);
  for (int i = 1; i < n; ++i) {
    runItems_[i - 1]->setText(host::MenuText(rows_[size_t(i)].name));
    runItems_[i - 1]->setEnabled(true);
  }
}

// Unlike the run menu, each submenu drops and recreates all its extra items on every rebuild.
void MultiReplaceCommands::RebuildEditMenus() {
  ensureLoaded();
  const int n = int(rows_.size());
  for (int m = 0; m < 3; ++m) {
    const QString itemName = QString::fromLatin1(kEditMenus[m].item);
    QMenu* submenu = ctx_.menu(QString::fromLatin1(kEditMenus[m].menu));
    QAction* first = ctx_.menuItem(itemName.arg(0));
    if (!submenu || !first) continue;
    qDeleteAll(editItems_[m]);
    editItems_[m].clear();
    first->setText(n > 0 ? host::MenuText(rows_[0].name) : EmptyListCaption());
    first->setEnabled(n > 0);
    for (int i = 1; i < n; ++i) {
      auto* item = new QAction(host::MenuText(rows_[size_t(i)].name), submenu);
      item->setObjectName(itemName.arg(i));
      submenu->addAction(item);
      connectCommand(item, [this, m, i] { EditCommand(m, i); });
      editItems_[m].append(item);
    }
  }
  IsReplListEd_ = true;
}

void MultiReplaceCommands::EditCommand(int menu, int row) {
  switch (menu) {
    case 0: EditRow(row); break;
    case 1: RenameRow(row); break;
    default: DeleteRow(row); break;
  }
}

// The index is checked after loading, because a menu command can arrive before the rows are read.
void MultiReplaceCommands::ApplyRow(int i) {
  ensureLoaded();
  if (i < 0 || i >= int(rows_.size())) return;
  document::HSRichEdit& edit = TextCmd();
  if (!RequireSelection(edit, ctx_.messages())) return;
  {
    // The busy cursor and both flag scopes end with this block, so the flags are restored before
    // the status caption is cleared.
    const platform::BusyCursor busy;
    ctx_.status().SetLCaption(CatalogEntry(12, 3));
    const MacroContext macros = host::WindowMacroContext(ctx_);
    const MacroFlagScope listMode(&MacroFlags::listModeOutput, true);
    const MacroFlagScope crLf(&MacroFlags::crLfMode, true);
    const QString selection = edit.SelText();
    const QString result = ApplyMultiReplace(rows_[size_t(i)].content, selection, macros);
    // A row that finds nothing leaves the document as it was, without an Undo step.
    if (result != selection) InsertSelText(edit, result, true);
  }
  ctx_.status().SetLCaption(QString());
}

// On failure, the message shows the settings path followed by the write error, and the caller gets
// false.
bool MultiReplaceCommands::writeValue(int key, const QString& value) {
  const QString& path = ctx_.process().settings.currentPath;
  QString error;
  if (settings::WriteIniString(kMultiReplaceSection, QString::number(key), value, path, &error)) return true;
  messages::ShowMessage(ctx_.messages(), CatalogText(14, 10, {path}) + QStringLiteral("\r\n") + error,
                        platform::MsgIcon::Error);
  return false;
}

// Settings keys start at 1, so row i is stored under key i + 1.
bool MultiReplaceCommands::saveRow(int i) { return writeValue(i + 1, StoredRowValue(rows_[size_t(i)])); }

// The warning gives the stored length and the limit; the row is then left as it was.
bool MultiReplaceCommands::fitsStore(const MultiReplaceRow& row) {
  if (StoredRowFits(row)) return true;
  messages::ShowMessage(ctx_.messages(),
                        CatalogText(kCatalog, 7, {QString::number(StoredRowValue(row).size()),
                                                  QString::number(platform::kIniValueMaxChars)}),
                        platform::MsgIcon::Warning);
  return false;
}

// The prompt starts with the last row's content. The default name is the catalog entry, a space
// and the new count; for example, with 3 rows it ends in " 4". A cancelled or empty answer adds
// nothing.
void MultiReplaceCommands::AddRow() {
  ensureLoaded();
  platform::InputBoxRequest request;
  request.prompt = CatalogEntry(kCatalog, 5) + CatalogEntry(kCatalog, 4);
  request.title = CatalogEntry(kCatalog, 3);
  if (!rows_.empty()) request.text = rows_.back().content;
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  ctx_.SetFocusCurAll();
  if (!answer || answer->isEmpty()) return;
  MultiReplaceRow row;
  row.content = *answer;
  row.name = CatalogEntry(kCatalog, 6) + QLatin1Char(' ') + QString::number(rows_.size() + 1);
  if (!fitsStore(row)) return;
  rows_.push_back(row);
  syncRunMenu();
  IsReplListEd_ = false;
  // The new row takes the key after the former last one, which was the empty key that ended the
  // list.
  saveRow(int(rows_.size()) - 1);
}

// Only the content changes; the name is kept.
void MultiReplaceCommands::EditRow(int i) {
  ensureLoaded();
  if (i < 0 || i >= int(rows_.size())) return;
  platform::InputBoxRequest request;
  request.prompt = CatalogText(kCatalog, 1, {rows_[size_t(i)].name}) + CatalogEntry(kCatalog, 4);
  request.title = CatalogEntry(kCatalog, 3);
  request.text = rows_[size_t(i)].content;
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  ctx_.SetFocusCurAll();
  if (!answer || answer->isEmpty()) return;
  MultiReplaceRow row = rows_[size_t(i)];
  row.content = *answer;
  if (!fitsStore(row)) return;
  rows_[size_t(i)] = row;
  saveRow(i);
}

// Any ";" typed in the name becomes "," so that ParseStoredRow splits the stored value at the
// right place.
void MultiReplaceCommands::RenameRow(int i) {
  ensureLoaded();
  if (i < 0 || i >= int(rows_.size())) return;
  platform::InputBoxRequest request;
  request.prompt = CatalogEntry(kCatalog, 2);
  request.title = CatalogEntry(kCatalog, 3);
  request.text = rows_[size_t(i)].name;
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  ctx_.SetFocusCurAll();
  if (!answer || answer->isEmpty()) return;
  MultiReplaceRow row = rows_[size_t(i)];
  row.name = StorableRowName(*answer);
  if (!fitsStore(row)) return;
  rows_[size_t(i)] = row;
  syncRunMenu();
  IsReplListEd_ = false;
  saveRow(i);
}

// Example: with 5 rows and row 1 deleted, keys 2 to 4 receive the rows formerly under keys 3 to 5,
// and key 5 is emptied. The first failed write stops the loop, and the last key is then not
// emptied.
void MultiReplaceCommands::DeleteRow(int i) {
  ensureLoaded();
  if (i < 0 || i >= int(rows_.size())) return;
  const platform::MsgResult answer =
      messages::ShowMessage(ctx_.messages(), CatalogText(kCatalog, 0, {rows_[size_t(i)].name}),
                            platform::MsgIcon::Question, platform::MsgButtons::YesNo, CatalogEntry(kCatalog, 3));
  if (answer != platform::MsgResult::Yes) return;
  const int formerCount = int(rows_.size());
  rows_.erase(rows_.begin() + i);
  syncRunMenu();
  IsReplListEd_ = false;
  // The later rows move up one key each; the former last key is emptied, which ends the
  // stored list where the menu ends.
  for (int k = i; k < int(rows_.size()); ++k)
    if (!saveRow(k)) return;
  writeValue(formerCount, QString());
}

void MultiReplaceCommands::PopUpMenu() {
  ensureLoaded();
  QMenu* menu = ctx_.menu(kMenu);
  if (!menu) return;
  // The menu opens below the caret, at the bottom-left corner of its screen rectangle.
  menu->popup(TextCmd().CaretScreenRect().bottomLeft());
}

}  // namespace tvx::search
