#include "textops/KeyboardLayout.h"

#include <algorithm>

namespace tvx::textops {

namespace {

struct KeyMap {
  LayoutId id;
  const char16_t* plain;    // the keys in US order: ` 1..0 - = q..] \ a..' z../ and space
  const char16_t* shifted;  // the same keys with Shift
};

// One entry per key; both rows of a map have the same length.
constexpr KeyMap kMaps[] = {
    {kLatinLayout, u"`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./ ",
     u"~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>? "},
    {kRussianLayout, u"ё1234567890-=йцукенгшщзхъ\\фывапролджэячсмитьбю. ",
     u"Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪ/ФЫВАПРОЛДЖЭЯЧСМИТЬБЮ, "},
};
constexpr int kKeyCount = 48;

// Keys whose shifted character is not their capital, and those characters, in the same order.
constexpr QStringView kUnshiftedPunctuation = u";'[]`,.";
constexpr QStringView kShiftedPunctuation = u":\"{}~<>";

const KeyMap* MapOf(LayoutId layout) {
  for (const KeyMap& map : kMaps)
    if (map.id == layout) return &map;
  return nullptr;
}

}  // namespace

KeyStroke FindKey(LayoutId layout, char32_t ch) {
  const KeyMap* map = MapOf(layout);
  if (!map || ch > 0xFFFF) return {};
  for (const bool shift : {false, true}) {
    const char16_t* row = shift ? map->shifted : map->plain;
    for (int key = 0; key < kKeyCount; ++key)
      if (row[key] == ch) return {key, shift};
  }
  return {};
}

char32_t KeyCharacter(LayoutId layout, int key, bool shift) {
  const KeyMap* map = MapOf(layout);
  if (!map || key < 0 || key >= kKeyCount) return 0;
  return (shift ? map->shifted : map->plain)[key];
}

QString InvertLayout(QStringView text, LayoutId other) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'\r' || c == u'\n') {
      out += ch;
      continue;
    }
    const LayoutId source = c >= 128 ? other : kLatinLayout;
    const LayoutId target = source == kLatinLayout ? other : kLatinLayout;
    // With the Latin layout alone there is no other layout to have typed in.
    const KeyStroke stroke = source == target ? KeyStroke{} : FindKey(source, c);
    char32_t translated = stroke.key < 0 ? 0 : KeyCharacter(target, stroke.key, false);
    if (translated && stroke.shift) {
      // Shift on the target's key: its punctuation's shifted form, or its letter's capital.
      const qsizetype at = kUnshiftedPunctuation.indexOf(QChar(char16_t(translated)));
      translated = at >= 0 ? kShiftedPunctuation[at].unicode() : QChar::toUpper(translated);
    }
    // No map has characters beyond the BMP, so halves of a surrogate pair are never typed.
    out += translated ? QChar(char16_t(translated)) : ch;
  }
  return out;
}

KeyboardLayoutState MakeKeyboardLayoutState(std::vector<LayoutId> installed) {
  KeyboardLayoutState state;
  if (installed.empty()) installed = {kLatinLayout, kLatinLayout};
  if (installed.size() > 32) installed.resize(32);
  state.list = std::move(installed);
  const auto other = std::find_if(state.list.begin(), state.list.end(), [](LayoutId id) { return id != kLatinLayout; });
  state.other = other != state.list.end() ? *other : kLatinLayout;
  state.saved = state.active = state.list.front();
  return state;
}

void SampleKeyboardLayout(KeyboardLayoutState& state) { state.saved = state.active; }

void SwitchKeyboardLayout(KeyboardLayoutState& state, bool document, int documentLanguage) {
  if (!document) {
    state.active = state.saved;
    return;
  }
  if ((documentLanguage & 0xFF) == 0) return;
  const auto match = std::find_if(state.list.begin(), state.list.end(),
                                  [&](LayoutId id) { return int(id & 0xFF) == (documentLanguage & 0xFF); });
  if (match == state.list.end() || *match == state.saved) return;
  state.active = *match;
}

}  // namespace tvx::textops
