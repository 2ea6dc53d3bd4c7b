/*
 * Builds the per-type entries of the run menu from the "Execute" section of the current settings
 * file and starts them on the document. It also runs the selected text as a command line, or opens
 * it as a file in a new window. `RebuildMenu` fills `items_` each time the File menu opens, and
 * `RunItem` indexes into it from 1. Index 0 opens the document with the desktop's program.
 * Failures come back as text and are shown in a warning.
 */
#include "integration/OpenInCommands.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QMenu>

#include "document/HSRichEdit.h"
#include "integration/CommandTemplates.h"
#include "integration/ShellOpen.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "search/MacroExpansion.h"
#include "settings/Settings.h"
#include "textops/LineEditing.h"

namespace tvx::integration {

namespace {

const QString kSection = QStringLiteral("Execute");

// Splits on ";", trims each part and drops empty ones: "a; ;b" gives a and b.
QStringList ListOf(const QString& text) {
  QStringList items;
  for (const QString& part : text.split(u';')) {
    const QString item = part.trimmed();
    if (!item.isEmpty()) items << item;
  }
  return items;
}

// Drops a single trailing break: CRLF, CR, LF or U+2029.
QString DropFinalBreak(QString text) {
  if (text.endsWith(QLatin1String("\r\n")))
    text.chop(2);
  else if (text.endsWith(u'\r') || text.endsWith(u'\n') || text.endsWith(QChar(0x2029)))
    text.chop(1);
  return text;
}

// Unlike `trimmed()`, this strips only blanks and tabs.
QString TrimBlanksAndTabs(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && (text.at(from) == u' ' || text.at(from) == u'\t')) ++from;
  while (to > from && (text.at(to - 1) == u' ' || text.at(to - 1) == u'\t')) --to;
  return text.mid(from, to - from);
}

// Trims the text, then strips one pair of surrounding quotes; a lone '"' stays.
QString Unquoted(QString text) {
  text = text.trimmed();
  if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
  return text;
}

}  // namespace

// The first group whose mask lists the extension, compared case-insensitively as a whole entry,
// supplies every item. Each item name in its ".Menu" list is read as caption, command and folder
// from ".Item", ".Cmd" and ".Dir". When no group matches, the list is empty.
std::vector<ExecuteItem> ExecuteItemsFor(const QString& extension, const QString& settingsFile) {
  std::vector<ExecuteItem> items;
  for (const QString& group : ListOf(settings::ReadIniString(kSection, QStringLiteral("Groups"), settingsFile))) {
    const QStringList mask = ListOf(settings::ReadIniString(kSection, group + QStringLiteral(".Mask"), settingsFile));
    if (!mask.contains(extension, Qt::CaseInsensitive)) continue;
    for (const QString& item : ListOf(settings::ReadIniString(kSection, group + QStringLiteral(".Menu"), settingsFile)))
      items.push_back({settings::ReadIniString(kSection, item + QStringLiteral(".Item"), settingsFile),
                       settings::ReadIniString(kSection, item + QStringLiteral(".Cmd"), settingsFile),
                       settings::ReadIniString(kSection, item + QStringLiteral(".Dir"), settingsFile)});
    break;  // the first group that takes the type
  }
  return items;
}

OpenInCommands::OpenInCommands(host::WindowContext& context) : host::FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_RunFile(0)"), [this] { RunItem(0); });
  OnMenu(QStringLiteral("mnu_ExecSel(0)"), [this] { ExecSel(0); });
  OnMenu(QStringLiteral("mnu_ExecSel(1)"), [this] { ExecSel(1); });
  // The command always returns true, so its key is always consumed.
  ctx_.RegisterCommand(QStringLiteral("OpenInMenu"), [this] { return OpenInMenu(); });
  // The items follow the document and the settings file: they are read again whenever
  // the File menu opens.
  if (QMenu* file = ctx_.menu(QStringLiteral("mnu_File")))
    connect(file, &QMenu::aboutToShow, this, [this] { RebuildMenu(); });
}

void OpenInCommands::RebuildMenu() {
  QMenu* menu = ctx_.menu(QStringLiteral("mnu_Run"));
  if (!menu) return;
  // Removes the entries added last time but keeps the fixed item 0.
  for (QAction* a : menu->actions())
    if (a->objectName().startsWith(QLatin1String("mnu_RunFile(")) && a->objectName() != QLatin1String("mnu_RunFile(0)"))
      delete a;
  items_ = ExecuteItemsFor(doc().extension, process().settings.currentPath);
  for (size_t i = 0; i < items_.size(); ++i) {
    auto* a = new QAction(items_[i].caption, menu);
    // Entries are numbered from 1; `RunItem` maps an index back to `items_[index - 1]`.
    a->setObjectName(QStringLiteral("mnu_RunFile(%1)").arg(i + 1));
    const int index = static_cast<int>(i) + 1;
    connect(a, &QAction::triggered, this, [this, index] { RunItem(index); });
    menu->addAction(a);
  }
}

