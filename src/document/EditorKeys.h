#pragma once
// Key codes as the editor's key events report them: Windows-like virtual-key numbers taken
// from the physical key, so that Ctrl+B is Ctrl+B under a Russian layout too, and the
// modifier state as a bit set (1 Shift, 2 Ctrl, 4 Alt).
#include <Qt>

class QKeyEvent;

namespace tvx::document {

enum ModifierBits { kShiftBit = 1, kCtrlBit = 2, kAltBit = 4 };

// Virtual-key numbers the program's key tables use.
enum VirtualKey {
  kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkShift = 16, kVkControl = 17, kVkMenu = 18,
  kVkEscape = 27, kVkSpace = 32, kVkPrior = 33, kVkNext = 34, kVkEnd = 35, kVkHome = 36,
  kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkInsert = 45, kVkDelete = 46,
  kVkNumpad0 = 96, kVkMultiply = 106, kVkAdd = 107, kVkSubtract = 109, kVkDecimal = 110,
  kVkDivide = 111, kVkF1 = 112, kVkOemPlus = 187, kVkOemMinus = 189,
};

int ModifierStateOf(Qt::KeyboardModifiers modifiers);
// The other way round.
Qt::KeyboardModifiers ModifiersOfState(int state);

// The virtual key of a key event: from the native scan code (xkb key code) when there is
// one, otherwise from the Qt key, reading Cyrillic letters at their Russian-layout places.
int VirtualKeyCode(const QKeyEvent& event);

// Combinations the editor never acts on by itself: the program's own handlers and menu
// shortcuts do. Without Ctrl: Tab. With Ctrl (Shift or Alt may be held too): A B C E I L
// N P R U V W X Y Z, Space, numpad plus and minus, the main keyboard's '=' and '-'.
bool IsReservedKey(int virtualKey, int modifierState);

}  // namespace tvx::document
