// Telling paths on network file systems from the mount table, without looking at them.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/MountTable.h"

using namespace tvx::platform;

namespace {

class MountTableTest : public testsupport::TempHomeTest {};

// Each table line keeps the mount-info layout: fields, then " - ", then the file system type and
// its source. nfs, cifs, smb3, fuse.sshfs and autofs must count as remote, while ext4, fuseblk and
// tmpfs must not. The "garbage line" has to be skipped without spoiling the lines before it.
TEST_F(MountTableTest, NetworkAndUserSpaceMountsHoldTheirPaths) {
  const QByteArray table =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "30 22 0:40 / /mnt/nfs rw shared:5 master:2 - nfs server:/x rw\n"
      "31 22 0:41 / /mnt/with\\040blank rw - cifs //srv/share rw\n"
      "32 22 0:42 / /mnt/smb rw - smb3 //srv/s rw\n"
      "33 22 0:43 / /home/me/remote rw - fuse.sshfs me@host: rw\n"
      "34 22 0:44 / /media/usb rw - fuseblk /dev/sdb1 rw\n"
      "35 22 0:45 / /auto rw - autofs systemd-1 rw\n"
      "36 22 0:46 / /tmp rw - tmpfs tmpfs rw\n"
      "garbage line\n";
  // A fixed table keeps the answers independent of the machine's real mounts.
  const RemotePaths remote{FixedMountTable(table)};
  const struct {
    const char* path;
    bool remote;
  } cases[] = {
      {"/mnt/nfs", true},           {"/mnt/nfs/a/b.txt", true},    {"/mnt/nfsx/b.txt", false},
      {"/mnt/with blank/f", true},  {"/mnt/with", false},          {"/mnt/smb/f", true},
      {"/home/me/remote/f", true},  {"/home/me/f", false},         {"/media/usb/f", false},
      {"/auto/server/f", true},     {"/tmp/f", false},             {"/mnt/./nfs/../nfs/f", true},
      {"//server/share/f", true},   {"/", false},
  };
  // The streamed path names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(remote.contains(QString::fromUtf8(c.path)), c.remote) << c.path;
}

TEST_F(MountTableTest, LinksAreFollowedIntoAShareWithoutEnteringIt) {
  // The share's folder is not there at all: a look into it would fail, not say "remote".
  const QString share = path("share");
  // The mount point goes into the table as the same bytes the file system uses for the temporary
  // folder's name.
  const RemotePaths remote{FixedMountTable("40 1 0:50 / " + QFile::encodeName(share) + " rw - nfs4 s:/e rw\n")};
  QDir().mkpath(path("local/sub"));
  // Three ways into the share: an absolute link, a relative link that climbs two levels from
  // local/sub, and a link to a link. loop1 and loop2 point at each other, so following them has to
  // stop with false rather than go on for ever.
  ASSERT_TRUE(QFile::link(share + "/docs", path("local/absolute")));
  ASSERT_TRUE(QFile::link("../../share", path("local/sub/relative")));
  ASSERT_TRUE(QFile::link(path("local/absolute"), path("chain")));
  ASSERT_TRUE(QFile::link(path("loop2"), path("loop1")));
  ASSERT_TRUE(QFile::link(path("loop1"), path("loop2")));
  const struct {
    QString path;
    bool remote;
  } cases[] = {
      {path("local/absolute/a.txt"), true},
      {path("local/sub/relative/a.txt"), true},
      {path("chain/a.txt"), true},
      {path("local/sub/a.txt"), false},
      {path("loop1/a.txt"), false},
      {path("missing/a.txt"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(remote.contains(c.path), c.remote) << c.path.toStdString();
  // A relative path is taken from the current folder.
  const QString old = QDir::currentPath();
  // The current folder belongs to the whole process, so it is put back afterwards. The checks in
  // between are EXPECTs, so the restore runs even when they fail.
  QDir::setCurrent(path("local"));
  // "absolute/a.txt" resolves through local/absolute into the share.
  EXPECT_TRUE(remote.contains("absolute/a.txt"));
  EXPECT_FALSE(remote.contains("sub/a.txt"));
  QDir::setCurrent(old);
}

}  // namespace
