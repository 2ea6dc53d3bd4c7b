#pragma once
// The keyboard layouts installed on the desktop, by the numbers the desktop gives layouts
// (the language in the low word). Only layouts that the program has key maps for are
// listed: a layout it cannot translate is of no use to it.
#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace tvx::platform {

constexpr quint32 kUsEnglishLayout = 0x04090409;
constexpr quint32 kRussianLayout = 0x04190419;

// In the desktop's order: the X server's keyboard layouts when the program runs on X11;
// elsewhere (no display that tells) US English and the layout of the user's locale
// language, when there is a map for it. Empty when the X server names none we know.
std::vector<quint32> InstalledKeyboardLayouts();

// The layouts of an X keyboard description's layout list ("us,ru", "ru", "de,us").
std::vector<quint32> LayoutsFromXkbNames(const QByteArray& layoutList);

}  // namespace tvx::platform
