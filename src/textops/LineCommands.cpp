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
const QString kRememberedKeys[2] = {QStringLiteral("StrToBegin"), QStringLiteral("StrToEnd")};

using document::kAltBit;
using document::kCtrlBit;
using document::kShiftBit;

// The keys the items' captions name. Tab without modifiers is handled apart: it types a
// TAB when the indent does not apply.
struct CaptionKey {
  int key;
  int shift;  // the whole modifier state
  int item;   // mnu_StrEdit(item)
  bool editOnly;
};
constexpr CaptionKey kCaptionKeys[] = {
    {document::kVkUp, kShiftBit | kAltBit, 0, false},
    {document::kVkDown, kShiftBit | kAltBit, 1, false},
    {'Y', kCtrlBit, 3, true},
    {'Y', kCtrlBit | kShiftBit, 4, true},
    {document::kVkTab, kShiftBit, 7, true},
    {document::kVkTab, kCtrlBit | kShiftBit, 8, true},
    {'1', kAltBit, 9, true},
    {'2', kAltBit, 10, true},
    {'3', kAltBit, 12, true},
    {'4', kAltBit, 13, true},
    {'5', kAltBit, 17, true},
    {'6', kAltBit, 19, true},
    {'7', kAltBit, 20, true},
    {'8', kAltBit, 21, true},
    {'9', kAltBit, 22, true},
};

}  // namespace

LineCommands::LineCommands(host::WindowContext& context) : FeatureModule(context) {
  for (int i = 0; i < kItemCount; ++i)
    OnMenu(QStringLiteral("mnu_StrEdit(%1)").arg(i), [this, i] { StrEditCommand(i); });
  connect(&TextCmd(), &document::HSRichEdit::KeyDown, this, &LineCommands::onEditorKeyDown);
}

void LineCommands::onEditorKeyDown(int* keyCode, int* shift) {
  if (ctx_.process().loading) return;
  const int key = *keyCode;
  const int bits = *shift;
  const bool editMode = doc().editMode;
  if (key == document::kVkTab && bits == 0) {
    // The editor never types a Tab by itself: outside edit mode the key does nothing.
    *keyCode = 0;
    if (!editMode) return;
    if (!ApplyLineOperation(kIndent, QString()) && !TextCmd().ReadOnly()) TextCmd().SetSelText(QStringLiteral("\t"));
    return;
  }
  for (const CaptionKey& k : kCaptionKeys) {
    if (k.key != key || k.shift != bits || (k.editOnly && !editMode)) continue;
    *keyCode = 0;
    StrEditCommand(k.item);
    return;
  }
}

void LineCommands::ReadSettings() {
  remembered_[0].clear();
  remembered_[1].clear();
}

QString LineCommands::RememberedText(bool atEnd) {
  QString& text = remembered_[atEnd ? 1 : 0];
  if (text.isEmpty()) text = settings::ReadSetupRaw(ctx_.process().settings, kRememberedKeys[atEnd ? 1 : 0]);
  return text;
}

void LineCommands::StrEditCommand(int index) {
  if (index == 0 || index == 1) {
    SelectParagraph(TextCmd(), index == 1);
    return;
  }
  const int code = LineOpOfMenuIndex(index);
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
  const LineFeedback feedback = [this, &busy](const QString& caption) {
    if (caption.isEmpty()) busy.reset();
    else busy = std::make_unique<platform::BusyCursor>();
    ctx_.status().SetLCaption(caption);
  };
  return textops::ApplyLineOperation(TextCmd(), code, text, feedback);
}

std::optional<QString> LineCommands::AskText(int index) {
  const bool atEnd = index >= 14;
  const QString remembered = RememberedText(atEnd);

  platform::InputBoxRequest request;
  request.prompt = messages::CatalogEntry(9, 3 + (index - 12)) + messages::CatalogEntry(9, 7);
  if (QAction* item = ctx_.menuItem(QStringLiteral("mnu_StrEdit(%1)").arg(index)))
    request.title = item->text().replace(QLatin1String("&&"), QLatin1String("&"));
  request.text = remembered;
  const std::optional<QString> answer = ctx_.messages().dialogs->inputBox(request);
  ctx_.SetFocusCur();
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
    if (!settings::WriteSetupValue(files, key, encoded, &error))
      messages::ShowMessage(ctx_.messages(),
                            messages::CatalogText(14, 10, {settings::SetupFileFor(files, key)}) +
                                QStringLiteral("\r\n") + error,
                            platform::MsgIcon::Error);
  }
  search::MacroFlagScope listMode(&search::MacroFlags::listModeOutput, false);
  search::MacroFlagScope crLf(&search::MacroFlags::crLfMode, false);
  return search::ExpandMacros(encoded, macros);
}

}  // namespace tvx::textops
