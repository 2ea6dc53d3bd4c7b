#pragma once
// Which paths lie on file systems where looking at a file can hang for as long as a
// server does not answer: network shares, file systems served by a user-space program,
// automounts. Decided from the mount table, without touching the path where it may hang.
#include <QByteArray>
#include <QString>
#include <vector>

namespace tvx::platform {

// The mount table in the form of /proc/self/mountinfo.
class MountTable {
 public:
  virtual ~MountTable() = default;
  virtual QByteArray mountInfo() const = 0;
};

// This process's own table.
MountTable& SystemMountTable();

// A table given as text, for tests.
class FixedMountTable final : public MountTable {
 public:
  explicit FixedMountTable(QByteArray text) : text_(std::move(text)) {}
  QByteArray mountInfo() const override { return text_; }

 private:
  QByteArray text_;
};

// The mount points of such file systems, read once from a table.
class RemotePaths {
 public:
  explicit RemotePaths(const MountTable& table);

  // Whether the path (absolute, or taken from the current folder) lies on such a file
  // system; a "//server/share" path always does. Symbolic links are followed while they
  // lie on local file systems, so a link into a share counts as the share.
  bool contains(const QString& path) const;

 private:
  bool underMountPoint(const QString& cleanPath) const;

  std::vector<QString> mountPoints_;
};

// Whether a file system type of the mount table is one a look can hang on.
bool IsRemoteFileSystemType(const QByteArray& type);

}  // namespace tvx::platform
