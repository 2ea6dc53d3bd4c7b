#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace tvx::platform {
namespace {

QByteArray dirOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  if (slash == 0) return QByteArrayLiteral("/");
  return path.left(slash);
}

QByteArray baseOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Follows symlinks to the path of their final target, which need not exist yet.
bool resolveLinks(QByteArray& path, int& err) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
      if (errno == ENOENT) return true;
      err = errno;
      return false;
    }
    if (!S_ISLNK(st.st_mode)) return true;
    QByteArray link(st.st_size > 0 ? qsizetype(st.st_size) + 1 : 4096, '\0');
    const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
    if (n < 0) {
      err = errno;
      return false;
    }
    link.truncate(n);
    path = link.startsWith('/') ? link : dirOf(path) + '/' + link;
  }
  err = ELOOP;
  return false;
}

bool writeAll(int fd, const QByteArray& data, int& err) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = EIO;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error) {
  QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  const auto fail = [&](int err, const QString& description = {}) {
    if (error)
      *error = QFile::decodeName(target) + QStringLiteral(": ") +
               (description.isEmpty() ? qt_error_string(err) : description);
    return false;
  };
  if (path.isEmpty()) return fail(ENOENT);

  int err = 0;
  if (!resolveLinks(target, err)) return fail(err);

  struct stat old;
  const bool exists = ::stat(target.constData(), &old) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) return fail(EISDIR);
    if (!S_ISREG(old.st_mode)) return fail(0, QStringLiteral("not a regular file"));
    // The folder may allow the rename, but a file the user cannot write stays as it is.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) return fail(errno);
  }

  // A hidden name beside the target keeps the rename on one file system.
  const QByteArray folder = dirOf(target);
  const QByteArray base = baseOf(target).left(200);
  QByteArray temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "/." + base + ".tvx" +
           QByteArray::number(QRandomGenerator::global()->generate(), 36);
    fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(errno);
  }
  if (fd < 0) return fail(EEXIST);

  bool ok = true;
  if (exists) {
    // Best effort: file systems without Unix permissions refuse these, and their files
    // have fixed permissions anyway.
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
      (void)::fchown(fd, old.st_uid, old.st_gid);
    (void)::fchmod(fd, old.st_mode & 07777);
  }
  ok = writeAll(fd, data, err);
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  // Linux closes the descriptor even when close() reports EINTR.
  if (::close(fd) != 0 && errno != EINTR && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temp.constData(), target.constData()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.constData());
    return fail(err);
  }

  // Make the rename itself durable; a folder that cannot be synced is no failure.
  const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  if (error) error->clear();
  return true;
}

}  // namespace tvx::platform
