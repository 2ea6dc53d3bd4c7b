// The window's Open and Save As dialogs as the real toolkit shows them: the file types
// and the encoding box read as a user reads them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>

#include "WindowFixture.h"
#include "platform/QtDialogs.h"

namespace {

struct SeenDialog {
  bool shown = false;
  QStringList filters;
  QStringList encodings;
};

// Reads the next file dialog once it is open, then closes it as Cancel would.
void ReadNextFileDialog(SeenDialog& seen) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->stop();
    poll->deleteLater();
    seen.shown = true;
    seen.filters = dialog->nameFilters();
    if (auto* box = dialog->findChild<QComboBox*>(QStringLiteral("EncodingBox")))
      for (int i = 0; i < box->count(); ++i) seen.encodings << box->itemText(i);
    dialog->reject();
  });
  poll->start();
}

class QtFileDialogWindowTest : public testsupport::WindowTest {};

TEST_F(QtFileDialogWindowTest, FileTypesAndEncodingsReadAsPlainNames) {
  tvx::platform::QtDialogs real;
  auto w = start({}, real);
  for (const char* item : {"mnu_Open", "mnu_SaveAs"}) {
    SCOPED_TRACE(item);
    SeenDialog seen;
    ReadNextFileDialog(seen);
    w->menuItem(QString::fromLatin1(item))->trigger();
    ASSERT_TRUE(seen.shown);
    // Each type names its masks once, in the form the dialog filters by.
    EXPECT_TRUE(seen.filters.contains(QStringLiteral("Текстовые файлы (*.txt)"))) << seen.filters.join(" | ").toStdString();
    EXPECT_TRUE(seen.filters.contains(QStringLiteral("Web страницы (*.htm *.html *.shtm *.shtml *.mht)")))
        << seen.filters.join(" | ").toStdString();
    EXPECT_TRUE(seen.filters.contains(QStringLiteral("Все файлы (*)"))) << seen.filters.join(" | ").toStdString();
    // The encodings without the keys of the encoding menu.
    ASSERT_GT(seen.encodings.size(), 6);
    for (const QString& e : seen.encodings) {
      EXPECT_FALSE(e.contains(QStringLiteral("Ctrl"))) << e.toStdString();
      EXPECT_EQ(e, e.trimmed()) << e.toStdString();
    }
  }
  EXPECT_TRUE(w->close());
}

}  // namespace
