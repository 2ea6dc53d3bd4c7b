/*
 * Opens a path only after stat shows a regular file, opens it without blocking, checks the
 * descriptor again with fstat, and then restores blocking mode; both readers go through
 * OpenRegularFile. ReadRegularFile reads to end of file in a buffer capped at maxBytes+1, so a
 * file that fills that buffer is too large, while ReadRegularFileHead stops at the reported size.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tvx::platform {
namespace {

// A folder gives EISDIR; any other kind that is not regular gives EINVAL.
int notRegularError(const struct stat& st) { return S_ISDIR(st.st_mode) ? EISDIR : EINVAL; }

bool readOpen(int fd, qint64 maxBytes, qint64 sizeHint, QByteArray& bytes, int& err) {
  // Sized from fstat, but read to the end: some files report no size.
  bytes.resize(std::max<qsizetype>(qsizetype(std::min(sizeHint, maxBytes)) + 1, 4096));
  qsizetype used = 0;
  for (;;) {
    if (used == bytes.size()) {
      if (used > maxBytes) {
        err = EFBIG;
        return false;
      }
      // Doubling is capped at maxBytes+1; once that buffer is full, the next pass sees used >
      // maxBytes and fails with EFBIG.
      bytes.resize(std::min<qsizetype>(used * 2, maxBytes + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) break;
    used += n;
  }
  if (used > maxBytes) {
    err = EFBIG;
    return false;
  }
  bytes.truncate(used);
  return true;
}

}  // namespace

int OpenRegularFile(const QString& path, int& err, struct stat* info) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (::stat(native.constData(), &st) != 0) {
    err = errno;
    return -1;
  }
  if (info) *info = st;
  if (!S_ISREG(st.st_mode)) {
    err = notRegularError(st);
    return -1;
  }
  // O_NONBLOCK: should the name become a pipe meanwhile, opening it must not wait.
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // When fstat fails, st still holds the earlier stat result, which was regular, so errno is
    // reported.
    err = S_ISREG(st.st_mode) ? errno : notRegularError(st);
    ::close(fd);
    return -1;
  }
  if (info) *info = st;
  const int flags = ::fcntl(fd, F_GETFL);
  // A failing fcntl is ignored, and the descriptor is returned anyway.
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

QString NotRegularFileText(mode_t mode) {
  QString kind;
  if (S_ISDIR(mode)) kind = QStringLiteral("папка");
  else if (S_ISFIFO(mode)) kind = QStringLiteral("именованный канал (FIFO)");
  else if (S_ISSOCK(mode)) kind = QStringLiteral("сокет");
  else if (S_ISCHR(mode) || S_ISBLK(mode)) kind = QStringLiteral("устройство");
  else return QStringLiteral("Это не обычный файл");
  return QStringLiteral("Это не обычный файл: ") + kind;
}

bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes, int& err, struct stat* info) {
  bytes.clear();
  struct stat st;
  const int fd = OpenRegularFile(path, err, &st);
  if (fd < 0) return false;
  bool ok = false;
  // A reported size already over maxBytes is refused without reading.
  if (st.st_size > maxBytes) err = EFBIG;
  else ok = readOpen(fd, maxBytes, st.st_size, bytes, err);
  ::close(fd);
  if (!ok) bytes.clear();
  else if (info) *info = st;
  return ok;
}

bool ReadRegularFileHead(const QString& path, qint64 maxBytes, QByteArray& bytes, int& err) {
  bytes.clear();
  struct stat st;
  const int fd = OpenRegularFile(path, err, &st);
  if (fd < 0) return false;
  // A size of zero or less reads nothing: the head trusts the reported size and never reads past
  // it.
  bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(st.st_size, 0), maxBytes)));
  qsizetype used = 0;
  bool ok = true;
  while (used < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ok = false;
      break;
    }
    if (n == 0) break;
    used += n;
  }
  ::close(fd);
  bytes.truncate(ok ? used : 0);
  return ok;
}

}  // namespace tvx::platform
