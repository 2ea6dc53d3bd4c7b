#pragma once
// The toolbars of the main window by number: the number is what the "Tlbars" setting
// and the "Панели инструментов" items store.

namespace tvx::host {

enum ToolbarIndex { kStandardBar = 0, kSearchBar = 1, kWebBar = 2, kStatusBar = 3 };

}  // namespace tvx::host
