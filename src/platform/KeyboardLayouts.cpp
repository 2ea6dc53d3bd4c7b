/*
 * Finds the installed layouts. When the application runs on an X11 connection, the layout field of
 * the root window's _XKB_RULES_NAMES property is split on commas, and each "us" or "ru" is mapped
 * to its layout number. Without that property, the list is US English, plus Russian when the
 * environment's locale has the Russian primary language.
 */
#include "platform/KeyboardLayouts.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/LocaleInfo.h"

#if __has_include(<xcb/xcb.h>) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define TVX_HAVE_XCB 1
#endif

namespace tvx::platform {

namespace {

// The layout list of the X server's keyboard description: the third of the strings in the
// root window's _XKB_RULES_NAMES (rules, model, layouts, variants, options). Nothing when
// this is no X11 session or the server does not say.
std::optional<QByteArray> XkbLayoutList() {
#ifdef TVX_HAVE_XCB
  if (!qApp) return std::nullopt;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return std::nullopt;
  xcb_connection_t* c = x11->connection();
  static const char kAtom[] = "_XKB_RULES_NAMES";
  using Reply = std::unique_ptr<void, decltype(&std::free)>;
  // The only-if-exists flag of 1 asks for no new atom, so a server that never set the property
  // answers XCB_ATOM_NONE.
  const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(c, 1, sizeof kAtom - 1, kAtom);
  auto* atom = xcb_intern_atom_reply(c, atomCookie, nullptr);
  const Reply atomHolder(atom, &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return std::nullopt;
  const xcb_get_property_cookie_t cookie =
      xcb_get_property(c, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024);
  auto* property = xcb_get_property_reply(c, cookie, nullptr);
  const Reply propertyHolder(property, &std::free);
  if (!property || property->format != 8) return std::nullopt;
  const QByteArray value(static_cast<const char*>(xcb_get_property_value(property)),
                         xcb_get_property_value_length(property));
  // Format 8 means the value is bytes, and its fields are NUL-separated, so
  // "evdev\0pc105\0us,ru\0..." gives "us,ru" as the third field.
  const QList<QByteArray> fields = value.split('\0');
  if (fields.size() < 3) return std::nullopt;
  return fields[2];
#else
  return std::nullopt;
#endif
}

}  // namespace

std::vector<quint32> LayoutsFromXkbNames(const QByteArray& layoutList) {
  std::vector<quint32> layouts;
  for (const QByteArray& name : layoutList.split(',')) {
    const QByteArray n = name.trimmed().toLower();
    if (n == "us") layouts.push_back(kUsEnglishLayout);
    else if (n == "ru") layouts.push_back(kRussianLayout);
  }
  return layouts;
}

std::vector<quint32> InstalledKeyboardLayouts() {
  // A property that names only unknown layouts yields an empty list, not the fallback.
  if (const std::optional<QByteArray> names = XkbLayoutList()) return LayoutsFromXkbNames(*names);
  std::vector<quint32> layouts{kUsEnglishLayout};
  // The low 10 bits are the primary language: 1049 & 0x3ff is 0x19, the same as the Russian
  // layout's.
  if ((DetectThreadLocale().lcid & 0x3ff) == (kRussianLayout & 0x3ff)) layouts.push_back(kRussianLayout);
  return layouts;
}

}  // namespace tvx::platform
