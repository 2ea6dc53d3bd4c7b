#pragma once
// An exclusive lock that processes (and threads) take before they read, change and
// replace a shared file, so that two of them finishing at the same moment do not drop
// each other's changes. The lock lives in a file beside the target ("<name>.lock"), so
// the target itself can be replaced by a rename while the lock is held.
#include <QString>

namespace tvx::platform {

class FileLock {
 public:
  // Waits for the lock; a lock file that cannot be made (read-only folder) leaves the
  // object unlocked, and the caller goes on without it.
  explicit FileLock(const QString& target);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool locked() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tvx::platform
