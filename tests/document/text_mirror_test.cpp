// The search mirror against a plain QString doing the same edits and searches.
#include <gtest/gtest.h>

#include <QString>
#include <random>

#include "document/TextMirror.h"

namespace {

using tvx::document::TextMirror;

// Each case pairs editor text with the mirror it must give. CR LF, a lone LF, a lone CR and U+2029
// each become one CR. In "a\r\r\nb" the first CR stands alone and the CR LF after it is a second
// paragraph end, so the mirror holds two CRs.
TEST(TextMirrorTest, ParagraphEndsBecomeOneCr) {
  struct Case {
    QString text;
    QString mirror;
  } cases[] = {
      {"a\r\nb", "a\rb"},         {"a\nb\rc", "a\rb\rc"},     {"a\r\rb", "a\r\rb"},
      {"a\r\r\nb", "a\r\rb"},     {"\r\n\r\n", "\r\r"},       {QString::fromUtf16(u"a\u2029b"), "a\rb"},
      {QString::fromUtf16(u"ёж\r\n"), QString::fromUtf16(u"ёж\r")},
  };
  // Each case gets a fresh mirror, so nothing from an earlier assignment can carry into the next
  // comparison.
  for (const Case& c : cases) {
    TextMirror mirror;
    ASSERT_TRUE(mirror.assignText(c.text));
    EXPECT_EQ(mirror.toString(), c.mirror) << c.text.toStdString();
  }
}

// assignText turns down text holding any of these four characters. It leaves the mirror empty
// rather than keeping the part before the bad character, so size must stay 0.
TEST(TextMirrorTest, RefusesCharactersTheEditorKeepsOut) {
  for (char16_t bad : {u'\u2028', u'\uFDD0', u'\uFDD1', u'\uFFFC'}) {
    TextMirror mirror;
    EXPECT_FALSE(mirror.assignText(QString::fromUtf16(u"ab") + QChar(bad) + QLatin1String("c")));
    EXPECT_EQ(mirror.size(), 0);
  }
  EXPECT_EQ(tvx::document::WithoutKeptOutChars(QString::fromUtf16(u"a\u2028b\uFDD0\uFFFCc")), QString("a\nbc"));
}

// Plain model of the search contract.
qsizetype modelIndexOf(const QString& text, const QString& needle, qsizetype from, qsizetype to,
                       Qt::CaseSensitivity cs, bool wholeWord) {
  // indexOf yields matches at rising positions, so the first match that runs past to ends the
  // loop, because every later one would run past it too. Stepping by k + 1 lets overlapping
  // matches be tried, as with "abab" in "ababab".
  for (qsizetype k = text.indexOf(needle, from, cs); k >= 0 && k + needle.size() <= to;
       k = text.indexOf(needle, k + 1, cs)) {
    // The whole-word test looks at neighbours in the whole text, not only inside from..to. A match
    // at the edge of the range next to a letter outside it is therefore still rejected.
    const bool leftOk = k == 0 || !text[k - 1].isLetterOrNumber();
    const bool rightOk = k + needle.size() == text.size() || !text[k + needle.size()].isLetterOrNumber();
    if (!wholeWord || (leftOk && rightOk)) return k;
  }
  return -1;
}

qsizetype modelLastIndexOf(const QString& text, const QString& needle, qsizetype endLimit,
                           Qt::CaseSensitivity cs, bool wholeWord) {
  // Starting at endLimit - needle.size() keeps the whole match at or before endLimit. For endLimit
  // 5 and "ab" the first try is at 3. When the needle is longer than the limit the start is
  // negative and the result is -1.
  for (qsizetype k = endLimit - needle.size(); k >= 0; --k) {
    // mid on a view clamps at the text end, so a slice cut short near the end compares unequal
    // instead of reading past the text.
    if (QStringView(text).mid(k, needle.size()).compare(needle, cs) != 0) continue;
    const bool leftOk = k == 0 || !text[k - 1].isLetterOrNumber();
    const bool rightOk = k + needle.size() == text.size() || !text[k + needle.size()].isLetterOrNumber();
    if (!wholeWord || (leftOk && rightOk)) return k;
  }
  return -1;
}

QString randomText(std::mt19937& rng, int length, const QString& alphabet) {
  QString s;
  // Each character is drawn from alphabet with the shared generator, so the same seed always gives
  // the same text.
  for (int i = 0; i < length; ++i) s += alphabet[int(rng() % alphabet.size())];
  return s;
}

// Random edits near and far from each other, each followed by searches over ranges that
// cross the gap, in both forms of storage.
void runRandomEdits(const QString& alphabet, bool expectCompactAtEnd) {
  // With a fixed seed every run replays the same edits, so a failing step number names one state
  // that can be reproduced.
  std::mt19937 rng(7);
  QString model = randomText(rng, 300, alphabet);
  TextMirror mirror;
  ASSERT_TRUE(mirror.assignText(model));
  // The needles cover case folding in Latin and Cyrillic, a CR alone, a match spanning a paragraph
  // end ("b\ra") and an overlapping pattern.
  const QString needles[] = {"ab", "Ab", QString::fromUtf16(u"жё"), QString::fromUtf16(u"Жё"), "\r", "b\ra", "a", "abab"};
  for (int step = 0; step < 400; ++step) {
    // pos may equal model.size(), which makes the edit an insertion at the very end.
    const qsizetype pos = rng() % (model.size() + 1);
    // removed is cut to what remains after pos, so pos + removed never passes the end. At pos ==
    // size nothing is removed.
    const qsizetype removed = std::min<qsizetype>(rng() % 6, model.size() - pos);
    const QString added = randomText(rng, int(rng() % 5), alphabet);
    model.replace(pos, removed, added);
    // The same edit goes to the plain string and the mirror. The full text is then compared before
    // any search runs, so a search failure always points at searching, not editing.
    mirror.replace(pos, removed, added);
    ASSERT_EQ(mirror.toString(), model) << "step " << step;
    {
      // at + length may run past the end. QString::mid shortens the result there, and the mirror
      // must give the same shortened piece.
      const qsizetype at = rng() % (model.size() + 1), length = rng() % 40;
      ASSERT_EQ(mirror.mid(at, length), model.mid(at, length)) << "step " << step << " at " << at;
    }
    for (const QString& needle : needles) {
      const qsizetype from = rng() % (model.size() + 1);
      // to lies between from and the text size, so the range is empty when to equals from.
      const qsizetype to = from + rng() % (model.size() + 1 - from);
      for (auto cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (bool word : {false, true}) {
          ASSERT_EQ(mirror.indexOf(needle, from, to, cs, word), modelIndexOf(model, needle, from, to, cs, word))
              << "step " << step << " needle " << needle.toStdString() << " from " << from << " to " << to;
          // lastIndexOf takes only an end limit, so it is checked against the model over the whole
          // text up to to.
          ASSERT_EQ(mirror.lastIndexOf(needle, to, cs, word), modelLastIndexOf(model, needle, to, cs, word))
              << "step " << step << " needle " << needle.toStdString() << " limit " << to;
        }
      }
    }
  }
  // Whether the mirror ended in its compact form is the second thing each caller decides.
  EXPECT_EQ(mirror.isCompact(), expectCompactAtEnd);
}

TEST(TextMirrorTest, EditsAndSearchesMatchAPlainStringOneBytePerCharacter) {
  // Twelve characters, four of them beyond ASCII, so the mirror is expected to stay compact
  // through all 400 edits.
  runRandomEdits(QString::fromUtf16(u"abAB \rжЖёЁ.-"), true);
}

TEST(TextMirrorTest, EditsAndSearchesMatchAPlainStringAfterTurningWide) {
  // More distinct characters beyond ASCII than the one-byte table holds.
  QString alphabet = QString::fromUtf16(u"abAB \rжЖёЁ");
  // 140 ideographs from U+4E00 onward join the alphabet, so the random edits bring in enough
  // distinct wide characters for the mirror to leave its compact form.
  for (char16_t c = 0x4E00; c < 0x4E00 + 140; ++c) alphabet += QChar(c);
  runRandomEdits(alphabet, false);
}

}  // namespace

