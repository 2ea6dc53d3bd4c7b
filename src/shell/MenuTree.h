#pragma once
// The main window's menu tree as a static table, one row per item in menu order.
#include <span>

namespace tvx::shell {

enum MenuItemFlag : unsigned {
  kMenuSeparator = 1u << 0,
  kMenuDisabled = 1u << 1,       // disabled at start
  kMenuHidden = 1u << 2,         // not visible at start
  kMenuChecked = 1u << 3,        // checked at start (implies checkable)
  kMenuCheckable = 1u << 4,      // a toggle, or an item array whose elements carry check marks
  kMenuRunTimeCaption = 1u << 5  // the caption is filled in at run time
};

struct MenuRow {
  int depth;             // 0 = top menu of the menu bar
  const char* name;      // object name, e.g. "mnu_New", "mnu_StrEdit(3)"
  const char* caption;   // UTF-8, exactly as shown; empty when captioned at run time or from the catalog
  const char* shortcut;  // the menu accelerator in portable text ("Ctrl+Shift+F3"), or empty
  unsigned flags;        // MenuItemFlag bits
  int catalogEntry;      // entry of catalog 1 that gives the caption, or -1
};

// All rows: the visible top menus, "?", then the hidden top menus mnu_ListFiles,
// mnu_FileList and mnu_GotoMenu. An item array's element 0 is its template; the other
// elements are made at run time.
std::span<const MenuRow> MenuTreeRows();

}  // namespace tvx::shell
