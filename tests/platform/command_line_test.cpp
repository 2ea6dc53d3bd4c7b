/*
 * Table checks for ParseCommandLine, which folds the argument list into one command kind, a path
 * and the joined text. Switches are matched case-insensitively, all other words are joined with
 * blanks into one path, and surrounding double quotes are dropped. The disk predicate lets an
 * existing root entry such as /existing be read as a path instead of an unknown switch.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "platform/CommandLine.h"

using tvx::platform::CommandKind;
using tvx::platform::ParseCommandLine;

namespace {

// One row: a label for failure output, the arguments, the expected kind and the expected path.
struct Case {
  const char* name;
  QStringList args;
  CommandKind kind;
  QString path;
};

// "/existing" stands for an entry of the root folder that exists on disk.
bool fakeDisk(const QString& path) { return path == u"/existing"; }

TEST(CommandLine, Table) {
  // "/rptX" shows that the report switch compares only its first four characters, while
  // "/rpt/x.txt" is still a path. A leading dash never starts a switch, and anything after an
  // unknown switch is dropped.
  const Case cases[] = {
      {"nothing", {}, CommandKind::Empty, ""},
      {"blanks only", {"  "}, CommandKind::Empty, ""},
      {"plain file", {"note.txt"}, CommandKind::Path, "note.txt"},
      {"absolute path is a path", {"/home/u/a.txt"}, CommandKind::Path, "/home/u/a.txt"},
      {"root entry that exists", {"/existing"}, CommandKind::Path, "/existing"},
      {"edit switch", {"/edit", "/tmp/a.txt"}, CommandKind::Edit, "/tmp/a.txt"},
      {"switch in upper case", {"/EDIT", "/tmp/a.txt"}, CommandKind::Edit, "/tmp/a.txt"},
      {"list switch", {"/list", "b.htm"}, CommandKind::List, "b.htm"},
      {"switch and path in one argument", {"/edit /tmp/a b.txt"}, CommandKind::Edit, "/tmp/a b.txt"},
      {"quoted path with blanks", {"/edit", "\"/tmp/a b.txt\""}, CommandKind::Edit, "/tmp/a b.txt"},
      {"path split by the shell is one path", {"/tmp/a", "b.txt"}, CommandKind::Path, "/tmp/a b.txt"},
      {"two paths are taken as one", {"a.txt", "b.txt"}, CommandKind::Path, "a.txt b.txt"},
      {"quoted plain path", {"\"my file.txt\""}, CommandKind::Path, "my file.txt"},
      {"report", {"/rpt"}, CommandKind::Report, ""},
      {"report, four characters compared", {"/rptX"}, CommandKind::Report, ""},
      {"report in other case", {"/RPT"}, CommandKind::Report, ""},
      {"folder named rpt is a path", {"/rpt/x.txt"}, CommandKind::Path, "/rpt/x.txt"},
      {"wrong switch", {"/x"}, CommandKind::WrongSwitch, ""},
      {"wrong switch with a word", {"/x", "y"}, CommandKind::WrongSwitch, ""},
      {"edit with no path", {"/edit"}, CommandKind::Edit, ""},
      {"file beginning with a dash", {"-notes.txt"}, CommandKind::Path, "-notes.txt"},
  };
  for (const Case& c : cases) {
    const auto cl = ParseCommandLine(c.args, fakeDisk);
    // The kinds are compared as int so that gtest can print them when they differ.
    EXPECT_EQ(int(cl.kind), int(c.kind)) << c.name;
    EXPECT_EQ(cl.path, c.path) << c.name;
  }
}

TEST(CommandLine, KeepsTheTextForTheGroupChoice) {
  const auto cl = ParseCommandLine({"/edit", "\"/tmp/a b.HTM\""}, fakeDisk);
  // The text joins the arguments with one blank and keeps their quotes and letter case exactly as
  // given.
  EXPECT_EQ(cl.text, QStringLiteral("/edit \"/tmp/a b.HTM\""));
}

}  // namespace
