// "Открыть в ..." and "Выполнить текст как ..." driven through the window: the menu built
// from the "Execute" section, the programs started, the preview copy of a changed text,
// the selected text run, and the keys.
#include <QFile>
#include <QMenu>
#include <QStandardPaths>
#include <QUrl>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "document/DocumentCommands.h"
#include "document/EditorKeys.h"
#include "platform/ProgramStarter.h"

namespace {

using tvx::platform::MsgIcon;

class OpenInWindowTest : public textopstest::TextOpsWindowTest {
 protected:
  // The ini gives two groups: Web takes htm and html with the items view and missing, and Text
  // takes txt and HTM with edit; [SubStr] supplies the aliases sort_ and open*, whose #who# macro
  // becomes list.
  void SetUp() override {
    TextOpsWindowTest::SetUp();
    // A program in the program's folder, and another one the items name.
    tool_ = path("bin/tool");
    testsupport::writeAll(tool_, "#!/bin/sh\n");
    // Only the owner bits are set; the execute bit is what makes the script something to start
    // rather than a document for the desktop.
    QFile::setPermissions(tool_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Text.Mask also lists HTM, so which group a .htm file takes depends on the order in Groups;
    // view.Dir is the folder that view's program starts in.
    testsupport::writeAll(
        ini(),
        "[Setup]\r\nTextCode=0\r\nIEList=\r\n\r\n"
        "[Execute]\r\nGroups=Web;Text\r\n"
        "Web.Mask=htm;html\r\nWeb.Menu=view;missing\r\n"
        "Text.Mask=txt;HTM\r\nText.Menu=edit\r\n"
        "view.Item=Tool on the page\r\nview.Cmd=@dirapp/tool --page=@file @name\r\nview.Dir=" +
            path("work").toUtf8() + "\r\n"
        "missing.Item=Missing program\r\nmissing.Cmd=no-such-program-here @file\r\n"
        "edit.Item=Tool on the text\r\nedit.Cmd=\"@dirapp/tool\" -e @file\r\n"
        "\r\n[SubStr]\r\nsort_=sort -r #who#.txt ; " +
            path("work").toUtf8() +
            "\r\nwho=list\r\nopen*=notes.txt;" + path("work").toUtf8() + "\r\n");
  }
  // Opens the document and returns the captions of the items after the default one.
  QStringList Items(const QString& file, const QByteArray& text = "text") {
    // Each call begins with a fresh window on the rewritten file, so items from an earlier
    // document cannot stay in the menu.
    Close();
    testsupport::writeAll(file, text);
    w = start({"/edit", file});
    QMenu* menu = w->findChild<QMenu*>("mnu_File");
    EXPECT_NE(menu, nullptr);
    // Emitting aboutToShow stands in for the user opening the File menu, so the menu can rebuild
    // before its items are read.
    if (menu) Q_EMIT menu->aboutToShow();
    QStringList captions;
    // Only the mnu_RunFile(n) actions count, and n = 0 is skipped as the default item.
    for (QAction* a : w->findChild<QMenu*>("mnu_Run")->actions())
      if (a->objectName().startsWith("mnu_RunFile(") && a->objectName() != "mnu_RunFile(0)") captions << a->text();
    return captions;
  }
  const QList<tvx::platform::StartRequest>& Started() {
    // The recorded requests are copied into a member so the returned reference outlives the call;
    // each call overwrites the previous copy.
    started_ = QList<tvx::platform::StartRequest>(programs_.started.begin(), programs_.started.end());
    return started_;
  }

  QString tool_;
  QList<tvx::platform::StartRequest> started_;
};

TEST_F(OpenInWindowTest, TheFirstGroupThatTakesTheTypeGivesTheItems) {
  // page.htm gets the Web items although Text's mask names HTM too, so the first group in Groups
  // wins; notes.TXT matches txt whatever the case, and .rtf matches no group at all.
  EXPECT_EQ(Items(path("work/page.htm")), (QStringList{"Tool on the page", "Missing program"}));
  EXPECT_EQ(Items(path("work/notes.TXT")), (QStringList{"Tool on the text"}));
  EXPECT_EQ(Items(path("work/other.rtf"), "{\\rtf1 x}"), QStringList());
}

TEST_F(OpenInWindowTest, AnItemStartsItsProgramWithTheDocumentAsOneArgument) {
  const QString doc = path("work/my page $(id).htm");
  Items(doc);
  // Item 1 is view: the document stays one argument despite its blanks and $(id), @name gives "my
  // page $(id)", and the program starts in view.Dir.
  Trigger("mnu_RunFile(1)");
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].program, tool_);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{"--page=" + doc, "my page $(id)"}));
  EXPECT_EQ(programs_.started[0].folder, path("work"));
  EXPECT_TRUE(dialogs_.shown().empty());

  // A program that is not there: the reason, titled with the program's name.
  Trigger("mnu_RunFile(2)");
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, "Tavrinox");
  EXPECT_EQ(dialogs_.shown()[0].icon, MsgIcon::Warning);
  EXPECT_TRUE(dialogs_.shown()[0].text.endsWith("File not found (53)")) << dialogs_.shown()[0].text.toStdString();
  EXPECT_EQ(programs_.started.size(), 1u);

  // The default: the desktop's program for the type, the file never run.
  Trigger("mnu_RunFile(0)");
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0], QUrl::fromLocalFile(doc));
}

