/*
 * Turns Qt key events into the program's virtual key numbers and Shift/Ctrl/Alt bits, and tells
 * which key combinations are reserved. VirtualKeyCode tries the physical scan code first, so a key
 * gives the same code under any keyboard layout, and falls back to Qt's key value, where Russian
 * letters without a scan code go to the key that carries them. ModifierStateOf and
 * ModifiersOfState convert between Qt flags and the three bits; IsReservedKey works on the numbers
 * these produce.
 */
#include "document/EditorKeys.h"

#include <QKeyEvent>

namespace tvx::document {

namespace {

// xkb key code (evdev code + 8) of the keys whose meaning depends on the layout.
int VirtualKeyFromScanCode(quint32 scanCode) {
  // Any scan code below 8, including 0 when none was reported, gives 0, so Qt's key value decides.
  if (scanCode < 8) return 0;
  // Example: scan code 24 becomes 16 after the subtraction and gives 'Q', whatever character the
  // active layout puts on that key. Codes not listed give 0.
  switch (scanCode - 8) {
    case 2: return '1'; case 3: return '2'; case 4: return '3'; case 5: return '4';
    case 6: return '5'; case 7: return '6'; case 8: return '7'; case 9: return '8';
    case 10: return '9'; case 11: return '0';
    case 12: return kVkOemMinus; case 13: return kVkOemPlus;
    case 16: return 'Q'; case 17: return 'W'; case 18: return 'E'; case 19: return 'R';
    case 20: return 'T'; case 21: return 'Y'; case 22: return 'U'; case 23: return 'I';
    case 24: return 'O'; case 25: return 'P'; case 26: return 219; case 27: return 221;
    case 30: return 'A'; case 31: return 'S'; case 32: return 'D'; case 33: return 'F';
    case 34: return 'G'; case 35: return 'H'; case 36: return 'J'; case 37: return 'K';
    case 38: return 'L'; case 39: return 186; case 40: return 222; case 41: return 192;
    case 43: return 220;
    case 44: return 'Z'; case 45: return 'X'; case 46: return 'C'; case 47: return 'V';
    case 48: return 'B'; case 49: return 'N'; case 50: return 'M';
    case 51: return 188; case 52: return 190; case 53: return 191;
    case 55: return kVkMultiply; case 57: return kVkSpace; case 74: return kVkSubtract;
    case 78: return kVkAdd; case 86: return 226; case 98: return kVkDivide;
    default: return 0;
  }
}

// Russian (ЙЦУКЕН) letters at the key that carries them, for events without a scan code.
int VirtualKeyFromCyrillic(int key) {
  // The two arrays run in parallel, the i-th letter standing for the i-th key; the literal's
  // closing zero ends the loop. Example: 'ф' is upper-cased to 'Ф' at index 12, giving 'A'.
  static const char16_t kLetters[] = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
  static const int kKeys[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 219, 221,
                              'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 186, 222,
                              'Z', 'X', 'C', 'V', 'B', 'N', 'M', 188, 190, 192};
  // Lower-case letters are upper-cased first, so both cases find their entry.
  const QChar upper = QChar(char16_t(key)).toUpper();
  for (int i = 0; kLetters[i]; ++i)
    if (kLetters[i] == upper.unicode()) return kKeys[i];
  return 0;
}

int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers & Qt::KeypadModifier;
  if (keypad) {
    // Keypad digits count up from kVkNumpad0: keypad 7 gives kVkNumpad0 + 7. Other keypad keys not
    // listed, such as Enter, fall through to the general mapping.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return kVkNumpad0 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Plus: return kVkAdd;
      case Qt::Key_Minus: return kVkSubtract;
      case Qt::Key_Asterisk: return kVkMultiply;
      case Qt::Key_Slash: return kVkDivide;
      // The keypad's decimal key gives kVkDecimal whether it produces a period or a comma.
      case Qt::Key_Period: case Qt::Key_Comma: return kVkDecimal;
      default: break;
    }
  }
  // Qt's values for A–Z and 0–9 equal the ASCII upper-case letters and digits, so they are
  // returned unchanged.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;  // the same numbers
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
  // Function keys map in order: F5 gives kVkF1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return kVkF1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return: case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt: case Qt::Key_AltGr: return kVkMenu;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    // Shifted digits of the US layout stand for their keys.
    case Qt::Key_Exclam: return '1'; case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3'; case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5'; case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7'; case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9'; case Qt::Key_ParenRight: return '0';
    // From here both characters of one key map to the same code, so a symbol typed with or without
    // Shift still names its key.
    case Qt::Key_Minus: case Qt::Key_Underscore: return kVkOemMinus;
    case Qt::Key_Equal: case Qt::Key_Plus: return kVkOemPlus;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    default: break;
  }
  // Only the Unicode Cyrillic block goes to the letter table; any other value gives 0.
  if (key >= 0x400 && key <= 0x4FF) return VirtualKeyFromCyrillic(key);
  return 0;
}

}  // namespace

// Only Shift, Ctrl and Alt are kept; Meta and the keypad flag are dropped, so ModifiersOfState
// gives back exactly these three.
int ModifierStateOf(Qt::KeyboardModifiers modifiers) {
  int state = 0;
  if (modifiers & Qt::ShiftModifier) state |= kShiftBit;
  if (modifiers & Qt::ControlModifier) state |= kCtrlBit;
  if (modifiers & Qt::AltModifier) state |= kAltBit;
  return state;
}

Qt::KeyboardModifiers ModifiersOfState(int state) {
  Qt::KeyboardModifiers modifiers;
  if (state & kShiftBit) modifiers |= Qt::ShiftModifier;
  if (state & kCtrlBit) modifiers |= Qt::ControlModifier;
  if (state & kAltBit) modifiers |= Qt::AltModifier;
  return modifiers;
}

int VirtualKeyCode(const QKeyEvent& event) {
  // Numpad digits change meaning with Num Lock and are not in the scan-code table: Qt
  // already tells them apart.
  if (const int vk = VirtualKeyFromScanCode(event.nativeScanCode())) return vk;
  // Reached when the scan-code table answers 0: arrows, function keys, keypad digits and events
  // without a scan code.
  return VirtualKeyFromQtKey(event.key(), event.modifiers());
}

bool IsReservedKey(int virtualKey, int modifierState) {
  // Without Ctrl only Tab is reserved, whatever Shift or Alt say, so Shift+Tab is reserved. With
  // Ctrl only the Ctrl bit is tested: Ctrl+Alt+C is reserved, and Ctrl+Tab is not.
  if (!(modifierState & kCtrlBit)) return virtualKey == kVkTab;
  switch (virtualKey) {
    case 'A': case 'B': case 'C': case 'E': case 'I': case 'L': case 'N': case 'P':
    case 'R': case 'U': case 'V': case 'W': case 'X': case 'Y': case 'Z':
    case kVkSpace: case kVkAdd: case kVkOemPlus: case kVkSubtract: case kVkOemMinus:
      return true;
    default:
      return false;
  }
}

}  // namespace tvx::document
