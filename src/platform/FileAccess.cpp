/*
 * File checks made with the process's effective rights, and a copy that replaces its target
 * through AtomicFileWriter.
 */
#include "platform/FileAccess.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AtomicFile.h"

namespace tvx::platform {

bool IsWritableByUser(const QString& path) {
  // AT_EACCESS makes faccessat use the effective IDs; a missing file or any other error gives
  // false.
  return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

bool IsReadOnlyFile(const QString& path) {
  struct stat st;
  // A file that cannot be stat-ed, for example a missing one, counts as not read-only.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || !IsWritableByUser(path);
}

bool CopyFileReplacing(const QString& from, const QString& to, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return fail(source.errorString());
  AtomicFileWriter writer;
  if (!writer.begin(to)) return fail(writer.error());
  for (;;) {
    // Reads in 1 MiB blocks. An empty block means either end of file or a read error, and
    // source.error() tells them apart.
    const QByteArray block = source.read(qint64(1) << 20);
    if (block.isEmpty()) {
      if (source.error() != QFileDevice::NoError) return fail(source.errorString());
      break;
    }
    if (!writer.write(block)) return fail(writer.error());
  }
  // Each failure returns before commit, so the writer never gets to replace the target.
  if (!writer.commit()) return fail(writer.error());
  // The result of copying the permissions is ignored, so a failure here still returns true.
  QFile::setPermissions(to, source.permissions());
  return true;
}

}  // namespace tvx::platform
