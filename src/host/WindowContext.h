#pragma once
// What a feature module gets from the window that hosts it: the window's shared state,
// the editor, the status strip, the dialogs, the menu items by name, the layout and the
// focus, and the services of the other features.
#include <QString>
#include <functional>

#include "document/DocumentState.h"
#include "host/ProcessState.h"
#include "host/Services.h"
#include "messages/MessageBox.h"
#include "search/MacroExpansion.h"
#include "settings/SetupState.h"

class QAction;
class QMenu;
class QWidget;

namespace tvx::document {
class HSRichEdit;
}

namespace tvx::host {

class StatusStrip;

class WindowContext {
 public:
  virtual ~WindowContext() = default;

  // Shared state: the process, the settings read at start-up, the current document.
  virtual ProcessState& process() = 0;
  virtual settings::SetupState& setup() = 0;
  virtual document::DocumentState& doc() = 0;
  virtual FileDialogValues& fileDialogs() = 0;

  // The editor: every text command goes through it.
  virtual document::HSRichEdit& TextCmd() = 0;
  virtual StatusStrip& status() = 0;
  // Every message box goes through this (it reaches the dialogs and gives the focus back).
  virtual const messages::MessageHost& messages() const = 0;
  virtual QWidget* window() = 0;

  // Menu items and menus by their names ("mnu_..."), also the items made at run time.
  virtual QAction* menuItem(const QString& name) const = 0;
  virtual QMenu* menu(const QString& name) const = 0;

  // The layout: the kind it is built for, and the switch to another kind.
  virtual document::DocKind docKind() const = 0;
  virtual void ApplyDocKind(document::DocKind kind) = 0;
  // Whether toolbar index is part of the layout; a band a module shows or hides is stored.
  virtual bool HasToolbar(int index) const = 0;
  virtual void ToolbarShown(int index, bool visible) = 0;

  // The pane with the logical focus: 0 the document, 1 the search bar.
  virtual int& iFocusCur() = 0;
  // Keyboard focus back to the current pane after a command.
  virtual void SetFocusCur() = 0;
  virtual void SetFocusCurAll() = 0;

  // Opening a document whose type belongs to another settings group switches to it.
  virtual void SwitchSettingsForDocument(const QString& extension) = 0;
  // Tells every module that the document's mode changed.
  virtual void EditModeChanged(bool edit) = 0;

  virtual DocumentService& documents() = 0;
  virtual EncodingService& encodings() = 0;
  virtual SearchService& search() = 0;
  virtual KeyboardLayoutService& keyboardLayouts() = 0;
  virtual SubstitutionListService& substitutions() = 0;
  virtual PositionService& positions() = 0;
  virtual ProgramWindowService& programWindows() = 0;
  virtual HistoryService& history() = 0;
  virtual FileListService& fileLists() = 0;
  virtual PreviewService& previews() = 0;
  virtual ExecutionService& execution() = 0;
  virtual WebViewService& webView() = 0;

  // Commands by name, for the key table: a feature registers what it carries out; a name
  // that no feature registered is a menu item, run when it is enabled. RunCommand is false
  // when the command did not apply (the key then goes to the editor) or does not exist.
  virtual void RegisterCommand(const QString& name, std::function<bool()> run) = 0;
  virtual bool RunCommand(const QString& name) = 0;

  // ---- The text's font and colours
  virtual AppearanceService& appearance() = 0;
};

// A caption as menu text: Qt reads a single "&" as a mnemonic marker and hides it.
QString MenuText(const QString& caption);

// A widget property: true on a widget that reads its Ctrl and Alt keys by their physical
// place itself, so the window's menu shortcuts do not take them first.
inline constexpr char kOwnKeysProperty[] = "tvxOwnKeys";

// A menu item's property: the tooltip its toolbar button shows instead of the caption
// (set it before the item's own tooltip, which tells the button to look again).
inline constexpr char kButtonTipProperty[] = "tvxButtonTip";

// Macros as the window expands them in what the user typed: the settings and program
// folders, the document's encoding, the substitution list's aliases, read failures shown
// in a message box.
search::MacroContext WindowMacroContext(WindowContext& ctx);

}  // namespace tvx::host
