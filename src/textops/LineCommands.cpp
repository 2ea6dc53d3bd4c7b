/*
 * Routes the 23 mnu_StrEdit items, and the Tab key through "IndentOrTab", to the line operations.
 * Items 0 and 1 select the paragraph. The others are mapped to a line operation code and run
 * through textops::ApplyLineOperation with a feedback callback that drives the status caption and
 * a busy cursor. The four insert and delete operations first ask for a text. That text is kept in
 * remembered_ per side, read from the settings on first use and written back when it changes.
 */
#include "textops/LineCommands.h"

#include <QAction>

#include "document/EditorKeys.h"
#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "platform/BusyCursor.h"
#include "search/MacroExpansion.h"
#include "settings/Settings.h"
#include "textops/LineEditing.h"
#include "textops/LineOperations.h"

#include <memory>

namespace tvx::textops {

namespace {

constexpr int kItemCount = 23;
// Index 0 holds the text for line starts, 1 for line ends, matching remembered_.
const QString kRememberedKeys[2] = {QStringLiteral("StrToBegin"), QStringLiteral("StrToEnd")};

}  // namespace

LineCommands::LineCommands(host::WindowContext& context) : FeatureModule(context) {
  for (int i = 0; i < kItemCount; ++i)
    OnMenu(QStringLiteral("mnu_StrEdit(%1)").arg(i), [this, i] { StrEditCommand(i); });
  // Tab: the touched paragraphs indented, or, where that does not apply, one TAB typed
  // (the editor never types it by itself).
  ctx_.RegisterCommand(QStringLiteral("IndentOrTab"), [this] {
    // The TAB is typed only when no indent was applied and the editor is writable; the command
    // returns true either way.
    if (!ApplyLineOperation(kIndent, QString()) && !TextCmd().ReadOnly()) TextCmd().SetSelText(QStringLiteral("\t"));
    return true;
  });
}

void LineCommands::ReadSettings() {
  // Emptying the cache makes the next RememberedText read the settings again.
  remembered_[0].clear();
  remembered_[1].clear();
}

QString LineCommands::RememberedText(bool atEnd) {
  QString& text = remembered_[atEnd ? 1 : 0];
  // An empty cached text counts as not loaded, so a stored empty value is read again on every
  // call.
  if (text.isEmpty()) text = settings::ReadSetupRaw(ctx_.process().settings, kRememberedKeys[atEnd ? 1 : 0]);
  return text;
}

void LineCommands::StrEditCommand(int index) {
  if (index == 0 || index == 1) {
    SelectParagraph(TextCmd(), index == 1);
    return;
  }
  const int code = LineOpOfMenuIndex(index);
  // A negative code means the index has no line operation, and nothing is done.
  if (code < 0) return;
  QString text;
  if (code == kInsertAtStart || code == kInsertAtEnd || code == kDeleteAtStart || code == kDeleteAtEnd) {
    const std::optional<QString> answer = AskText(index);
    if (!answer) return;
    text = *answer;
  }
  ApplyLineOperation(code, text);
}

bool LineCommands::ApplyLineOperation(int code, const QString& text) {
  std::unique_ptr<platform::BusyCursor> busy;
  // A non-empty caption starts a busy cursor, replacing any earlier one; an empty caption releases
  // it. busy lives until this call returns, so the cursor cannot outlast the operation.
  const LineFeedback feedback = [this, &busy](const QString& caption) {
    if (caption.isEmpty()) busy.reset();
    else busy = std::make_unique<platform::BusyCursor>();
    ctx_.status().SetLCaption(caption);
  };
  return textops::ApplyLineOperation(TextCmd(), code, text, feedback);
}

std::optional<QString> LineCommands::AskText(int index) {
  // The prompt's catalog entry follows the index: 12 gives entry 3, 15 gives entry 6.
  const bool atEnd = index >= 14;
  const QString remembered = RememberedText(atEnd);

  platform::InputBoxRequest request;
  request.prompt = messages::CatalogEntry(9, 3 + (index - 12)) + messages::CatalogEntry(9, 7);
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_StrEdit(%1)").arg(index)))
    request.title = item->text().replace(QLatin1String("&&"), QLatin1String("&"));
  request.text = remembered;
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  ctx_.SetFocusCur();
  // A cancelled or empty answer stops the whole operation.
  if (!answer || answer->isEmpty()) return std::nullopt;

  const search::MacroContext macros = host::WindowMacroContext(ctx_);
  // The answer is kept as it would be stored, so that what is applied now is what the
  // stored text gives the next time.
  const QString encoded = search::EncodeForIni(*answer, macros);
  if (encoded != remembered) {
    remembered_[atEnd ? 1 : 0] = encoded;
    QString error;
    const settings::SettingsFiles& files = ctx_.process().settings;
    const QString& key = kRememberedKeys[atEnd ? 1 : 0];
    // The cache is already updated when the write fails, so the new text is used in this session
    // and the error is shown with the settings file's name.
    if (!settings::WriteSetupValue(files, key, encoded, &error))
      messages::ShowMessage(ctx_.messages(),
                            messages::CatalogText(14, 10, {settings::SetupFileFor(files, key)}) +
                                QStringLiteral("\r\n") + error,
                            platform::MsgIcon::Error);
  }
  // The two macro flags are set to false for this expansion, so the stored text is expanded the
  // same way each time.
  search::MacroFlagScope listMode(&search::MacroFlags::listModeOutput, false);
  search::MacroFlagScope crLf(&search::MacroFlags::crLfMode, false);
  return search::ExpandMacros(encoded, macros);
}

}  // namespace tvx::textops
