// Sorting lines: the order of each comparison, lines without a key staying in place,
// equal keys in their first order, the kinds without duplicates, and big inputs.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>
#include <random>

#include "textops/SortLines.h"

using tvx::textops::SortKind;
using tvx::textops::SortLines;

namespace {

QString Sorted(const QStringList& lines, SortKind kind) {
  QString text = lines.join(u'\r');
  SortLines(text, kind);
  return text;
}

QString Joined(const QStringList& lines) { return lines.join(u'\r'); }

TEST(SortLines, OrderOfEachKind) {
  const struct {
    const char* what;
    QStringList lines;
    SortKind kind;
    QStringList expected;
  } cases[] = {
      {"text ignores case; the empty line keeps its place", {"b", "", "a", "C"}, SortKind::Text, {"a", "", "b", "C"}},
      {"exact puts capitals first", {"b", "", "a", "C"}, SortKind::Exact, {"C", "", "a", "b"}},
      {"Russian alphabet, case ignored", {"яблоко", "Арбуз", "груша", "банан"}, SortKind::Text,
       {"Арбуз", "банан", "груша", "яблоко"}},
      {"ё is a letter of its own after е", {"ёж", "ель", "жук", "еда", "Ёлка"}, SortKind::Text,
       {"еда", "ель", "ёж", "Ёлка", "жук"}},
      {"Cyrillic before Latin as text", {"zebra", "арбуз", "apple"}, SortKind::Text, {"арбуз", "apple", "zebra"}},
      {"delimiters do not count as text", {"b-c", "(a)", "b b"}, SortKind::Text, {"(a)", "b b", "b-c"}},
      {"lines of delimiters only keep their places", {"z", "--", "y", " . ", "x"}, SortKind::Text,
       {"x", "--", "y", " . ", "z"}},
      {"blanks do not count exactly, other delimiters do", {"a c", "ab", "\ta b"}, SortKind::Exact,
       {"ab", "\ta b", "a c"}},
      {"lines of blanks keep their places exactly", {"b", "  ", "a", "\t"}, SortKind::Exact, {"a", "  ", "b", "\t"}},
      // U+FF5E sorts after U+1F600 by UTF-16 units, before it by code point.
      {"exact order is code point order beyond the BMP", {"😀", "～", "a"}, SortKind::Exact, {"a", "～", "😀"}},
      {"a final line break stays at the end", {"b", "a", ""}, SortKind::Exact, {"a", "b", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Sorted(c.lines, c.kind), Joined(c.expected));
  }
}

TEST(SortLines, EqualKeysKeepTheirOrder) {
  // Equal as text (case, delimiters); each kind keeps the first order among them.
  EXPECT_EQ(Sorted({"b", "Hello, world", "a", "hello world", "HELLO-WORLD"}, SortKind::Text),
            Joined({"a", "b", "Hello, world", "hello world", "HELLO-WORLD"}));
  EXPECT_EQ(Sorted({"x y", "b", "xy", "\tx y"}, SortKind::Exact), Joined({"b", "x y", "xy", "\tx y"}));
}

TEST(SortLines, WithoutDuplicates) {
  const struct {
    const char* what;
    QStringList lines;
    SortKind kind;
    QStringList expected;
  } cases[] = {
      {"one of lines equal as text", {"Hello, world", "b", "hello world"}, SortKind::TextWithoutDuplicates,
       {"b", "Hello, world"}},
      {"case counts exactly", {"a", "A", "a b", "ab"}, SortKind::ExactWithoutDuplicates, {"A", "a", "a b"}},
      {"ё and е are different letters", {"ёж", "еж", "Ёж"}, SortKind::TextWithoutDuplicates, {"еж", "ёж"}},
      {"an empty line is kept and starts the comparison again", {"a", "", "a", "a"},
       SortKind::TextWithoutDuplicates, {"a", "", "a"}},
      {"all equal", {"x", "X", "x"}, SortKind::TextWithoutDuplicates, {"x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Sorted(c.lines, c.kind), Joined(c.expected));
  }
}

TEST(SortLines, EmptyAndSingleTexts) {
  for (const SortKind kind : {SortKind::Text, SortKind::Exact, SortKind::TextWithoutDuplicates,
                              SortKind::ExactWithoutDuplicates}) {
    QString text;
    SortLines(text, kind);
    EXPECT_EQ(text, QString());
    text = QStringLiteral("\r\r");
    SortLines(text, kind);
    EXPECT_EQ(text, QStringLiteral("\r\r"));
    text = QStringLiteral("одна");
    SortLines(text, kind);
    EXPECT_EQ(text, QStringLiteral("одна"));
  }
}

// The result is a permutation of the lines in key order, checked against a plain sort
// of the same keys; a million lines take well under the quadratic time.
TEST(SortLines, AMillionLinesAreSortedQuickly) {
  std::mt19937 rng(7);
  const QString letters = QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
  QStringList lines;
  for (int i = 0; i < 1'000'000; ++i) {
    QString line;
    for (int k = 0, n = 1 + int(rng() % 6); k < n; ++k) line += letters[rng() % letters.size()];
    lines << line;
  }
  QString text = lines.join(u'\r');
  QElapsedTimer timer;
  timer.start();
  SortLines(text, SortKind::Exact);
  EXPECT_LT(timer.elapsed(), 20000);
  QStringList expected = lines;
  std::stable_sort(expected.begin(), expected.end());  // no blanks, BMP only: UTF-16 order is code-point order
  EXPECT_TRUE(text == expected.join(u'\r'));

  QString empties(999'999, u'\r');  // a million empty lines
  timer.start();
  for (const SortKind kind : {SortKind::Text, SortKind::ExactWithoutDuplicates}) {
    QString copy = empties;
    SortLines(copy, kind);
    EXPECT_TRUE(copy == empties);
  }
  EXPECT_LT(timer.elapsed(), 5000);
}

}  // namespace
