/*
 * Keeps the Undo, Redo, Copy, Cut and Paste menu items enabled to match the editor, and binds
 * Select All, Undo and Redo to their commands. Item states are refreshed from editor and clipboard
 * signals, from WindowReady for the first state, and from EditModeChanged once startup is done.
 * Every refresh reads the editor's current answers rather than a signal's arguments, so one
 * handler serves several signals.
 */
#include "document/EditCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextDocument>

#include "document/HSRichEdit.h"
#include "host/StatusStrip.h"
#include "messages/Catalogs.h"
#include "platform/BusyCursor.h"

namespace tvx::document {

EditCommands::EditCommands(host::WindowContext& context) : FeatureModule(context) {
  HSRichEdit& edit = ctx_.TextCmd();
  // Command states follow the editor.
  const auto refreshUndo = [this] { RefreshUndoStates(ctx_.TextCmd().CanUndo(), ctx_.TextCmd().CanRedo()); };
  // The undo and redo signals are taken from the editor's QTextDocument child only when one is
  // found; UndoStateChanged is connected either way.
  if (QTextDocument* doc = edit.findChild<QTextDocument*>()) {
    connect(doc, &QTextDocument::undoAvailable, this, refreshUndo);
    connect(doc, &QTextDocument::redoAvailable, this, refreshUndo);
  }
  connect(&edit, &HSRichEdit::UndoStateChanged, this, refreshUndo);
  const auto refreshEdit = [this] {
    const HSRichEdit& e = ctx_.TextCmd();
    RefreshEditStates(e.CanCopy(), e.CanPaste(), e.ReadOnly());
  };
  connect(&edit, &HSRichEdit::SelectionChange, this, refreshEdit);
  // A clipboard change alters CanPaste even when the selection stays the same.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, refreshEdit);

  OnMenu(QStringLiteral("mnu_SelectAll"), [this] { SelectAllCommand(); });
  OnMenu(QStringLiteral("mnu_Undo"), [this] { UndoRedoCommand(true); });
  OnMenu(QStringLiteral("mnu_Redo"), [this] { UndoRedoCommand(false); });
}

void EditCommands::UndoRedoCommand(bool undo) {
  HSRichEdit& edit = ctx_.TextCmd();
  const QString busyText = messages::CatalogEntry(12, undo ? 11 : 12);
  platform::BusyCursor busy;
  ctx_.status().SetLCaption(busyText);
  // A step made of many changes shows how far it has come.
  const QMetaObject::Connection progress =
      connect(&edit, &HSRichEdit::ProgressStatus, this,
              [this, busyText](int amount, int total) { ctx_.status().ShowProgress(amount, total, busyText); });
  if (undo) edit.Undo();
  else edit.Redo();
  disconnect(progress);
  // Progress and caption are cleared after the step, leaving the status strip as it was before the
  // command.
  ctx_.status().ClearProgress();
  ctx_.status().SetLCaption(QString());
}

void EditCommands::SelectAllCommand() {
  // When iFocusCur() is not 0 the command only calls SetFocusCur and selects nothing.
  if (ctx_.iFocusCur() != 0) {
    ctx_.SetFocusCur();
    return;
  }
  // Anchor at the end, caret at the start: the view keeps showing the beginning.
  HSRichEdit& edit = ctx_.TextCmd();
  const int length = edit.TextLength(true);
  // With a text length of 10 this is SetSelection(10, 0).
  edit.SetSelection(length, 0);
}

void EditCommands::RefreshUndoStates(bool canUndo, bool canRedo) {
  // setEnabled is called only when the state differs; a missing item is skipped.
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Undo")); a && a->isEnabled() != canUndo) a->setEnabled(canUndo);
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_Redo")); a && a->isEnabled() != canRedo) a->setEnabled(canRedo);
}

void EditCommands::RefreshEditStates(bool canCopy, bool canPaste, bool readOnly) {
  if (QAction* a = ctx_.menuItem(QStringLiteral("mnu_copy"))) a->setEnabled(canCopy);
  // Cut needs both a copyable selection and a writable editor: a read-only editor with a selection
  // has Copy on and Cut off.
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
  // Before startupDone nothing is refreshed here, and the undo items are never touched by a mode
  // change.
  if (ctx_.process().startupDone) {
    const HSRichEdit& e = ctx_.TextCmd();
    RefreshEditStates(e.CanCopy(), e.CanPaste(), e.ReadOnly());
  }
}

}  // namespace tvx::document
