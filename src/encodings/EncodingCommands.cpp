/*
 * Ties the process-wide EncodingState to the editor's encoding menu, its language-group submenu
 * and the encoding key commands. LoadEncodingSettings fills the state from the thread locale, the
 * settings and "MultiCode.ini", and marks the detection tables and the menu stale. The menu, and
 * each key command, rebuilds the items whenever that flag is set or no items exist yet.
 * RebuildEncodingMenu turns the results of BuildEncodingMenu and Fill_mnu_CodeLngS into actions
 * whose triggers call ChooseEncodingRow or ChooseLanguageGroup. Choosing a row and automatic
 * detection both end in SetTextCode, which updates the state, the document, its font, the status
 * field and the check marks.
 */
#include "encodings/EncodingCommands.h"

#include <QAction>
#include <QMenu>

#include "document/HSRichEdit.h"
#include "encodings/Detection.h"
#include "encodings/EncodingMenus.h"
#include "encodings/EncodingNames.h"
#include "encodings/EncodingSettings.h"
#include "encodings/GroupChange.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/AppPaths.h"
#include "settings/Settings.h"

namespace tvx::encodings {

EncodingCommands::EncodingCommands(host::WindowContext& context) : FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_AutoScanedCode"), [this] { AutoDetectCommand(); });
  // Keys: F6 and Ctrl+= show the menus at the caret; Ctrl+digit chooses an item by its
  // place in the menu, which is made anew first when the group changed.
  const auto popUp = [this](const QString& name) {
    return [this, name] {
      if (ctx_.process().encoding.encodingMenuStale || encodingItems_.isEmpty()) RebuildEncodingMenu();
      if (QMenu* menu = ctx_.menu(name)) menu->popup(TextCmd().CaretScreenRect().bottomLeft());
      return true;
    };
  };
  ctx_.RegisterCommand(QStringLiteral("EncodingMenu"), popUp(QStringLiteral("mnu_Code")));
  ctx_.RegisterCommand(QStringLiteral("LanguageGroupMenu"), popUp(QStringLiteral("mnu_CodeLng")));
  // Thirteen commands, one for each menu position from 0 to 12. An item is triggered only when it
  // is found, enabled and not a separator.
  for (int i = 0; i <= 12; ++i)
    ctx_.RegisterCommand(QStringLiteral("mnu_CodeText(%1)").arg(i), [this, i] {
      if (ctx_.process().encoding.encodingMenuStale || encodingItems_.isEmpty()) RebuildEncodingMenu();
      QAction* item = ctx_.menuItem(QStringLiteral("mnu_CodeText(%1)").arg(i));
      if (item && item->isEnabled() && !item->isSeparator()) item->trigger();
      return true;
    });
}

QStringList EncodingCommands::EncodingBoxEntries(bool withAutomatic) {
  QStringList entries;
  // With withAutomatic the list starts with one extra catalog entry, so each list position is its
  // menu position plus one. Separators appear as "-".
  if (withAutomatic) entries << messages::CatalogEntry(2, 7);
  for (const EncodingMenuItem& item : BuildEncodingMenu(ctx_.process().encoding))
    entries << (item.separator ? QStringLiteral("-") : item.name.trimmed());
  return entries;
}

void EncodingCommands::LoadEncodingSettings() {
  EncodingState& enc = ctx_.process().encoding;
  // The thread locale and the data-file path must be set before InitEncodingTable. The saved group
  // is loaded before TextCode is read. The two stale flags make the next detection and the next
  // menu opening rebuild from this state.
  enc.threadLcid = ctx_.process().threadLocale.lcid;
  enc.threadAnsiCodePage = ctx_.process().threadLocale.ansiCodePage;
  enc.multiCodePath = platform::FindDataFile(ctx_.process().settings.paths, QStringLiteral("MultiCode.ini"));
  InitEncodingTable(enc, settings::ReadSetupRaw(ctx_.process().settings, QStringLiteral("Locales")));
  LoadStartupGroup(enc, ctx_.process().settings);
  enc.lastRow = ReadTextCode(enc, ctx_.process().settings);
  enc.detectionTablesStale = true;
  enc.encodingMenuStale = true;

  if (QMenu* code = ctx_.menu(QStringLiteral("mnu_Code"))) {
    // The menu is made when it opens, as the group may have changed since.
    code->disconnect(this);
    connect(code, &QMenu::aboutToShow, this, [this] {
      if (ctx_.process().encoding.encodingMenuStale || encodingItems_.isEmpty()) RebuildEncodingMenu();
    });
  }
  RebuildEncodingMenu();
}

