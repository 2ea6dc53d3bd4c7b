// Starting programs and handing files to the desktop, with the failure texts users see.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "integration/ShellOpen.h"
#include "platform/ProgramStarter.h"
#include "platform/UrlOpener.h"

using namespace tvx::integration;
using tvx::platform::RecordingProgramStarter;
using tvx::platform::RecordingUrlOpener;

namespace {

// The temporary folder holds an executable script whose name has a blank and a plain document;
// both recorders stand in for starting processes and for the desktop.
class ShellOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    script_ = dir_.filePath("run me.sh");
    testsupport::writeAll(script_, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(script_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    document_ = dir_.filePath("note.txt");
    testsupport::writeAll(document_, "text");
  }
  // Passing the recorders lets each test read back what Shell_Open and RunCommandLine asked for.
  Starters starters() { return {programs_, desktop_}; }

  QTemporaryDir dir_;
  QString script_, document_;
  RecordingProgramStarter programs_;
  RecordingUrlOpener desktop_;
};

TEST_F(ShellOpenTest, FailureTextsCarryTheMessageAndItsNumber) {
  // A header naming the file in quotes, a blank line of two CR LF, then the message with its
  // number in brackets; codes 2, 27 and 12 each give a different message.
  EXPECT_EQ(ShellErrorText("f", 2), QString::fromUtf8("Ошибка при запуске 'f'!\r\n\r\nFile not found (53)"));
  EXPECT_TRUE(ShellErrorText("f", 27).endsWith("This file type does not have a valid file association (-2147220429)"));
  EXPECT_TRUE(ShellErrorText("f", 12).endsWith("whilst trying to open or print the selected file (-2147220444)"));
}

TEST_F(ShellOpenTest, ProgramsStartAndEverythingElseGoesToTheDesktop) {
  // A program with its arguments, as they stand, in its folder.
  EXPECT_EQ(Shell_Open(script_, {"a b", "$(x)"}, dir_.path(), starters()), "");
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].program, script_);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{"a b", "$(x)"}));
  EXPECT_EQ(programs_.started[0].folder, dir_.path());

  // A name on PATH.
  EXPECT_EQ(Shell_Open("sh", {"-c", "true"}, QString(), starters()), "");
  ASSERT_EQ(programs_.started.size(), 2u);
  EXPECT_TRUE(programs_.started[1].program.endsWith("/sh"));

  // Addresses and documents are shown by the desktop; a document is never run.
  EXPECT_EQ(Shell_Open("mailto:a@b.c", {}, QString(), starters()), "");
  EXPECT_EQ(Shell_Open("https://example.org/x", {}, QString(), starters()), "");
  // The arguments given with a document are dropped, and OpenWithDesktop hands even the executable
  // script to the desktop; opened[1] is the https address.
  EXPECT_EQ(Shell_Open(document_, {"ignored"}, QString(), starters()), "");
  EXPECT_EQ(OpenWithDesktop(script_, starters()), "");
  ASSERT_EQ(desktop_.opened.size(), 4u);
  EXPECT_EQ(desktop_.opened[0], QUrl("mailto:a@b.c"));
  EXPECT_EQ(desktop_.opened[2], QUrl::fromLocalFile(document_));
  EXPECT_EQ(desktop_.opened[3], QUrl::fromLocalFile(script_));
  EXPECT_EQ(programs_.started.size(), 2u);
}

TEST_F(ShellOpenTest, WhatCannotStartIsReportedAndNothingStarts) {
  struct Case {
    QString file;
    QString folder;
    bool desktopFails;
    QString starterFails;
    const char* ending;
  } cases[] = {
      {"no-such-program-here", "", false, "", "File not found (53)"},
      {"/nowhere/prog", "", false, "", "File not found (53)"},
      {"sh", "/no/such/folder", false, "", "Path not found (76)"},
      {"", "", false, "", "Ошибка при запуске ''!"},
      {"note.txt", "", true, "", "No application is associated with this file type (-2147220425)"},
      {"run me.sh", "", false, "Permission denied", "Path/file access error (75)"},
      {"run me.sh", "", false, "Resource busy", "selected file (-2147220455)"},
  };
  // Every failure text starts with the header for the file as given, and neither recorder keeps a
  // request, not even when the starter itself fails.
  for (const Case& c : cases) {
    programs_.started.clear();
    desktop_.opened.clear();
    desktop_.fail = c.desktopFails;
    programs_.failWith = c.starterFails;
    // Only names with a dot are joined to the temporary folder, so "sh" and "no-such-program-here"
    // stay PATH lookups.
    const QString file = c.file.contains(u'.') ? dir_.filePath(c.file) : c.file;
    const QString text = Shell_Open(file, {}, c.folder, starters());
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Ошибка при запуске '") + file + "'!")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.ending))) << text.toStdString();
    EXPECT_TRUE(programs_.started.empty());
    EXPECT_TRUE(desktop_.opened.empty());
  }
}

TEST_F(ShellOpenTest, ACommandLineStartsItsProgramWithTheWordsAsArguments) {
  const QString sort = QStandardPaths::findExecutable("sort");
  // The first word names the program, found on PATH or, as "run me.sh" is, in the folder given;
  // the rest are split as SplitArguments splits them.
  EXPECT_EQ(RunCommandLine("sort -r \"my list.txt\" > out.txt", dir_.path(), starters()), "");
  EXPECT_EQ(RunCommandLine("\"run me.sh\" \"say \"\"hi\"\"\" $(id);x", dir_.path(), starters()), "");
  ASSERT_EQ(programs_.started.size(), 2u);
  EXPECT_EQ(programs_.started[0].program, sort);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{"-r", "my list.txt", ">", "out.txt"}));
  EXPECT_EQ(programs_.started[0].folder, dir_.path());
  EXPECT_EQ(programs_.started[1].program, script_);
  EXPECT_EQ(programs_.started[1].arguments, (QStringList{"say \"hi\"", "$(id);x"}));

  // Shell syntax names no program; a document goes to the desktop with no arguments.
  programs_.started.clear();
  // The first word "X=1" names no program; a folder that is not there gives the path text even for
  // sort.
  EXPECT_TRUE(RunCommandLine("X=1 env", "", starters()).endsWith("File not found (53)"));
  EXPECT_TRUE(RunCommandLine("sort x", "/no/such/folder", starters()).endsWith("Path not found (76)"));
  // note.txt is found in the folder and goes to the desktop without "extra".
  EXPECT_EQ(RunCommandLine("note.txt extra", dir_.path(), starters()), "");
  EXPECT_TRUE(programs_.started.empty());
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0], QUrl::fromLocalFile(document_));

  // And for real: the program gets the name as it was written, substitution and all.
  tvx::platform::ProgramStarter& system = tvx::platform::SystemProgramStarter();
  EXPECT_EQ(RunCommandLine("touch \"made by $(id).txt\" `id`", dir_.path(), {system, desktop_}), "");
  QElapsedTimer t;
  t.start();
  while (!QFile::exists(dir_.filePath("`id`")) && t.elapsed() < 10000) QCoreApplication::processEvents();
  EXPECT_TRUE(QFile::exists(dir_.filePath("made by $(id).txt")));
  EXPECT_TRUE(QFile::exists(dir_.filePath("`id`")));
}

}  // namespace
