/*
 * Turns the flat menu table into Qt menus and actions in one pass. Each row goes under the last
 * open menu one level up. It becomes a submenu when it is at depth 0 or the next row is deeper,
 * otherwise a separator or a plain action. Every item then gets its name, start states and, if
 * readable and still free, its shortcut. The taken hash is shared by all rows, so the first row
 * that claims a key keeps it. The result holds actions and menus by name, plus the list of
 * shortcuts left off.
 */
#include "shell/MenuBar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "messages/Catalogs.h"

namespace tvx::shell {

namespace {

QString RowCaption(const MenuRow& row) {
  // A catalog entry overrides the row's own caption text.
  if (row.catalogEntry >= 0) return messages::CatalogEntry(1, row.catalogEntry);
  return QString::fromUtf8(row.caption);
}

void ApplyStates(QAction* action, const MenuRow& row) {
  action->setObjectName(QString::fromUtf8(row.name));
  // Keeps "О программе" and "Настройки программы" in their menus on platforms that
  // move such items by their text.
  action->setMenuRole(QAction::NoRole);
  // A row marked checked is made checkable even without kMenuCheckable.
  if (row.flags & (kMenuCheckable | kMenuChecked)) action->setCheckable(true);
  if (row.flags & kMenuChecked) action->setChecked(true);
  if (row.flags & kMenuDisabled) action->setEnabled(false);
  if (row.flags & kMenuHidden) action->setVisible(false);
}

// Sets the row's accelerator unless it cannot be read or an earlier item holds it.
void ApplyShortcut(QAction* action, const MenuRow& row, QHash<QString, QString>& taken,
                   QStringList& problems) {
  if (!row.shortcut || !*row.shortcut) return;
  const QString text = QString::fromUtf8(row.shortcut);
  const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
  if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown) {
    problems << QStringLiteral("%1: unreadable shortcut \"%2\"").arg(action->objectName(), text);
    return;
  }
  // The key is the parsed sequence written back as text, so two spellings that parse to the same
  // keys collide.
  const QString key = keys.toString(QKeySequence::PortableText);
  if (const auto it = taken.constFind(key); it != taken.constEnd()) {
    problems << QStringLiteral("%1: shortcut %2 already on %3").arg(action->objectName(), key, *it);
    return;
  }
  taken.insert(key, action->objectName());
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
}

}  // namespace

MenuBarItems BuildMenuBar(QMenuBar* bar, std::span<const MenuRow> rows) {
  MenuBarItems items;
  QHash<QString, QString> taken;
  std::vector<QMenu*> parents;  // parents[d] holds the items of depth d + 1
  for (size_t i = 0; i < rows.size(); ++i) {
    const MenuRow& row = rows[i];
    // Trimming parents to the row's depth closes deeper menus. For example, after File(0),
    // Recent(1), a(2), a row Exit(1) cuts parents from 2 to 1 entries, so Exit lands in File.
    Q_ASSERT(row.depth >= 0 && size_t(row.depth) <= parents.size());
    parents.resize(size_t(row.depth));
    QMenu* parent = row.depth > 0 ? parents.back() : nullptr;
    const QString name = QString::fromUtf8(row.name);
    const QString text = MenuText(RowCaption(row));
    // A depth-0 row is always a top menu, even with no items under it.
    const bool opensMenu = row.depth == 0 || (i + 1 < rows.size() && rows[i + 1].depth > row.depth);

    QAction* action = nullptr;
    if (opensMenu) {
      QMenu* menu = parent ? parent->addMenu(text) : bar->addMenu(text);
      menu->setObjectName(name);
      action = menu->menuAction();
      items.menus.insert(name, menu);
      parents.push_back(menu);
    } else if (row.flags & kMenuSeparator) {
      // Separators only reach this branch at depth 1 or more, so parent is set.
      action = parent->addSeparator();
    } else {
      action = parent->addAction(text);
    }
    ApplyStates(action, row);
    ApplyShortcut(action, row, taken, items.shortcutProblems);
    // Names are keys: a later row with the same name replaces the earlier entry.
    items.actions.insert(name, action);
  }
  return items;
}

}  // namespace tvx::shell