TEST_F(OpenInWindowTest, AChangedTextIsHandedOverAsItsPreviewCopyWhichCloseRemoves) {
  const QString doc = path("work/notes.txt");
  Items(doc, "saved");
  // The user's own file of the copy's name is left as it is.
  testsupport::writeAll(path("work/~tmp~notes.txt"), "mine");
  edit().SetSelection(0, 5);
  edit().SetSelText("edited");
  ASSERT_TRUE(w->documentCommands().IsModified());
  Trigger("mnu_RunFile(1)");
  ASSERT_EQ(programs_.started.size(), 1u);
  // Index 1 because edit.Cmd is "@dirapp/tool" -e @file: the file follows -e.
  const QString copy = programs_.started[0].arguments.value(1);
  EXPECT_EQ(copy, path("work/~tmp~2~notes.txt"));
  EXPECT_EQ(testsupport::readAll(copy), "edited");
  EXPECT_EQ(testsupport::readAll(doc), "saved");
  // Handing over the copy neither saves the document nor clears its modified mark.
  EXPECT_TRUE(w->documentCommands().IsModified());

  Close();
  // Close removes only the copy it made; the user's file of the first copy name keeps its text.
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_EQ(testsupport::readAll(path("work/~tmp~notes.txt")), "mine");
}

TEST_F(OpenInWindowTest, TheSelectedLineRunsAsACommandLineOrOpensInANewWindow) {
  struct Case {
    QString text;
    int start, end;
    const char* item;
    QStringList started;  // program, then arguments
    QString warning;
  } cases[] = {
      {"x\nsort -r list.txt ; " + path("work") + "\ny", 2, 2, "mnu_ExecSel(0)",
       {QStandardPaths::findExecutable("sort"), "-r", "list.txt"}, ""},
      {"  notes.txt ; " + path("work") + " \t", 0, 0, "mnu_ExecSel(1)",
       {tvx::platform::OwnExecutable(), "/edit", path("work/notes.txt")}, ""},
      {"\"my notes.txt\"", 0, 0, "mnu_ExecSel(1)", {tvx::platform::OwnExecutable(), "/edit", "my notes.txt"}, ""},
      // Aliases of the substitution list, with their macros; the marker picks the mode.
      {"sort_=", 0, 0, "mnu_ExecSel(1)", {QStandardPaths::findExecutable("sort"), "-r", "list.txt"}, ""},
      {"open*=", 0, 0, "mnu_ExecSel(0)", {tvx::platform::OwnExecutable(), "/edit", path("work/notes.txt")}, ""},
      {"nothing_=", 0, 0, "mnu_ExecSel(0)", {},
       QString::fromUtf8("Не найдена строка в списке подстановок с указанным псевдонимом 'nothing_' для выполнения!")},
      {"a\nb", 0, 3, "mnu_ExecSel(0)", {}, QString::fromUtf8("Указано более одной строки для выполнения операции!")},
      {" \t\n", 0, 0, "mnu_ExecSel(1)", {}, QString::fromUtf8("Указана пустая строка для выполнения операции!")},
      {"no-such-program-here x", 0, 0, "mnu_ExecSel(0)", {}, "File not found (53)"},
  };
  for (const Case& c : cases) {
    // mnu_ExecSel(0) runs the line as a command line and mnu_ExecSel(1) opens it in a new window
    // of this program through /edit; text after " ; " is the folder the name is taken from.
    Open(c.text);
    programs_.started.clear();
    // An empty selection means the line the caret is on: offset 2 lies on the second line of the
    // first case.
    Select(c.start, c.end);
    Trigger(c.item);
    if (c.started.isEmpty()) {
      EXPECT_TRUE(programs_.started.empty()) << c.text.toStdString();
    } else {
      ASSERT_EQ(programs_.started.size(), 1u) << c.text.toStdString();
      EXPECT_EQ(QStringList{programs_.started[0].program} + programs_.started[0].arguments, c.started);
    }
    if (c.warning.isEmpty()) {
      EXPECT_TRUE(dialogs_.shown().empty()) << dialogs_.shown().front().text.toStdString();
    } else {
      ASSERT_EQ(dialogs_.shown().size(), 1u) << c.text.toStdString();
      EXPECT_TRUE(dialogs_.shown()[0].text.endsWith(c.warning)) << dialogs_.shown()[0].text.toStdString();
      EXPECT_FALSE(dialogs_.shown()[0].title.isEmpty());
    }
    // Clearing the recorded dialogs makes the next case's count start from zero.
    dialogs_ = {};
  }
}

