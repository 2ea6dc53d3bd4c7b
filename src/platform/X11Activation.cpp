/*
 * Asks the X11 window manager to activate another window by sending an EWMH _NET_ACTIVE_WINDOW
 * client message to the root window of the connection's first screen. It returns false without
 * sending anything when the build has no XCB, when the application is not running on X11, when the
 * window id is 0, or when the atom cannot be resolved.
 */
#include "platform/X11Activation.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>

#if __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define TVX_HAVE_XCB 1
#endif

namespace tvx::platform {

bool RequestX11Activation(quint64 windowId) {
#ifdef TVX_HAVE_XCB
  if (windowId == 0 || !qApp) return false;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return false;
  xcb_connection_t* c = x11->connection();
  static const char kAtom[] = "_NET_ACTIVE_WINDOW";
  // The length passed is sizeof minus one, so the terminating NUL is not sent. An only_if_exists
  // of 0 makes the server create the atom if it does not exist yet.
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, sizeof kAtom - 1, kAtom);
  // XCB allocates the reply with malloc, so it must be released with free; the unique_ptr does
  // that on every return path below. A null reply means the request failed.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                      &std::free);
  if (!atom) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return false;
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = xcb_window_t(windowId);
  event.type = atom->atom;
  event.data.data32[0] = 2;  // source: a pager, which the user drives; window managers obey it
  event.data.data32[1] = XCB_CURRENT_TIME;
  // The message goes to the root window with both substructure masks, because that is where the
  // window manager listens for _NET_ACTIVE_WINDOW requests. Propagate is 0.
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  // XCB buffers requests, so without the flush the message could wait for some later flush. The
  // true returned below means the request was sent, not that the window was activated.
  xcb_flush(c);
  return true;
#else
  (void)windowId;
  return false;
#endif
}

}  // namespace tvx::platform
