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
      // A shifted key gives the other layout's character of that key without Shift, in
      // upper case, or the shifted form of that character when it is ;'[]`,.
      {"!@#$%^&*()_+?/|", "1234567890-=>.\\"},
      {"№ ЁХЪЖЭБЮ", "3 ~{}:\"<>"},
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

TEST(KeyboardLayout, TheInstalledLayoutsOfAnXServer) {
  const struct {
    QByteArray names;
    std::vector<LayoutId> layouts;
  } cases[] = {
      {"us,ru", {kLatinLayout, kRussianLayout}},
      {"ru", {kRussianLayout}},
      {"RU , us", {kRussianLayout, kLatinLayout}},
      // Layouts without a key map here are of no use for the conversions.
      {"de,ru,ua", {kRussianLayout}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.toStdString());
    EXPECT_EQ(tvx::platform::LayoutsFromXkbNames(c.names), c.layouts);
  }
  // Nothing known: the Latin layout twice, and nothing else to invert into.
  const KeyboardLayoutState none = MakeKeyboardLayoutState({});
  EXPECT_EQ(none.list, (std::vector<LayoutId>{kLatinLayout, kLatinLayout}));
  EXPECT_EQ(none.other, kLatinLayout);
  const KeyboardLayoutState russianOnly = MakeKeyboardLayoutState({kRussianLayout});
  EXPECT_EQ(russianOnly.other, kRussianLayout);
  EXPECT_EQ(InvertLayout(QStringLiteral("ghbdtn"), russianOnly.other), QStringLiteral("привет"));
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