TEST_F(OpenInWindowTest, TheSelectedCommandLineStartsItsProgramWithoutAShell) {
  testsupport::writeAll(path("work/data.txt"), "b\na\n");
  const QString sort = QStandardPaths::findExecutable("sort");
  ASSERT_FALSE(sort.isEmpty());
  struct Case {
    QString line;
    QStringList started;  // program, then arguments; empty: nothing starts
    QString opened;       // what the desktop is given
    const char* warning;
  } cases[] = {
      // Redirections, pipes and substitutions are plain arguments of the program.
      {"sort data.txt > data.txt", {sort, "data.txt", ">", "data.txt"}, "", ""},
      {"sort \"a b.txt\" | `id` $(id)", {sort, "a b.txt", "|", "`id`", "$(id)"}, "", ""},
      // A quoted program path is taken as a path, whatever it holds.
      {"\"" + path("work/$(touch made)/tool") + "\" x", {}, "", "File not found (53)"},
      // A document is shown by the desktop's program.
      {path("work/data.txt"), {}, path("work/data.txt"), ""},
  };
  // Redirections, pipes, backticks and $() reach sort as plain words; the quoted path is looked up
  // as written, so nothing starts; an existing plain document goes to the desktop.
  for (const Case& c : cases) {
    Open(c.line);
    programs_.started.clear();
    desktop_.opened.clear();
    Trigger("mnu_ExecSel(0)");
    if (c.started.isEmpty()) {
      EXPECT_TRUE(programs_.started.empty()) << c.line.toStdString();
    } else {
      ASSERT_EQ(programs_.started.size(), 1u) << c.line.toStdString();
      EXPECT_EQ(QStringList{programs_.started[0].program} + programs_.started[0].arguments, c.started);
    }
    if (c.opened.isEmpty()) {
      EXPECT_TRUE(desktop_.opened.empty()) << c.line.toStdString();
    } else {
      ASSERT_EQ(desktop_.opened.size(), 1u) << c.line.toStdString();
      EXPECT_EQ(desktop_.opened[0], QUrl::fromLocalFile(c.opened));
    }
    if (*c.warning) {
      ASSERT_EQ(dialogs_.shown().size(), 1u) << c.line.toStdString();
      EXPECT_TRUE(dialogs_.shown()[0].text.endsWith(c.warning)) << dialogs_.shown()[0].text.toStdString();
    } else {
      EXPECT_TRUE(dialogs_.shown().empty()) << dialogs_.shown().front().text.toStdString();
    }
    dialogs_ = {};
  }
}

// other.rtf has no items of its own, so F8 falls back to the desktop opener.
TEST_F(OpenInWindowTest, F8WithoutItemsOfItsOwnRunsTheDefaultAndTheRunKeysTypeNothing) {
  Items(path("work/other.rtf"), "{\\rtf1 x}");
  editortest::pressKey(edit(), Qt::Key_F8, Qt::NoModifier);
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0], QUrl::fromLocalFile(path("work/other.rtf")));

  Open("sort x ; " + path("work"));
  // Alt+Shift+Return carries the text "\r", yet the document is unchanged afterwards, so the key
  // runs the line instead of typing a break.
  editortest::pressKey(edit(), Qt::Key_Return, Qt::AltModifier | Qt::ShiftModifier, "\r");
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].arguments, (QStringList{"x"}));
  EXPECT_EQ(Text(), "sort x ; " + path("work"));
}

}  // namespace
