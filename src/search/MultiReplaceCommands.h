#pragma once
// Multi-replace rows in the "Мульти-замена" menu: applying a row to the selection, and
// adding, changing, renaming and deleting rows, each change written to the settings file
// at once. Alt+R pops the menu up at the caret.
#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "host/FeatureModule.h"
#include "search/MultiReplace.h"

class QAction;

namespace tvx::search {

class MultiReplaceCommands : public host::FeatureModule {
 public:
  explicit MultiReplaceCommands(host::WindowContext& context);

  // The rows are read from the settings file the first time they are needed.
  void LoadRows();
  // The three edit submenus list the rows' names again.
  void RebuildEditMenus();
  // mnu_MultiReplS(i): the selection (or, when asked, the whole text) replaced by itself
  // with row i applied, as one Undo step, and left selected.
  void ApplyRow(int i);
  void AddRow();
  void EditRow(int i);
  void RenameRow(int i);
  void DeleteRow(int i);
  // Item row of the edit submenu menu: 0 "Изменить", 1 "Переименовать", 2 "Удалить".
  void EditCommand(int menu, int row);
  // Alt+R: the multi-replace menu at the caret.
  void PopUpMenu();

  const std::vector<MultiReplaceRow>& rows() const { return rows_; }
  bool IsReplList() const { return IsReplList_; }
  bool IsReplListEd() const { return IsReplListEd_; }

  // host::FeatureModule: the rows belong to the settings file, which may have changed.
  void ReadSettings() override;

 private:
  void ensureLoaded();
  // mnu_MultiReplS follows rows_: one item per row, or the disabled placeholder.
  void syncRunMenu();
  // Writes row i under its key; false (after a message) when the file refuses.
  bool saveRow(int i);
  bool writeValue(int key, const QString& value);
  // True when the row fits the settings file; otherwise says so.
  bool fitsStore(const MultiReplaceRow& row);
  void connectCommand(QAction* item, std::function<void()> command);

  std::vector<MultiReplaceRow> rows_;
  QList<QAction*> runItems_;      // mnu_MultiReplS(1), (2), ...
  QList<QAction*> editItems_[3];  // the same for the three edit submenus
  bool IsReplList_ = false;
  bool IsReplListEd_ = false;
};

}  // namespace tvx::search