// With no items, or no run menu, the document is opened at once instead of showing a menu at the
// cursor.
bool OpenInCommands::OpenInMenu() {
  RebuildMenu();
  QMenu* menu = ctx_.menu(QStringLiteral("mnu_Run"));
  if (items_.empty() || !menu)
    RunItem(0);
  else
    menu->popup(QCursor::pos());
  return true;
}

QString OpenInCommands::FileForPrograms() {
  // A new or modified document is passed as a preview copy, so the program sees the current text.
  // An empty result makes `RunItem` stop.
  if (doc().isNew || ctx_.documents().IsModified()) return ctx_.previews().WritePreviewCopy();
  return doc().fullPath;
}

void OpenInCommands::RunItem(int index) {
  // Valid indexes are 0 to `items_.size()`.
  if (index < 0 || index > static_cast<int>(items_.size())) return;
  const QString file = FileForPrograms();
  if (file.isEmpty()) return;
  const Starters starters = StartersOf();
  QString result;
  if (index == 0) {
    // The desktop shows the document with its program; the document itself is never run,
    // even when it carries the execute permission.
    result = OpenWithDesktop(file, starters);
  } else {
    const ExecuteItem& item = items_[index - 1];
    const ProgramCall call = ExpandCommand(
        item.command, {file, process().settings.paths.programFolder, QDir::tempPath()});
    result = integration::Shell_Open(call.program, call.arguments, item.folder, starters);
  }
  // A non-empty result is the error text.
  if (!result.isEmpty()) Warn(result, messages::kProgramTitle);
  ctx_.SetFocusCur();
}

Starters OpenInCommands::StartersOf() { return {*process().programStarter, *process().urlOpener}; }

QString OpenInCommands::Shell_Open(const QString& file, const QStringList& arguments, const QString& folder) {
  return integration::Shell_Open(file, arguments, folder, StartersOf());
}

QString OpenInCommands::MenuCaption(int mode) const {
  const QAction* item = ctx_.menuItem(QStringLiteral("mnu_ExecSel(%1)").arg(mode));
  // The caption has its "&" mnemonic markers removed; the program title is used when the item does
  // not exist.
  return item ? QString(item->text()).remove(u'&') : messages::kProgramTitle;
}

void OpenInCommands::Warn(const QString& text, const QString& title) {
  messages::ShowMessage(ctx_.messages(), text, platform::MsgIcon::Warning, platform::MsgButtons::Ok, title);
}

void OpenInCommands::ExecSel(int mode, const QString& aliasSuffix) {
  document::HSRichEdit& edit = TextCmd();
  int start = 0, end = 0;
  edit.GetSelection(start, end);
  // With no selection, the current paragraph is selected and used.
  if (start == end) textops::SelectParagraph(edit, true);
  QString text = TrimBlanksAndTabs(DropFinalBreak(edit.SelText())) + aliasSuffix;

  const QString title = MenuCaption(mode);
  if (text.isEmpty()) return Warn(messages::CatalogText(12, 8), title);
  if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0x2029)))
    return Warn(messages::CatalogText(12, 9), title);

  // A text ending in "=" names an alias. A final "*" before the "=" forces mode 1, and "_" forces
  // mode 0. The alias is looked up with that marker included. Example: "notes*=" looks up "notes*"
  // and opens the result in a new window.
  if (text.endsWith(u'=')) {
    const QString alias = text.chopped(1);
    const QChar marker = alias.isEmpty() ? QChar() : alias.back();
    if (marker == u'*') mode = 1;
    if (marker == u'_') mode = 0;
    const std::optional<QString> row = ctx_.substitutions().Get_IdStrList(alias);
    // The title follows the mode the marker may have changed.
    if (!row) return Warn(messages::CatalogText(12, 10, {alias}), MenuCaption(mode));
    // The alias's row is expanded with the window's macros and trimmed like the selection.
    text = TrimBlanksAndTabs(DropFinalBreak(search::ExpandMacros(*row, host::WindowMacroContext(ctx_))));
  }

  // Only the first ";" splits the text; with no ";" the folder is empty.
  const qsizetype semicolon = text.indexOf(u';');
  QString command = semicolon < 0 ? text : text.left(semicolon);
  QString folder = semicolon < 0 ? QString() : text.mid(semicolon + 1);
  while (command.endsWith(u' ') || command.endsWith(u'\t')) command.chop(1);
  while (folder.startsWith(u' ') || folder.startsWith(u'\t')) folder.remove(0, 1);

  if (mode == 1) {
    // Command and folder are unquoted separately and then joined. Example: "\"a b.txt\";/tmp"
    // gives "/tmp/a b.txt". An absolute command comes through `QDir::filePath` unchanged.
    const QString path = folder.isEmpty() ? Unquoted(command) : QDir(Unquoted(folder)).filePath(Unquoted(command));
    ctx_.programWindows().OpenInNewWindow(path, doc().editMode);
    return;
  }
  // In mode 0 the command is passed as written; only the folder is unquoted.
  const QString result =
      RunCommandLine(command, Unquoted(folder), StartersOf());
  if (!result.isEmpty()) Warn(result, MenuCaption(0));
}

}  // namespace tvx::integration
