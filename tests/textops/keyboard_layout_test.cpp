// Text typed in the wrong layout, and the record of the active input language.
#include <gtest/gtest.h>

#include "textops/KeyboardLayout.h"

using namespace tvx::textops;

namespace {

TEST(KeyboardLayout, InvertsBetweenUsEnglishAndRussian) {
  const struct {
    QString text;
    QString expected;
  } cases[] = {
      {"ghbdtn", "привет"},
      {"Ghbdtn", "Привет"},
      {"привет", "ghbdtn"},
      {"Ж", ":"},
      {"Б", "<"},
      {"ё Ё ъ Ъ ю", "` ~ ] } ."},
      {"[]{};':\"<>`~", "хъХЪжэЖЭБЮёЁ"},
      // The same key with Shift: the shifted digit row and the slash key.
      {"!@#$%^&*?/|", "!\"№;%:?*,./"},
      {"№", "#"},
      {"line\r\nbreaks\r", "дшту\r\nикуфлы\r"},
      // Nothing types these in their layout.
      {"é — «» \t 😀 ∑", "é — «» \t 😀 ∑"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(InvertLayout(c.text, kRussianLayout), c.expected);
  }
}

TEST(KeyboardLayout, InvertingTwiceGivesTheLettersBack) {
  const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок");
  EXPECT_EQ(InvertLayout(InvertLayout(russian, kRussianLayout), kRussianLayout), russian);
  const QString latin = QStringLiteral("The quick brown fox {jumps} over: the <lazy> dog");
  EXPECT_EQ(InvertLayout(InvertLayout(latin, kRussianLayout), kRussianLayout), latin);
}

TEST(KeyboardLayout, WithOnlyTheLatinLayoutTextStays) {
  const KeyboardLayoutState state = MakeKeyboardLayoutState({kLatinLayout});
  EXPECT_EQ(state.other, kLatinLayout);
  const QString text = QStringLiteral("Hello, World! {x} ~1@ привет");
  EXPECT_EQ(InvertLayout(text, state.other), text);
  EXPECT_EQ(MakeKeyboardLayoutState({}).list, (std::vector<LayoutId>{kLatinLayout, kLatinLayout}));
}

TEST(KeyboardLayout, SwitchingToTheDocumentLanguageAndBack) {
  KeyboardLayoutState state = MakeKeyboardLayoutState({kLatinLayout, kRussianLayout});
  EXPECT_EQ(state.other, kRussianLayout);
  EXPECT_EQ(state.active, kLatinLayout);
  SwitchKeyboardLayout(state, true, 0x19);  // Russian document
  EXPECT_EQ(state.active, kRussianLayout);
  SwitchKeyboardLayout(state, false, 0x19);
  EXPECT_EQ(state.active, kLatinLayout);
  for (const int language : {0, 0x22 /* no Ukrainian layout */}) {
    SwitchKeyboardLayout(state, true, language);
    EXPECT_EQ(state.active, kLatinLayout) << language;
  }
  // The user's own layout is already the document's: nothing to switch.
  state.active = kRussianLayout;
  SampleKeyboardLayout(state);
  SwitchKeyboardLayout(state, true, 0x19);
  EXPECT_EQ(state.active, kRussianLayout);
  SwitchKeyboardLayout(state, true, 0x09);
  EXPECT_EQ(state.active, kLatinLayout);
  SwitchKeyboardLayout(state, false, 0x09);
  EXPECT_EQ(state.active, kRussianLayout);
}

}  // namespace
