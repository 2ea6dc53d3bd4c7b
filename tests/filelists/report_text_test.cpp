// The file list's report as text.
#include <gtest/gtest.h>

#include "filelists/ReportText.h"

namespace {

using tvx::filelists::ComposeReport;
using tvx::filelists::ReportInput;

TEST(ReportTextTest, HeaderLinesDependOnTheViewAndBlanksAreQuoted) {
  struct Case {
    ReportInput in;
    QString expected;
  };
  const QString filter = QStringLiteral("Текстовые файлы (*.txt)"), order = QStringLiteral("Сорт-ка по имени файла");
  // The caption is written in capitals. View 0 adds the folder line, quoted because of its space;
  // view 1 drops the folder even when one is given. The group line follows the caption only when
  // it is set. Entries with blanks are quoted, and repeats are listed twice.
  const Case cases[] = {
      {{0, "Файлы в текущей папке", "", "/home/u/my docs", filter, order, {"a.txt", "b c.txt"}},
       "ФАЙЛЫ В ТЕКУЩЕЙ ПАПКЕ\r\n\r\nПапка: \"/home/u/my docs\"\r\nФильтр: " + filter + "\r\n" + order +
           "\r\nФайлов в списке: 2\r\n\r\na.txt\r\n\"b c.txt\""},
      {{1, "История открытий файлов", "", "/ignored", filter, order, {"/a.txt", "/a.txt"}},
       "ИСТОРИЯ ОТКРЫТИЙ ФАЙЛОВ\r\n\r\nФильтр: " + filter + "\r\n" + order +
           "\r\nФайлов в списке: 2\r\n\r\n/a.txt\r\n/a.txt"},
      // An empty list: the count 0, no entries, the last break dropped.
      {{2, "Избранное", "Группа: Работа", "", filter, order, {}},
       "ИЗБРАННОЕ\r\nГруппа: Работа\r\n\r\nФильтр: " + filter + "\r\n" + order + "\r\nФайлов в списке: 0\r\n"},
  };
  for (const Case& c : cases) {
    // The caption names the failing case.
    SCOPED_TRACE(c.in.viewCaption.toStdString());
    EXPECT_EQ(ComposeReport(c.in), c.expected);
  }
}

}  // namespace
