// What each paragraph operation does to the lines of a range.
#include <gtest/gtest.h>

#include "textops/LineOperations.h"

using namespace tvx::textops;

namespace {

// TransformLine gets one line without its mark and returns it changed; the text argument serves
// the insert and delete codes. Deleting at the start looks past the indent and ignores letter
// case, so "  ПРИМ: x" loses "ПРИМ:" but keeps its indent and the blank after, while "x // y" has
// nothing at its start to remove.
TEST(LineOperations, EachLineTransformed) {
  const struct {
    int code;
    QString line;
    QString text;
    QString expected;
  } cases[] = {
      {kUnindent, " \tx", "", " x"},  // the last character of the indent goes
      {kUnindent, "x ", "", "x "},
      {kIndent, "\t\tx", "", "\t\t\tx"},
      {kIndent, "  x", "", "   x"},
      {kIndent, "x", "", " x"},
      {kIndentOther, "\t\tx", "", "\t\t x"},
      {kIndentOther, "x", "", "\tx"},
      {kInsertAtStart, " x", "> ", ">  x"},
      {kInsertAtEnd, "x ", ";", "x ;"},
      {kRemoveIndent, " \t x \t", "", "x \t"},
      {kTrimRight, " \t x \t", "", " \t x"},
      {kDeleteEmpty, "x", "", "x"},
      {kCapitalize, "  hELLO World", "", "  Hello world"},
      {kCapitalize, "\tёЛКА", "", "\tЁлка"},
      {kCapitalize, "😀aB", "", "😀ab"},  // nothing to capitalise in an emoji, and it stays whole
      {kCapitalize, "", "", ""},
      {kDeleteAtStart, "  // x", "//", "   x"},
      {kDeleteAtStart, "  ПРИМ: x", "прим:", "   x"},
      {kDeleteAtStart, "x // y", "//", "x // y"},
      {kDeleteAtEnd, "a;  ", ";", "a"},
      {kDeleteAtEnd, "a; b", ";", "a; b"},
      {kDeleteAtEnd, "Конец ТОЧКА", "точка", "Конец "},
      // An empty text changes nothing, not even the trailing blanks.
      {kDeleteAtEnd, "a  ", "", "a  "},
      {kDeleteAtStart, " a", "", " a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " [" + c.line.toStdString() + "]");
    // Set to true first, so the check below proves that TransformLine clears the flag for a kept
    // line.
    bool removed = true;
    EXPECT_EQ(TransformLine(c.code, c.line, c.text, &removed), c.expected);
    EXPECT_FALSE(removed);
  }
}

TEST(LineOperations, RemovedLines) {
  bool removed = false;
  TransformLine(kDelete, u"x", {}, &removed);
  EXPECT_TRUE(removed);
  // Lines of only spaces and TABs count as empty, as the empty line does.
  for (const char16_t* blank : {u"", u"  ", u"\t \t"}) {
    removed = false;
    TransformLine(kDeleteEmpty, blank, {}, &removed);
    EXPECT_TRUE(removed);
  }
}

// endsWithBreak tells ApplyLineOp whether the range ends with a mark; the piece after a final mark
// is no line, while an empty range without one still gets "-".
TEST(LineOperations, RangesWithAndWithoutAFinalMark) {
  const struct {
    const char* what;
    int code;
    QString range;
    bool endsWithBreak;
    QString expected;
  } cases[] = {
      {"the empty piece after the final mark is no line", kInsertAtStart, "a\rb\r", true, "-a\r-b\r"},
      {"the last paragraph keeps having no mark", kInsertAtEnd, "a\rb", false, "a-\rb-"},
      {"an empty last paragraph is a line", kInsertAtStart, "", false, "-"},
      {"an empty paragraph with its mark", kInsertAtStart, "\r", true, "-\r"},
      {"deleting all leaves nothing", kDelete, "a\rb\r", true, ""},
      {"deleting to the end leaves nothing", kDelete, "a\rb", false, ""},
      {"deleting empty lines", kDeleteEmpty, "a\r\r  \rb\r", true, "a\rb\r"},
      {"a blank last paragraph goes with the mark before it", kDeleteEmpty, "a\r  ", false, "a"},
      {"sorting keeps the final mark", kSortText, "b\ra\r", true, "a\rb\r"},
      {"sorting without a final mark", kSortExactWithoutDuplicates, "b\ra\rb", false, "a\rb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ApplyLineOp(c.code, c.range, c.endsWithBreak, QStringLiteral("-")), c.expected);
  }
}

TEST(LineOperations, AMillionEmptyLines) {
  const QString empties(1'000'000, u'\r');
  EXPECT_EQ(ApplyLineOp(kDeleteEmpty, empties, true, {}), QString());
  // Each empty line gets one space before its mark, so a million marks become two million units.
  EXPECT_EQ(ApplyLineOp(kIndent, empties, true, {}).size(), 2'000'000);
}

}  // namespace
