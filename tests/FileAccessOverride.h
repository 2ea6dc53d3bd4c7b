#pragma once
// For the life of the object the calling thread loses the capabilities that let root
// read and write any file, so that a test of an unreadable or read-only file checks the
// same paths as root (CI runs as root) as for any other user. Capabilities are per
// thread: file access on other threads is not affected. A no-op without them.
#include <QFile>
#include <QString>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class WithoutFileAccessOverride {
 public:
  WithoutFileAccessOverride() {
    if (!get(saved_)) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    active_ = set(lowered);
  }
  ~WithoutFileAccessOverride() {
    if (active_) set(saved_);
  }
  WithoutFileAccessOverride(const WithoutFileAccessOverride&) = delete;
  WithoutFileAccessOverride& operator=(const WithoutFileAccessOverride&) = delete;

 private:
  static bool get(__user_cap_data_struct data[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool set(__user_cap_data_struct data[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[2] = {};
  bool active_ = false;
};

// For the life of the object the file is there but cannot be read: mode 0200, and the
// capabilities that would let root read it anyway are put down. binds() tells whether an
// open for reading really fails.
class UnreadableFile {
 public:
  explicit UnreadableFile(const QString& path) : path_(QFile::encodeName(path)) {
    struct stat st;
    if (::stat(path_.constData(), &st) == 0) mode_ = st.st_mode & 07777;
    ::chmod(path_.constData(), 0200);
  }
  ~UnreadableFile() { ::chmod(path_.constData(), mode_); }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  bool binds() const {
    QFile probe(QFile::decodeName(path_));
    return QFile::exists(probe.fileName()) && !probe.open(QIODevice::ReadOnly);
  }

 private:
  QByteArray path_;
  mode_t mode_ = 0644;
  WithoutFileAccessOverride asUser_;
};

}  // namespace testsupport
