// The "Execute" command templates: names replaced, command lines split, and a template
// turned into a program and its arguments without any shell.
#include <gtest/gtest.h>

#include "integration/CommandTemplates.h"

using namespace tvx::integration;

namespace {

// The document path holds a space, so @file comes out quoted in the first case below; the second
// value is what @dirapp stands for and the third is what @dirTMP stands for.
const TemplateValues kDoc{"/home/u/My Docs/a.txt", "/opt/tv", "/tmp"};

TEST(CommandTemplatesTest, NamesStandForTheDocumentAndTheFolders) {
  struct Case {
    const char* text;
    TemplateValues values;
    const char* expected;
  } cases[] = {
      {"@dirapp/tool @file", kDoc, "/opt/tv/tool \"/home/u/My Docs/a.txt\""},
      {"@dir/b.txt", kDoc, "/home/u/My Docs/b.txt"},
      {"@DIR|@Name|@dirTMP|@FILE", {"/d/x.tar.gz", "/a", "/t"}, "/d|x.tar|/t|/d/x.tar.gz"},
      {"[@disk][@path]", kDoc, "[][/home/u/My Docs]"},
      {"[@disk][@path]", {"//server/share/dir/f.txt", "", ""}, "[//server][share/dir]"},
      // A value that looks like a name is not read again.
      {"@dir/@name", {"/x/@name/@file.txt", "", ""}, "/x/@name/@file"},
      {"@unknown @ @di", kDoc, "@unknown @ @di"},
      {"", kDoc, ""},
  };
  // Names match whatever their case (@DIR, @Name, @FILE), @name drops only the last extension
  // (x.tar.gz gives x.tar), and @disk is the "//server" head of a network path, empty for a plain
  // one.
  for (const Case& c : cases)
    EXPECT_EQ(Get_NormCmd(QString::fromUtf8(c.text), c.values), QString::fromUtf8(c.expected)) << c.text;
}

TEST(CommandTemplatesTest, ACommandLineSplitsIntoProgramAndParameters) {
  struct Case {
    const char* line;
    const char* program;
    const char* parameters;
  } cases[] = {
      {"notepad.exe readme.txt", "notepad.exe", "readme.txt"},
      {"  \"/opt/my tool/run\"   -a  b ", "/opt/my tool/run", "-a  b"},
      {"\"/opt/x\"-a", "/opt/x", ""},
      {"\"/opt/no end", "/opt/no end", ""},
      {"prog", "prog", ""},
      {"", "", ""},
  };
  // Leading blanks are skipped, inner spacing of the parameters is kept while the trailing blank
  // goes, text glued to a closing quote is dropped ("\"/opt/x\"-a" has no parameters), and an
  // unclosed quote runs to the end.
  for (const Case& c : cases) {
    const CommandParts parts = SplitCommandLine(QString::fromUtf8(c.line));
    EXPECT_EQ(parts.program, QString::fromUtf8(c.program)) << c.line;
    EXPECT_EQ(parts.parameters, QString::fromUtf8(c.parameters)) << c.line;
  }
  // Inside quotes a doubled quote is one literal quote, "" is an empty argument, and quoted and
  // bare pieces that touch join into one word (x"y z" gives xy z).
  EXPECT_EQ(SplitArguments("a  \"b c\" \"d\"\"e\" \"\" x\"y z\""),
            (QStringList{"a", "b c", "d\"e", "", "xy z"}));
}

TEST(CommandTemplatesTest, AFileNameNeverBecomesMoreThanOneArgument) {
  for (const QString& name : {QStringLiteral("it's $(touch x); \"q\".txt"), QStringLiteral("a b `id` | c.txt"),
                              QStringLiteral("файл #1 %20.htm")}) {
    const TemplateValues values{"/docs/" + name, "/opt/tv", "/tmp"};
    // Each name mixes quotes, blanks, shell syntax or non-ASCII text; it must stay inside the one
    // argument it lands in, whether bare (--open=@file) or quoted ("@name copy").
    const ProgramCall call = ExpandCommand("\"@dirapp/my viewer\" --open=@file -t \"@name copy\" @dir", values);
    EXPECT_EQ(call.program, "/opt/tv/my viewer");
    // @name is the file name without its last extension, so the expected argument is built from
    // the text before the last dot.
    const QString base = name.left(name.lastIndexOf(u'.'));
    EXPECT_EQ(call.arguments,
              (QStringList{"--open=/docs/" + name, "-t", base + " copy", "/docs"}))
        << name.toStdString();
  }
}

}  // namespace
