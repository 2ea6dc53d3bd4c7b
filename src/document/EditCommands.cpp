#include "document/EditCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocument>

#include "document/HSRichEdit.h"

namespace tvx::document {

EditCommands::EditCommands(host::WindowContext& context) : FeatureModule(context) {
  HSRichEdit& edit = ctx_.TextCmd();
  // Command states follow the editor.
  if (QTextDocument* doc = edit.findChild<QTextDocument*>()) {
    const auto refreshUndo = [this] { RefreshUndoStates(ctx_.TextCmd().CanUndo(), ctx_.TextCmd().CanRedo()); };
    connect(doc, &QTextDocument::undoAvailable, this, refreshUndo);
    connect(doc, &QTextDocument::redoAvailable, this, refreshUndo);
  }
  const auto refreshEdit = [this] {
    const HSRichEdit& e = ctx_.TextCmd();
    RefreshEditStates(e.CanCopy(), e.CanPaste(), e.ReadOnly());
  };
  connect(&edit, &HSRichEdit::SelectionChange, this, refreshEdit);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, refreshEdit);

  OnMenu(QStringLiteral("mnu_SelectAll"), [this] { SelectAllCommand(); });
  OnMenu(QStringLiteral("mnu_Undo"), [this] { ctx_.TextCmd().Undo(); });
  OnMenu(QStringLiteral("mnu_Redo"), [this] { ctx_.TextCmd().Redo(); });
}

void EditCommands::SelectAllCommand() {
  if (ctx_.iFocusCur() != 0) {
    ctx_.SetFocusCur();
    return;
  }
  // Anchor at the end, caret at the start: the view keeps showing the beginning.
  HSRichEdit& edit = ctx_.TextCmd();
  const int length = edit.TextLength(true);
  edit.SetSelection(length, 0);
}

void EditCommands::RefreshUndoStates(bool canUndo, bool canRedo) {
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Undo")); a && a->isEnabled() != canUndo) a->setEnabled(canUndo);
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Redo")); a && a->isEnabled() != canRedo) a->setEnabled(canRedo);
}

void EditCommands::RefreshEditStates(bool canCopy, bool canPaste, bool readOnly) {
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_copy"))) a->setEnabled(canCopy);
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Cut"))) a->setEnabled(canCopy && !readOnly);
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Paste"))) a->setEnabled(canPaste);
}

void EditCommands::RefreshStates() {
  const HSRichEdit& e = ctx_.TextCmd();
  RefreshEditStates(e.CanCopy(), e.CanPaste(), e.ReadOnly());
  RefreshUndoStates(e.CanUndo(), e.CanRedo());
}

void EditCommands::WindowReady() { RefreshStates(); }

void EditCommands::EditModeChanged(bool) {
  if (ctx_.process().startupDone) {
    const HSRichEdit& e = ctx_.TextCmd();
    RefreshEditStates(e.CanCopy(), e.CanPaste(), e.ReadOnly());
  }
}

}  // namespace tvx::document
