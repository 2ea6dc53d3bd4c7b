#pragma once
// Keyboard layouts: the fixed US English and Russian key maps that turn text typed with
// the wrong layout into what the same keys give in the other one, and the record of the
// active input language that searches switch to the document's language and back.
//
// This platform gives a program no way to switch the desktop's layouts, so activating one
// only records it.
#include <QString>
#include <QStringView>
#include <vector>

#include "platform/KeyboardLayouts.h"

namespace tvx::textops {

using LayoutId = quint32;  // language in the low word, as the desktop numbers layouts
constexpr LayoutId kLatinLayout = platform::kUsEnglishLayout;
constexpr LayoutId kRussianLayout = platform::kRussianLayout;  // ЙЦУКЕН

// The key and shift state that type ch in layout; nullopt-like: key < 0 when no key of
// that layout types it (or there is no map for it).
struct KeyStroke {
  int key = -1;
  bool shift = false;
};
KeyStroke FindKey(LayoutId layout, char32_t ch);
// The character a key gives in a layout, U+0000 when it gives none.
char32_t KeyCharacter(LayoutId layout, int key, bool shift);

// Each character as typed in its layout (`other` for code points from 128 up, the Latin
// layout below) becomes what the same key gives without Shift in the other layout. A
// character typed with Shift becomes that character in upper case, or the shifted form
// of the punctuation ;'[]`,. that the key gives ("?" is typed on the key of "." in the
// Russian layout, so it gives ">"). CR, LF and characters that no key of their layout
// types stay as they are; so does everything when `other` is the Latin layout itself.
QString InvertLayout(QStringView text, LayoutId other);

struct KeyboardLayoutState {
  std::vector<LayoutId> list = {kLatinLayout, kRussianLayout};  // in the desktop's order
  LayoutId other = kRussianLayout;  // the first layout of the list that is not the Latin one
  LayoutId saved = kLatinLayout;    // the user's layout, sampled at the points where it may change
  LayoutId active = kLatinLayout;   // the layout a search made active, or the user's
};

// The list as installed: one entry with the Latin layout alone gives other = Latin.
KeyboardLayoutState MakeKeyboardLayoutState(std::vector<LayoutId> installed);

// The active layout becomes the saved one.
void SampleKeyboardLayout(KeyboardLayoutState& state);

// document: makes the first layout of the list whose language (low 8 bits) is
// documentLanguage active, unless there is none, documentLanguage is 0, or it is the
// saved layout. Otherwise: the saved layout becomes active again.
void SwitchKeyboardLayout(KeyboardLayoutState& state, bool document, int documentLanguage);

}  // namespace tvx::textops
