/*
 * Exercises writeFileAtomically, which replaces a file's contents in one step. Every test writes
 * through it and then checks the bytes, the permission bits, symlinks and the folder listing, so a
 * leftover temporary file would show up. Failures are forced with a file-size limit, impossible
 * target paths and read-only permissions. In each of these the old contents must survive and the
 * error text must carry the system's message for the expected errno.
 */
#include "platform/AtomicFile.h"

#include "FileAccessOverride.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::readAll;
using testsupport::writeAll;
using tvx::platform::writeFileAtomically;

class AtomicFileTest : public testsupport::TempHomeTest {
 protected:
  // Lists hidden entries too, sorted by name, so a temporary left behind under any name makes the
  // listing differ from the expected one.
  QStringList entries(const QString& folder) const {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }
  // Asks the kernel directly whether this process may open the file for writing; the read-only
  // test uses it to prove the permission bits really apply to the current user.
  static bool openableForWriting(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
  }
  // Keeps only the permission and special bits (mask 07777); a failed stat gives 0, which matches
  // none of the modes tested.
  static mode_t modeOf(const QString& path) {
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
};

TEST_F(AtomicFileTest, ReplaceKeepsPermissionsAndLeavesNoTemporary) {
  // Each of the three modes is set on an existing file, and the replacement must carry the same
  // mode over.
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755)}) {
    const QString file = path(QStringLiteral("keep.ini"));
    writeAll(file, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
    // The error text starts non-empty, so the check below proves that a successful write clears
    // it.
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(writeFileAtomically(file, "new contents", &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(readAll(file), "new contents");
    EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
    // After every round exactly one entry is left in the folder, so no temporary survives a
    // successful replace.
    EXPECT_EQ(entries(home()), QStringList{QStringLiteral("keep.ini")});
  }
}

TEST_F(AtomicFileTest, NewFileFollowsUmask) {
  // With umask 027 a file created with mode 0666 ends up 0666 & ~027 = 0640, which is the mode
  // expected below.
  const mode_t old = ::umask(027);
  const bool ok = writeFileAtomically(path(QStringLiteral("new.ini")), "x");
  ::umask(old);
  ASSERT_TRUE(ok);
  EXPECT_EQ(modeOf(path(QStringLiteral("new.ini"))), mode_t(0640));
}

TEST_F(AtomicFileTest, SymlinkStaysALinkAndItsTargetChanges) {
  struct Case {
    const char* what;
    const char* link;
    const char* linkText;  // as stored in the link
    const char* target;
    bool targetExists;
  };
  // A null link text makes the link store the absolute target path. The chain case points at
  // abs.ini, made by the first case, so the cases must stay in this order.
  const Case cases[] = {
      {"absolute link", "abs.ini", nullptr, "real/abs-target.ini", true},
      {"relative link into another folder", "links/rel.ini", "../real/rel-target.ini",
       "real/rel-target.ini", true},
      {"chain of links", "chain.ini", "abs.ini", "real/abs-target.ini", true},
      {"dangling link creates its target", "dangling.ini", "real/later.ini", "real/later.ini", false},
  };
  // Both folders must exist before any link is made, because the relative link lives in links/ and
  // every target lives in real/.
  QDir().mkpath(path(QStringLiteral("links")));
  QDir().mkpath(path(QStringLiteral("real")));
  for (const Case& c : cases) {
    const QString link = path(QString::fromUtf8(c.link));
    const QString target = path(QString::fromUtf8(c.target));
    // The chain case shares its target with the absolute case, so the file is written only if it
    // is not there yet.
    if (c.targetExists && !QFileInfo::exists(target)) writeAll(target, "old");
    const QByteArray linkText = c.linkText ? QByteArray(c.linkText) : QFile::encodeName(target);
    ASSERT_EQ(::symlink(linkText.constData(), QFile::encodeName(link).constData()), 0) << c.what;

    const QByteArray data = QByteArray("written through ") + c.what;
    QString error;
    ASSERT_TRUE(writeFileAtomically(link, data, &error)) << c.what << ": " << error.toStdString();
    // The write must go through to the final target and leave the link itself as a link, not turn
    // it into a regular file.
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << c.what;
    EXPECT_EQ(readAll(target), data) << c.what;
  }
  // real/ holds exactly the three targets, the dangling link's target now among them, and no
  // temporary.
  EXPECT_EQ(entries(path(QStringLiteral("real"))),
            (QStringList{QStringLiteral("abs-target.ini"), QStringLiteral("later.ini"),
                         QStringLiteral("rel-target.ini")}));
}

TEST_F(AtomicFileTest, FailedWriteKeepsOldFileAndRemovesTemporary) {
  // The size limit makes the write into the temporary fail half-way, as a full disk would;
  // it works for root too.
  const QString file = path(QStringLiteral("full.ini"));
  writeAll(file, "old contents");
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // 4096 bytes is far below the 100000 bytes written, so the temporary fills up part of the way
  // through the write.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool ok = writeFileAtomically(file, QByteArray(100000, 'x'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_EQ(readAll(file), "old contents");
  // The old file's name is the only entry left, so the half-written temporary was removed.
  EXPECT_EQ(entries(home()), QStringList{QStringLiteral("full.ini")});
  EXPECT_TRUE(error.contains(QStringLiteral("full.ini"))) << error.toStdString();
  // The message names the file and carries the system's text for EFBIG.
  EXPECT_TRUE(error.contains(qt_error_string(EFBIG))) << error.toStdString();
}

TEST_F(AtomicFileTest, ImpossibleTargetsFailWithAReason) {
  QDir().mkpath(path(QStringLiteral("folder/inner")));
  writeAll(path(QStringLiteral("plain")), "p");
  struct Case {
    const char* what;
    const char* target;
    int err;
  };
  // Each case pairs a target path with the errno whose system text the error must contain.
  const Case cases[] = {
      {"target is a folder", "folder", EISDIR},
      {"folder does not exist", "missing/x.ini", ENOENT},
      {"a file used as a folder", "plain/x.ini", ENOTDIR},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(writeFileAtomically(path(QString::fromUtf8(c.target)), "data", &error)) << c.what;
    EXPECT_TRUE(error.contains(qt_error_string(c.err))) << c.what << ": " << error.toStdString();
  }
  // The failed writes created nothing inside folder, and the plain file still holds its one byte.
  EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder/inner"))).isDir());
  EXPECT_EQ(readAll(path(QStringLiteral("plain"))), "p");
  EXPECT_EQ(entries(path(QStringLiteral("folder"))), QStringList{QStringLiteral("inner")});
}

// Runs for root too: the override that lets root write anything is put down meanwhile.
TEST_F(AtomicFileTest, ReadOnlyFolderOrFileFails) {
  const QString folder = path(QStringLiteral("ro"));
  const QString inFolder = folder + QStringLiteral("/a.ini");
  const QString roFile = path(QStringLiteral("ro.ini"));
  writeAll(inFolder, "old a");
  writeAll(roFile, "old b");
  // Mode 0555 forbids creating anything in the folder; mode 0444 forbids writing the file, while
  // the home folder stays writable.
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(roFile).constData(), 0444), 0);

  QString errorInFolder, errorOnFile;
  bool wroteInFolder = true, wroteFile = true;
  {
    // The override stays off only inside this block, so the checks and the restore below run with
    // the usual rights.
    testsupport::WithoutFileAccessOverride asUser;
    // Without this guard a process that ignores permission bits would make both expected failures
    // meaningless.
    ASSERT_FALSE(openableForWriting(roFile)) << "the permissions do not bind this test";
    wroteInFolder = writeFileAtomically(inFolder, "new", &errorInFolder);
    // Even though a new file could be created and renamed in the home folder, the test expects
    // EACCES because the file itself is read-only.
    wroteFile = writeFileAtomically(roFile, "new", &errorOnFile);
  }
  EXPECT_FALSE(wroteInFolder);
  EXPECT_TRUE(errorInFolder.contains(qt_error_string(EACCES))) << errorInFolder.toStdString();
  EXPECT_FALSE(wroteFile);
  EXPECT_TRUE(errorOnFile.contains(qt_error_string(EACCES))) << errorOnFile.toStdString();

  ::chmod(QFile::encodeName(folder).constData(), 0755);
  // The folder was made writable again just above, so it can be read and listed here.
  EXPECT_EQ(readAll(inFolder), "old a");
  EXPECT_EQ(readAll(roFile), "old b");
  EXPECT_EQ(entries(folder), QStringList{QStringLiteral("a.ini")});
  // Neither failed write left a temporary in the home folder.
  EXPECT_EQ(entries(home()), (QStringList{QStringLiteral("ro"), QStringLiteral("ro.ini")}));
}

}  // namespace
