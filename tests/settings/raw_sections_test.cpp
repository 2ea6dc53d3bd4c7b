/*
 * Tests ReadRawSection and WriteRawSection, which handle a named INI section as a block of raw
 * lines instead of key-value pairs. The read cases fix the header rules: a header is recognised
 * only at the start of a line, with nothing after the bracket, in any letter case, and only its
 * first occurrence counts. The body is the section's lines joined with CR LF. The write cases fix
 * replacing versus appending and the blank line kept before a following section. They also show
 * that the whole text comes out with CR LF line ends. The round-trip test ties reading and writing
 * together.
 */
#include "settings/RawSections.h"

#include <gtest/gtest.h>

namespace {

using tvx::settings::ReadRawSection;
using tvx::settings::WriteRawSection;

// what describes the case, text is the whole INI text, name the section looked up, and body the
// expected result.
struct ReadCase {
  const char* what;
  const char* text;
  const char* name;
  const char* body;
};
// Makes gtest print the case description instead of raw field bytes in failure output.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.what; }

class RawSectionRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RawSectionRead, FindsBody) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadRawSection(QString::fromUtf8(c.text), QString::fromUtf8(c.name)),
            QString::fromUtf8(c.body))
      << c.what;
}

// In the LF, CR and mixed cases the lines are rejoined with CR LF, so "x\ny" reads back as
// "x\r\ny".
INSTANTIATE_TEST_SUITE_P(
    Cases, RawSectionRead,
    ::testing::Values(
        ReadCase{"blank after the bracket is another header", "x=1\r\n[RecentFiles] \r\na\r\n",
                 "RecentFiles", ""},
        ReadCase{"other letter case is found, last section runs to the end",
                 "[Setup]\r\nk=1\r\n[recentfiles]\r\na\r\nb\r\n", "RecentFiles", "a\r\nb\r\n"},
        ReadCase{"header at the very start", "[RecentFiles]\r\na\r\n[Setup]\r\nk=1",
                 "RecentFiles", "a"},
        ReadCase{"header inside a line is no header", "x[A]\r\na\r\n", "A", ""},
        ReadCase{"empty name", "[]\r\nx\r\n", "", ""},
        ReadCase{"missing section", "[B]\r\nx\r\n", "A", ""},
        ReadCase{"empty section followed by another", "[A]\r\n[B]\r\nx", "A", ""},
        ReadCase{"section after an empty one", "[A]\r\n[B]\r\nx", "B", "x"},
        ReadCase{"header is the last line", "k=1\r\n[A]", "A", ""},
        ReadCase{"only a line starting with [ ends the body",
                 "[A]\r\nx[y\r\n [z\r\n[B]\r\n", "A", "x[y\r\n [z"},
        ReadCase{"blank line before the next section stays in the body",
                 "[A]\r\nx\r\n\r\n[B]\r\n", "A", "x\r\n"},
        ReadCase{"first occurrence wins", "[A]\r\none\r\n[A]\r\ntwo", "A", "one"},
        ReadCase{"LF line ends", "[S]\nk=1\n[A]\nx\ny\n[B]\nz", "A", "x\r\ny"},
        ReadCase{"CR line ends", "[A]\rx\ry\r[B]\rz", "A", "x\r\ny"},
        ReadCase{"mixed line ends", "[A]\nx\r\ny\r[B]", "A", "x\r\ny"}));

// result is the whole INI text expected after writing body into section name.
struct WriteCase {
  const char* what;
  const char* text;
  const char* name;
  const char* body;
  const char* result;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

class RawSectionWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RawSectionWrite, ReplacesOrAppends) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(WriteRawSection(QString::fromUtf8(c.text), QString::fromUtf8(c.name),
                            QString::fromUtf8(c.body)),
            QString::fromUtf8(c.result))
      << c.what;
}

// An appended section follows a blank line unless the text was empty. A body that ends the text
// gets no trailing line break. When emptying, the empty body line plus the blank separator give
// three CR LFs before [B].
INSTANTIATE_TEST_SUITE_P(
    Cases, RawSectionWrite,
    ::testing::Values(
        WriteCase{"empty text", "", "A", "x\r\ny", "[A]\r\nx\r\ny"},
        WriteCase{"appended after a blank line", "[Setup]\r\nk=1", "A", "x",
                  "[Setup]\r\nk=1\r\n\r\n[A]\r\nx"},
        WriteCase{"appended to a text ending in a line break", "[Setup]\r\nk=1\r\n", "A", "x",
                  "[Setup]\r\nk=1\r\n\r\n[A]\r\nx"},
        WriteCase{"empty body for a missing section changes nothing", "[Setup]\r\nk=1\r\n", "A",
                  "", "[Setup]\r\nk=1\r\n"},
        WriteCase{"last section: the body ends the text",
                  "[Setup]\r\nk=1\r\n\r\n[A]\r\nold\r\nolder\r\n", "A", "new",
                  "[Setup]\r\nk=1\r\n\r\n[A]\r\nnew"},
        WriteCase{"a following section gets a blank line", "[A]\r\nold\r\n[B]\r\nk=1", "A", "new",
                  "[A]\r\nnew\r\n\r\n[B]\r\nk=1"},
        WriteCase{"empty section followed by another keeps the other",
                  "[A]\r\n[B]\r\nk=1", "A", "new", "[A]\r\nnew\r\n\r\n[B]\r\nk=1"},
        WriteCase{"emptying a section", "[A]\r\nold\r\n[B]\r\nk=1", "A", "",
                  "[A]\r\n\r\n\r\n[B]\r\nk=1"},
        WriteCase{"header in other case keeps its spelling", "[a]\r\nold", "A", "new",
                  "[a]\r\nnew"},
        WriteCase{"header with a blank after the bracket is not the section", "[A] \r\nold", "A",
                  "new", "[A] \r\nold\r\n\r\n[A]\r\nnew"},
        WriteCase{"header as the last line", "k=1\r\n[A]", "A", "x", "k=1\r\n[A]\r\nx"},
        WriteCase{"LF input and body come out with CR LF", "[S]\nk=1\n[A]\nold\n[B]\nz\n", "A",
                  "n1\nn2", "[S]\r\nk=1\r\n[A]\r\nn1\r\nn2\r\n\r\n[B]\r\nz\r\n"},
        WriteCase{"CR input", "[A]\rold", "A", "new", "[A]\r\nnew"}));

TEST(RawSectionRoundTrip, WrittenBodyReadsBack) {
  const QString body = QStringLiteral("C:/a.txt\r\nD:/b.txt");
  // The section is appended last here, so the body reads back unchanged; the lookup with
  // "favourite" also shows case is ignored.
  const QString last = WriteRawSection(QStringLiteral("[Setup]\nk=1\n"), QStringLiteral("Favourite"), body);
  EXPECT_EQ(ReadRawSection(last, QStringLiteral("favourite")), body);
  // In front of another section the separating blank line becomes part of the body.
  const QString middle = WriteRawSection(QStringLiteral("[Favourite]\n[Setup]\nk=1\n"),
                                         QStringLiteral("Favourite"), body);
  EXPECT_EQ(ReadRawSection(middle, QStringLiteral("Favourite")), body + QStringLiteral("\r\n"));
  // Setup runs to the end of a text that ended in a line break, so its body keeps a trailing CR
  // LF.
  EXPECT_EQ(ReadRawSection(middle, QStringLiteral("Setup")), QStringLiteral("k=1\r\n"));
}

}  // namespace
