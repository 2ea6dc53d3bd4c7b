/*
 * Holds an exclusive flock on "<target>.lock" for the object's lifetime. The descriptor is the
 * only state, and -1 means unlocked.
 */
#include "platform/FileLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tvx::platform {

FileLock::FileLock(const QString& target) {
  // A symlinked settings file is locked where its content lives.
  QString real = QFileInfo(target).canonicalFilePath();
  // canonicalFilePath is empty when the target does not exist yet; the absolute path then names
  // the lock instead.
  if (real.isEmpty()) real = QFileInfo(target).absoluteFilePath();
  const QByteArray name = QFile::encodeName(real + QStringLiteral(".lock"));
  // O_CLOEXEC keeps the lock out of child processes. Mode 0600 applies only when the lock file is
  // created.
  fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  // Blocks until the lock is granted. An interrupted wait is retried; any other error closes the
  // file and leaves the object unlocked.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FileLock::~FileLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace tvx::platform
