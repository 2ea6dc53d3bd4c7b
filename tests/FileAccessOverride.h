#pragma once
// For the life of the object the calling thread loses the capabilities that let root
// read and write any file, so that a test of an unreadable or read-only file checks the
// same paths as root (CI runs as root) as for any other user. Capabilities are per
// thread: file access on other threads is not affected. A no-op without them.
#include <linux/capability.h>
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

}  // namespace testsupport
