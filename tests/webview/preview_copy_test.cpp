// Preview copies: beside the document, never over a file of the user's, removed at close
// and, after a crash, at the next start.
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "webview/PreviewCopy.h"

using tvx::webview::PreviewCopies;
using tvx::webview::RemoveAbandonedPreviewCopies;

namespace {

class PreviewCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path(const QString& name) const { return dir_.filePath(name); }
  QString records() const { return dir_.filePath("records"); }

  QTemporaryDir dir_;
};

TEST_F(PreviewCopyTest, TheCopyGoesBesideTheDocumentAndNeverOverAFileOfTheUsers) {
  PreviewCopies copies(records());
  const QString doc = path("page.htm");
  EXPECT_EQ(copies.PathFor(doc), path("~tmp~page.htm"));

  // The user's own file of that name stays; the copy takes a free name in the same folder.
  testsupport::writeAll(path("~tmp~page.htm"), "mine");
  const QString first = copies.PathFor(doc);
  EXPECT_EQ(first, path("~tmp~2~page.htm"));
  testsupport::writeAll(first, "copy 1");
  copies.Written(first);
  // Written by this run: the next preview writes over it.
  EXPECT_EQ(copies.PathFor(doc), first);
  EXPECT_EQ(copies.MapBack("file://" + first + "#top", doc), "file://" + path("page.htm") + "#top");
  EXPECT_EQ(copies.MapBack("no copy here", doc), "no copy here");

  copies.RemoveAll();
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_EQ(testsupport::readAll(path("~tmp~page.htm")), "mine");
}

TEST_F(PreviewCopyTest, CopiesOfARunThatEndedWithoutClosingAreRemovedAtTheNextStart) {
  // A process that has ended: its id names the record it "left".
  QProcess gone;
  gone.start("true");
  ASSERT_TRUE(gone.waitForStarted());
  const qint64 deadPid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  const QString kept = path("~tmp~changed.htm"), removed = path("~tmp~a.htm"), foreign = path("b.htm");
  testsupport::writeAll(removed, "copy");
  testsupport::writeAll(kept, "copy");
  testsupport::writeAll(foreign, "user");
  auto line = [](const QString& file, qint64 size) {
    return QString::number(size) + '\t' + QString::number(QFileInfo(file).lastModified().toMSecsSinceEpoch()) + '\t' +
           file + '\n';
  };
  QDir().mkpath(records());
  // The second copy was changed since (another size): it is no longer that run's file.
  testsupport::writeAll(records() + "/" + QString::number(deadPid) + ".lst",
                        (line(removed, 4) + line(kept, 99) + line(foreign, 4)).toUtf8());
  // A running process's record is left alone.
  const QString live = path("~tmp~live.htm");
  testsupport::writeAll(live, "copy");
  testsupport::writeAll(records() + "/" + QString::number(QCoreApplication::applicationPid()) + ".lst",
                        line(live, 4).toUtf8());

  RemoveAbandonedPreviewCopies(records());
  EXPECT_FALSE(QFile::exists(removed));
  EXPECT_TRUE(QFile::exists(kept));
  EXPECT_TRUE(QFile::exists(foreign));
  EXPECT_TRUE(QFile::exists(live));
  EXPECT_FALSE(QFile::exists(records() + "/" + QString::number(deadPid) + ".lst"));

  // A run records what it writes, and its record goes with a normal close.
  {
    PreviewCopies copies(records());
    const QString copy = copies.PathFor(path("c.htm"));
    testsupport::writeAll(copy, "x");
    copies.Written(copy);
    const QByteArray record =
        testsupport::readAll(records() + "/" + QString::number(QCoreApplication::applicationPid()) + ".lst");
    EXPECT_TRUE(record.contains(copy.toUtf8())) << record.toStdString();
  }
  EXPECT_FALSE(QFile::exists(path("~tmp~c.htm")));
  EXPECT_FALSE(QFile::exists(records() + "/" + QString::number(QCoreApplication::applicationPid()) + ".lst"));
}

}  // namespace
