// The folders of picture pages: private to the user, and those a process that ended
// without cleaning up are removed by the next one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "webview/PicturePage.h"

namespace {

// The id of a process that has ended.
qint64 endedPid() {
  // Runs true to completion, so the returned id names a process that has already exited.
  QProcess p;
  p.start(QStringLiteral("true"), {});
  EXPECT_TRUE(p.waitForStarted());
  const qint64 pid = p.processId();
  EXPECT_TRUE(p.waitForFinished());
  return pid;
}

TEST(PicturePagesTest, FoldersOfEndedProcessesGoAndOthersStay) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString alive = QString::number(QCoreApplication::applicationPid());
  const QString ended = QString::number(endedPid());
  // Only a folder with the tavrinox-pages- prefix, the number of an ended process and a suffix is
  // expected to go; the running test's own id, a name without a number, and another prefix all
  // stay.
  const struct {
    QString name;
    bool stays;
  } cases[] = {
      {QStringLiteral("tavrinox-pages-") + ended + QStringLiteral("-abc123"), false},
      {QStringLiteral("tavrinox-pages-") + alive + QStringLiteral("-def456"), true},
      {QStringLiteral("tavrinox-pages-notanumber"), true},
      {QStringLiteral("other-") + ended + QStringLiteral("-x"), true},
  };
  // Each folder holds a page, so a removal has to take a folder that is not empty.
  for (const auto& c : cases) testsupport::writeAll(temp.filePath(c.name + QStringLiteral("/tv0001.htm")), "<html>");
  tvx::webview::RemoveAbandonedPageFolders(temp.path());
  for (const auto& c : cases) EXPECT_EQ(QDir(temp.filePath(c.name)).exists(), c.stays) << c.name.toStdString();
}

TEST(PicturePagesTest, PagesAreNumberedInAPrivateFolderThatGoesWithThem) {
  QString folder, first, second;
  {
    // The pages object lives only inside this block; its folder must be gone once the object is
    // destroyed, which the check after the block tests.
    tvx::webview::PicturePages pages;
    QString error;
    first = pages.Write(QStringLiteral("/d/a.png"), false, false, &error);
    // The same picture with the second flag set must land in a file of its own.
    second = pages.Write(QStringLiteral("/d/a.png"), true, false, &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    EXPECT_NE(first, second);
    folder = pages.folder();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("tavrinox-pages-") +
                                                        QString::number(QCoreApplication::applicationPid()) + u'-'));
    // Masking out the owner and user bits must leave nothing, so neither group nor others have any
    // access.
    EXPECT_EQ(QFile::permissions(folder) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                             QFile::WriteUser | QFile::ExeUser),
              QFile::Permissions());
    EXPECT_EQ(testsupport::readAll(second),
              tvx::webview::PicturePageHtml(QStringLiteral("/d/a.png"), true, false).toUtf8());
  }
  EXPECT_FALSE(QFileInfo::exists(folder));
}

}  // namespace
