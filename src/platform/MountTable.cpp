#include "platform/MountTable.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace tvx::platform {
namespace {

// Mount points have blanks, tabs, line breaks and backslashes written as \ooo.
QString unescape(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    bool ok = false;
    const int code = field[i] == '\\' && i + 3 < field.size() ? field.mid(i + 1, 3).toInt(&ok, 8) : 0;
    if (ok) {
      out += char(code);
      i += 3;
    } else {
      out += field[i];
    }
  }
  return QFile::decodeName(out);
}

// The text of a symbolic link, read from the link alone.
QString linkText(const QString& link) {
  QByteArray buffer(4096, Qt::Uninitialized);
  const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer.data(), size_t(buffer.size()));
  return n <= 0 || n >= buffer.size() ? QString() : QFile::decodeName(buffer.left(n));
}

bool isUnder(const QString& path, const QString& folder) {
  if (folder == QLatin1String("/")) return true;
  return path == folder || (path.startsWith(folder) && path.at(folder.size()) == u'/');
}

class SystemTable final : public MountTable {
 public:
  QByteArray mountInfo() const override {
    // A file of the kernel: it reports no size, so it is read to its end.
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

}  // namespace

MountTable& SystemMountTable() {
  static SystemTable table;
  return table;
}

bool IsRemoteFileSystemType(const QByteArray& type) {
  static const char* const kTypes[] = {"nfs",  "nfs4",  "cifs",  "smb3",  "smbfs",  "smb2",      "ncpfs",
                                       "ncp",  "afs",   "coda",  "9p",    "ceph",   "glusterfs", "lustre",
                                       "gpfs", "davfs", "sshfs", "autofs", "fuse"};
  for (const char* t : kTypes)
    if (type == t) return true;
  // Every user-space file system but the block-device ones (ntfs-3g, exfat) may wait on its program.
  return type.startsWith("fuse.");
}

RemotePaths::RemotePaths(const MountTable& table) {
  // "id parent major:minor root mount-point options [optional fields] - type source super-options"
  for (const QByteArray& line : table.mountInfo().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    const qsizetype dash = fields.indexOf("-");
    if (fields.size() < 5 || dash < 6 || dash + 1 >= fields.size()) continue;
    if (IsRemoteFileSystemType(fields[dash + 1])) mountPoints_.push_back(QDir::cleanPath(unescape(fields[4])));
  }
}

bool RemotePaths::underMountPoint(const QString& cleanPath) const {
  for (const QString& m : mountPoints_)
    if (isUnder(cleanPath, m)) return true;
  return false;
}

bool RemotePaths::contains(const QString& path) const {
  if (path.startsWith(QLatin1String("//"))) return true;
  if (mountPoints_.empty()) return false;
  // Walked a folder at a time: a name is looked at (for a link) only after the table has
  // said that it does not lie on such a file system.
  QStringList parts = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path))
                          .split(u'/', Qt::SkipEmptyParts);
  QString resolved = QStringLiteral("/");
  int links = 0;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString next = QDir::cleanPath(resolved + u'/' + parts[i]);
    if (underMountPoint(next)) return true;
    struct stat st;
    if (::lstat(QFile::encodeName(next).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      resolved = next;
      continue;
    }
    const QString target = linkText(next);
    if (target.isEmpty() || ++links > 40) return false;  // a loop of links leads to no file
    // On from the link's target, with the names still to come.
    const QString from = QDir::cleanPath(target.startsWith(u'/') ? target : resolved + u'/' + target);
    parts = from.split(u'/', Qt::SkipEmptyParts) + parts.mid(i + 1);
    resolved = QStringLiteral("/");
    i = -1;
  }
  return underMountPoint(resolved);
}

}  // namespace tvx::platform