void EncodingCommands::RebuildEncodingMenu() {
  QMenu* code = ctx_.menu(QStringLiteral("mnu_Code"));
  QAction* first = ctx_.menuItem(QStringLiteral("mnu_CodeText(0)"));
  QMenu* groups = ctx_.menu(QStringLiteral("mnu_CodeLng"));
  if (!code || !first || !groups) return;
  // Items added by an earlier rebuild are deleted. The menu's own first item is kept and reused as
  // position 0, and new items go just above the group submenu.
  qDeleteAll(encodingItems_);
  encodingItems_.clear();

  const std::vector<EncodingMenuItem> items = BuildEncodingMenu(ctx_.process().encoding);
  for (size_t i = 0; i < items.size(); ++i) {
    const EncodingMenuItem& item = items[i];
    QAction* a = i == 0 ? first : new QAction(code);
    if (i != 0) {
      code->insertAction(groups->menuAction(), a);
      encodingItems_.append(a);
    }
    // The number in the object name is the item's position, which the numeric key commands look up
    // by name.
    a->setObjectName(QStringLiteral("mnu_CodeText(%1)").arg(i));
    a->setSeparator(item.separator);
    if (item.separator) continue;
    a->setText(host::MenuText(item.caption));
    a->setEnabled(item.enabled);
    a->setCheckable(true);
    a->setChecked(item.checked);
    // The reused first item would otherwise keep the connection from every earlier rebuild, and
    // one click would choose the row several times.
    a->disconnect(this);
    const int row = item.row;
    connect(a, &QAction::triggered, this, [this, row] { ChooseEncodingRow(row); });
  }

  // The group submenu: one item per language, then "Все кодировки"; the separator and
  // "Настройка списка" below them are the menu's own.
  QAction* firstGroup = ctx_.menuItem(QStringLiteral("mnu_CodeLngS(0)"));
  QAction* below = ctx_.menuItem(QStringLiteral("mnu_CodeLngSL(0)"));
  qDeleteAll(groupItems_);
  groupItems_.clear();
  const GroupMenu g = Fill_mnu_CodeLngS(ctx_.process().encoding);
  int n = 0;
  for (const GroupMenuItem& item : g.items) {
    // Only language groups and the all-code-pages item become actions; other entries of the group
    // menu are skipped.
    if (item.action != GroupMenuAction::Group && item.action != GroupMenuAction::AllCodePages) continue;
    QAction* a = n == 0 && firstGroup ? firstGroup : new QAction(groups);
    if (a != firstGroup) {
      groups->insertAction(below, a);
      groupItems_.append(a);
    }
    a->setObjectName(QStringLiteral("mnu_CodeLngS(%1)").arg(n++));
    a->setText(host::MenuText(item.caption));
    a->setEnabled(item.enabled);
    a->setCheckable(true);
    a->setChecked(item.checked);
    a->disconnect(this);
    const int group = item.group;
    connect(a, &QAction::triggered, this, [this, group] { ChooseLanguageGroup(group); });
  }
  groups->menuAction()->setText(host::MenuText(g.caption));
}

void EncodingCommands::SetTextCode(int row) {
  EncodingState& enc = ctx_.process().encoding;
  const bool changed = encodings::SetTextCode(enc, row);
  ctx_.doc().encoding = row;
  ctx_.appearance().ApplyEncodingFont(row);
  host::StatusStrip& status = ctx_.status();
  // The status field is rewritten only when the encoding changed or the field is still empty.
  if (status.HasEncodingField() && (changed || status.encodingField().isEmpty()))
    status.SetEncodingField(enc.lastStatusName);
  // The first item is not in encodingItems_, so it is added here. Each item is checked when the
  // number in its object name equals row.
  for (QAction* a : encodingItems_ + QList<QAction*>{ctx_.menuItem(QStringLiteral("mnu_CodeText(0)"))}) {
    if (!a || a->isSeparator()) continue;
    const int i = a->objectName().section(u'(', 1).chopped(1).toInt();
    a->setChecked(i == row);
  }
}

void EncodingCommands::ChooseEncodingRow(int row) {
  EncodingState& enc = ctx_.process().encoding;
  document::HSRichEdit& edit = TextCmd();
  // A new or modified document keeps its characters and takes the row only for saving. An
  // unchanged one is reopened in that row, flagged as the user's choice, with its selection put
  // back.
  if (ctx_.doc().isNew || ctx_.documents().IsModified()) {
    // The characters stay as they are; the file gets the new encoding when saved.
    SetTextCode(row);
    messages::ShowMessage(ctx_.messages(), messages::CatalogText(2, 5, {EncodingName(enc, row, false)}),
                          platform::MsgIcon::Information);
    ctx_.SetFocusCur();
  } else {
    // An unchanged file is read again in the chosen encoding, the selection kept.
    SetTextCode(row);
    int start = 0, end = 0;
    edit.GetSelection(start, end);
    host::OpenFlags flags;
    flags.userChoseEncoding = true;
    ctx_.documents().OpenDocument(ctx_.doc().fullPath, row, flags);
    edit.SetSelection(start, end);
  }
  // Stores enc.currentEncoding as it stands after SetTextCode and the reopen, rather than row
  // itself.
  WriteSettingNow(QStringLiteral("TextCode"), QString::number(enc.currentEncoding));
}

void EncodingCommands::AutoDetectCommand() {
  EncodingState& enc = ctx_.process().encoding;
  // Example: with row 3 in force, a reopen that detects row 5 leaves 5 as TextCode. A new document
  // is not reopened and stays automatic, so Finish gives back 3.
  const int remembered = BeginAutoDetect(enc);
  if (!ctx_.doc().isNew) ctx_.documents().OpenDocument(ctx_.doc().fullPath, kRowAutomatic);
  const int textCode = FinishAutoDetect(enc, remembered);
  SetTextCode(enc.currentEncoding);
  WriteSettingNow(QStringLiteral("TextCode"), QString::number(textCode));
  ctx_.process().restarting = false;
}

void EncodingCommands::ChooseLanguageGroup(int group) {
  // The menu is rebuilt for the new group before SetTextCode, so the check mark lands on the new
  // items. A negative row keeps the current encoding as the document's.
  const int row = ChangeLanguageGroup(ctx_.process().encoding, group, ctx_.process().settings);
  RebuildEncodingMenu();
  if (row >= 0)
    SetTextCode(row);
  else
    ctx_.doc().encoding = ctx_.process().encoding.currentEncoding;
  ctx_.SetFocusCur();
}

}  // namespace tvx::encodings