namespace {

TEST(TextMirrorTest, TurnsWideWhenAnEditBringsTooManyCharacters) {
  TextMirror mirror;
  ASSERT_TRUE(mirror.assignText(QString::fromUtf16(u"ab жи\r\ncd")));
  ASSERT_TRUE(mirror.isCompact());
  QString many;
  for (char16_t c = 0x4E00; c < 0x4E00 + 200; ++c) many += QChar(c);
  // Replacing the space at index 2 with 200 distinct ideographs makes the mirror turn wide in the
  // middle of an edit. The text on both sides must come through unchanged.
  mirror.replace(2, 1, many);
  EXPECT_FALSE(mirror.isCompact());
  EXPECT_EQ(mirror.toString(), QString::fromUtf16(u"ab") + many + QString::fromUtf16(u"жи\rcd"));
  // "ab" plus 200 ideographs puts "жи" at 202, which is found case-insensitively as "ЖИ". The CR
  // that stood for the original CR LF follows at 204.
  EXPECT_EQ(mirror.indexOf(QString::fromUtf16(u"ЖИ"), 0, mirror.size(), Qt::CaseInsensitive, false), 202);
  EXPECT_EQ(mirror.lastIndexOf(QString::fromUtf16(u"\r"), mirror.size(), Qt::CaseSensitive, false), 204);
}

}  // namespace
