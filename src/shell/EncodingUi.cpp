// The encoding menu, the language-group submenu and the encoding field of the status
// strip, over the process's encoding table.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "encodings/Detection.h"
#include "encodings/EncodingMenus.h"
#include "encodings/EncodingNames.h"
#include "encodings/EncodingSettings.h"
#include "encodings/GroupChange.h"
#include "platform/AppPaths.h"
#include "shell/Form1.h"

namespace tvx::shell {

// Copies the thread locale into the encoding state, finds MultiCode.ini, builds the encoding table
// from the "Locales" setup value, loads the startup language group and the remembered text-code
// row, marks the detection tables and the menu as stale, then hooks the encoding menu's opening
// and builds the menu once, so its items exist before it is first shown.
void Form1::LoadEncodingSettings() {
  encodings::EncodingState& enc = process_.encoding;
  enc.threadLcid = process_.threadLocale.lcid;
  enc.threadAnsiCodePage = process_.threadLocale.ansiCodePage;
  enc.multiCodePath = platform::FindDataFile(process_.settings.paths, QStringLiteral("MultiCode.ini"));
  encodings::InitEncodingTable(enc, ReadSetupRaw(process_.settings, QStringLiteral("Locales")));
  encodings::LoadStartupGroup(enc, process_.settings);
  enc.lastRow = encodings::ReadTextCode(enc, process_.settings);
  enc.detectionTablesStale = true;
  enc.encodingMenuStale = true;

  if (QMenu* code = menu(QStringLiteral("mnu_Code"))) {
    // The menu is made when it opens, as the group may have changed since.
    code->disconnect(this);
    connect(code, &QMenu::aboutToShow, this, [this] {
      // A menu that is neither stale nor empty of extra items is shown as it was last built.
      if (process_.encoding.encodingMenuStale || encodingItems_.isEmpty()) RebuildEncodingMenu();
    });
  }
  RebuildEncodingMenu();
}

// Returns without changes if any of the three design-time menu objects is missing.
void Form1::RebuildEncodingMenu() {
  QMenu* code = menu(QStringLiteral("mnu_Code"));
  QAction* first = menuItem(QStringLiteral("mnu_CodeText(0)"));
  QMenu* groups = menu(QStringLiteral("mnu_CodeLng"));
  if (!code || !first || !groups) return;
  // Only the actions made by an earlier rebuild are deleted; the design-time item mnu_CodeText(0)
  // is kept and reused as item 0.
  qDeleteAll(encodingItems_);
  encodingItems_.clear();

  const std::vector<encodings::EncodingMenuItem> items = encodings::BuildEncodingMenu(process_.encoding);
  for (size_t i = 0; i < items.size(); ++i) {
    const encodings::EncodingMenuItem& item = items[i];
    // Items after the first are new actions, inserted before the language-group submenu's entry so
    // they stay above it.
    QAction* a = i == 0 ? first : new QAction(code);
    if (i != 0) {
      code->insertAction(groups->menuAction(), a);
      encodingItems_.append(a);
    }
    // SetTextCode reads the number in the parentheses back from this name to decide which item to
    // check.
    a->setObjectName(QStringLiteral("mnu_CodeText(%1)").arg(i));
    a->setSeparator(item.separator);
    if (item.separator) continue;
    a->setText(MenuText(item.caption));
    a->setEnabled(item.enabled);
    a->setCheckable(true);
    a->setChecked(item.checked);
    // The reused first action would otherwise keep the handler from the previous rebuild and
    // choose two rows per click.
    a->disconnect(this);
    const int row = item.row;
    connect(a, &QAction::triggered, this, [this, row] { ChooseEncodingRow(row); });
  }

  // The group submenu: one item per language, then "Все кодировки"; the separator and
  // "Настройка списка" below them are the menu's own.
  QAction* firstGroup = menuItem(QStringLiteral("mnu_CodeLngS(0)"));
  // New group items go in before this action, so it and what follows it stay at the bottom of the
  // submenu.
  QAction* below = menuItem(QStringLiteral("mnu_CodeLngSL(0)"));
  qDeleteAll(groupItems2_);
  groupItems2_.clear();
  const encodings::GroupMenu g = encodings::Fill_mnu_CodeLngS(process_.encoding);
  int n = 0;
  for (const encodings::GroupMenuItem& item : g.items) {
    if (item.action != encodings::GroupMenuAction::Group && item.action != encodings::GroupMenuAction::AllCodePages)
      continue;
    // The first kept item reuses mnu_CodeLngS(0) when it exists; n counts only kept items, so the
    // names run 0, 1, 2… without gaps even when entries are skipped.
    QAction* a = n == 0 && firstGroup ? firstGroup : new QAction(groups);
    if (a != firstGroup) {
      groups->insertAction(below, a);
      groupItems2_.append(a);
    }
    a->setObjectName(QStringLiteral("mnu_CodeLngS(%1)").arg(n++));
    a->setText(MenuText(item.caption));
    a->setEnabled(item.enabled);
    a->setCheckable(true);
    a->setChecked(item.checked);
    a->disconnect(this);
    const int group = item.group;
    connect(a, &QAction::triggered, this, [this, group] { ChooseLanguageGroup(group); });
  }
  groups->menuAction()->setText(MenuText(g.caption));
}

// Updates the shared state, stores the row in the document, refreshes status field 2, then checks
// the one menu item whose name carries this row.
void Form1::SetTextCode(int row) {
  encodings::EncodingState& enc = process_.encoding;
  const bool changed = encodings::SetTextCode(enc, row);
  doc_.encoding = row;
  // The field is also refilled when it is empty, although the state reports no change.
  if ((changed || (statusFields_[2] && statusFields_[2]->text().isEmpty())) && statusFields_[2])
    statusFields_[2]->setText(enc.lastStatusName);
  for (QAction* a : encodingItems_ + QList<QAction*>{menuItem(QStringLiteral("mnu_CodeText(0)"))}) {
    if (!a || a->isSeparator()) continue;
    // For "mnu_CodeText(7)", section gives "7)" and chopped(1) gives "7".
    const int i = a->objectName().section(u'(', 1).chopped(1).toInt();
    a->setChecked(i == row);
  }
}

void Form1::ChooseEncodingRow(int row) {
  // Recoding the open text with the new code page comes with the recoding commands;
  // the choice itself sets the document's encoding and the default for new texts.
  SetTextCode(row);
  // Stored as TextCode so that the choice survives a restart.
  WriteSetupValue(process_.settings, QStringLiteral("TextCode"), QString::number(row));
  SetFocusCur();
}

// BeginAutoDetect's return value is handed back to FinishAutoDetect; in between, a document with a
// file is reopened with the automatic row, so detection runs on its bytes, while a new document is
// not reopened.
void Form1::AutoDetectCommand() {
  encodings::EncodingState& enc = process_.encoding;
  const int remembered = encodings::BeginAutoDetect(enc);
  if (!doc_.isNew) OpenDocument(doc_.fullPath, encodings::kRowAutomatic);
  const int textCode = encodings::FinishAutoDetect(enc, remembered);
  SetTextCode(enc.currentEncoding);
  // The value stored is FinishAutoDetect's result, which can differ from the row just shown.
  WriteSetupValue(process_.settings, QStringLiteral("TextCode"), QString::number(textCode));
  process_.restarting = false;
}

void Form1::ChooseLanguageGroup(int group) {
  const int row = encodings::ChangeLanguageGroup(process_.encoding, group, process_.settings);
  // The menu is rebuilt before SetTextCode, because SetTextCode checks the items in
  // encodingItems_, which the rebuild replaces.
  RebuildEncodingMenu();
  if (row >= 0) SetTextCode(row);
  else doc_.encoding = process_.encoding.currentEncoding;
  SetFocusCur();
}

}  // namespace tvx::shell
