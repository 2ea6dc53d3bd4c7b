#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tvx::platform {
namespace {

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

bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes, int& err, struct stat* info) {
  bytes.clear();
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  if (::stat(native.constData(), &st) != 0) {
    err = errno;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    err = notRegularError(st);
    return false;
  }
  // O_NONBLOCK: should the name become a pipe meanwhile, opening it must not wait.
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    err = errno;
    return false;
  }
  bool ok = false;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (!S_ISREG(st.st_mode)) err = notRegularError(st);
  else if (st.st_size > maxBytes) err = EFBIG;
  else ok = readOpen(fd, maxBytes, st.st_size, bytes, err);
  ::close(fd);
  if (!ok) bytes.clear();
  else if (info) *info = st;
  return ok;
}

}  // namespace tvx::platform
