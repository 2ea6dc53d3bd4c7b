#pragma once
// A read-only file that the user has agreed to overwrite (the attribute question) is made
// writable for the write and read-only again afterwards, on every way out.
#include <QFile>
#include <QFileInfo>
#include <QString>

#include "platform/FileAccess.h"

namespace tvx::platform {

class TemporaryWriteAccess {
 public:
  explicit TemporaryWriteAccess(const QString& path) : path_(path) {
    const QFileInfo info(path);
    if (!info.exists()) return;
    // Qt's "User" flags say what access() allows the real user, they are no mode bits;
    // set back, they would give the owner the write right that root seems to have.
    permissions_ = QFile::permissions(path) &
                   ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    granted_ = !platform::IsWritableByUser(path) && QFile::setPermissions(path, permissions_ | QFileDevice::WriteOwner);
  }
  ~TemporaryWriteAccess() { restore(); }
  TemporaryWriteAccess(const TemporaryWriteAccess&) = delete;
  TemporaryWriteAccess& operator=(const TemporaryWriteAccess&) = delete;

  // The file's permissions before (none for a file that did not exist).
  QFileDevice::Permissions original() const { return permissions_; }
  void restore() {
    if (granted_) QFile::setPermissions(path_, permissions_);
    granted_ = false;
  }

 private:
  QString path_;
  QFileDevice::Permissions permissions_;
  bool granted_ = false;
};

}  // namespace tvx::platform
