// Reports of the file list through the window: into a new empty document, or through a
// second window started with "/rpt" that builds the report when it has started.
#include "FileListsWindow.h"
#include "platform/IniFile.h"

namespace {

using namespace fileliststest;

class ReportWindowTest : public FileListsWindowTest {
 protected:
  std::string Text() { return w->TextCmd()->Text().toStdString(); }
};

TEST_F(ReportWindowTest, AWindowStartedForAReportListsItsFolder) {
  File("b c.txt");
  File("a.txt");
  File("skip.rtf", "{\\rtf1 x}");
  // The list is built for the report whether the file manager is shown or not.
  for (const char* on : {"-1", "0"}) {
    Close();
    testsupport::writeAll(ini(), QByteArray("[Setup]\r\nIsQuickFiles=") + on + "\r\nIndexFilter=1\r\n");
    w = start({"/rpt"});
    EXPECT_TRUE(w->context().doc().isNew);
    EXPECT_EQ(w->context().doc().extension, "txt");
    EXPECT_EQ(Text(), ("ФАЙЛЫ В ТЕКУЩЕЙ ПАПКЕ\r\n\r\nПапка: " + path("work") +
                       "\r\nФильтр: Текстовые файлы (*.txt)\r\nСорт-ка по имени файла\r\nФайлов в списке: 2\r\n\r\n"
                       "a.txt\r\n\"b c.txt\"")
                          .toStdString())
        << on;
    EXPECT_EQ(w->menuItem("mnu_IsQuickFiles")->isChecked(), QByteArray(on) == "-1");
    // A report is an ordinary new document: closing asks to save it.
    EXPECT_TRUE(w->documentCommands().IsModified());
  }
}

TEST_F(ReportWindowTest, AnEmptyNewDocumentTakesTheReportOtherwiseASecondWindowIsStarted) {
  const QString a = File("a.txt"), b = File("b.txt");
  testsupport::writeAll(ini(), "[Setup]\r\nIsQuickFiles=-1\r\nListCase=1\r\nListSort=2\r\n");
  w = start({"/edit", a});
  Open(b);
  w->documentCommands().NewCommand();
  Trigger("mnu_MakeRpt");
  EXPECT_TRUE(programs_.started.empty());
  // The history view by date: every opening, newest first.
  EXPECT_EQ(Text(), ("ИСТОРИЯ ОТКРЫТИЙ ФАЙЛОВ\r\n\r\nФильтр: Текстовые файлы (*.txt)\r\nСорт-ка по дате файла\r\n"
                     "Файлов в списке: 2\r\n\r\n" + b + "\r\n" + a)
                        .toStdString());
  EXPECT_TRUE(w->documentCommands().IsModified());

  // Now the document holds text: the report goes to a second window, which reads the
  // history this one stores for it, and starts in the listed folder.
  Trigger("mnu_MakeRpt");
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].arguments, QStringList{"/rpt"});
  EXPECT_EQ(programs_.started[0].folder, path("work"));
  const QString stored = QString::fromUtf8(testsupport::readAll(ini()));
  EXPECT_TRUE(stored.contains(a + "|") && stored.contains(b + "|")) << stored.toStdString();
}

}  // namespace
