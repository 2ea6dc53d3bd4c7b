#pragma once
// Bringing another process's window forward on X11. Window managers that prevent focus
// stealing often turn that process's own activation into a mere "demands attention"
// flash; a request from the process the user is working in is honoured.
#include <QtGlobal>

namespace tvx::platform {

// Asks the window manager to activate the X11 window; false when this is not an X11
// session (offscreen, Wayland) or the window id is 0.
bool RequestX11Activation(quint64 windowId);

}  // namespace tvx::platform
