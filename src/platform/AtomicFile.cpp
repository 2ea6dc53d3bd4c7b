/*
 * Replaces a file's contents by writing a hidden temporary file in the target's folder and
 * renaming it over the target. begin() resolves symlinks, checks the target and opens the
 * temporary file. write() appends to it, and commit() fsyncs, closes and renames it. Any failure
 * goes through fail(), which keeps the first error and calls abort() to remove the temporary file.
 * The destructor also calls abort(), so a writer that is never committed leaves the old file as it
 * was.
 */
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

// "a" gives ".", "/a" gives "/" and "/x/a" gives "/x".
QByteArray dirOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  if (slash == 0) return QByteArrayLiteral("/");
  return path.left(slash);
}

QByteArray baseOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Follows symlinks to the path of their final target, which need not exist yet.
bool resolveLinks(QByteArray& path, int& err) {
  // After 40 links the chain is taken as a loop and reported as ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
      // A missing final target is not an error: the rename will create it.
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
    // A relative link is read from the link's own folder. For example, "/d/l" pointing to "f"
    // becomes "/d/f".
    path = link.startsWith('/') ? link : dirOf(path) + '/' + link;
  }
  err = ELOOP;
  return false;
}

}  // namespace

bool writeAllToDescriptor(int fd, const QByteArray& data, int& err) {
  const char* p = data.constData();
  qsizetype left = data.size();
  while (left > 0) {
    // Each call writes at most 1 GiB. A short write moves p forward and the loop writes the rest.
    const ssize_t n = ::write(fd, p, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    // A write that accepts nothing would make this loop spin forever, so it is reported as EIO.
    if (n == 0) {
      err = EIO;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}

AtomicFileWriter::~AtomicFileWriter() { abort(); }

bool AtomicFileWriter::fail(int err, const QString& description) {
  // Only the first failure is kept; a later fail() from abort paths does not overwrite it.
  if (error_.isEmpty())
    error_ = QFile::decodeName(target_) + QStringLiteral(": ") +
             (description.isEmpty() ? qt_error_string(err) : description);
  abort();
  return false;
}

// Safe to call repeatedly: both the descriptor and the temporary name are reset, so nothing is
// closed or unlinked twice.
void AtomicFileWriter::abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.isEmpty()) ::unlink(temp_.constData());
  temp_.clear();
}

bool AtomicFileWriter::begin(const QString& path) {
  abort();
  error_.clear();
  target_ = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  if (path.isEmpty()) return fail(ENOENT);

  int err = 0;
  if (!resolveLinks(target_, err)) return fail(err);

  struct stat old;
  const bool exists = ::stat(target_.constData(), &old) == 0;
  if (!exists && errno != ENOENT) return fail(errno);
  if (exists) {
    if (S_ISDIR(old.st_mode)) return fail(EISDIR);
    if (!S_ISREG(old.st_mode)) return fail(0, QStringLiteral("not a regular file"));
    // The folder may allow the rename, but a file the user cannot write stays as it is.
    if (::faccessat(AT_FDCWD, target_.constData(), W_OK, AT_EACCESS) != 0) return fail(errno);
  }

  // A hidden name beside the target keeps the rename on one file system.
  const QByteArray folder = dirOf(target_);
  const QByteArray base = baseOf(target_).left(200);
  // Up to 100 random base-36 suffixes are tried. O_EXCL makes a name that already exists fail with
  // EEXIST and draws another; any other error stops at once.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = folder + "/." + base + ".tvx" +
            QByteArray::number(QRandomGenerator::global()->generate(), 36);
    // Mode 0666 is reduced by the umask. For an existing target it is replaced below with the old
    // mode.
    fd_ = ::open(temp_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) {
      const int e = errno;
      temp_.clear();
      return fail(e);
    }
  }
  if (fd_ < 0) {
    temp_.clear();
    return fail(EEXIST);
  }
  if (exists) {
    // Best effort: file systems without Unix permissions refuse these, and their files
    // have fixed permissions anyway.
    struct stat now;
    if (::fstat(fd_, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid))
      (void)::fchown(fd_, old.st_uid, old.st_gid);
    (void)::fchmod(fd_, old.st_mode & 07777);
  }
  return true;
}

bool AtomicFileWriter::write(const char* data, qsizetype size) {
  if (fd_ < 0) return false;
  int err = 0;
  if (!writeAllToDescriptor(fd_, QByteArray::fromRawData(data, size), err)) return fail(err);
  return true;
}

bool AtomicFileWriter::commit() {
  if (fd_ < 0) return false;
  int err = 0;
  // The data must be on disk before the name points to it, or a crash could leave the target
  // empty.
  if (::fsync(fd_) != 0) return fail(errno);
  // Linux closes the descriptor even when close() reports EINTR.
  const int closed = ::close(fd_);
  fd_ = -1;
  // On Linux an EINTR from close() still means the descriptor is closed, so it is not taken as a
  // failure.
  if (closed != 0 && errno != EINTR) return fail(errno);
  if (::rename(temp_.constData(), target_.constData()) != 0) {
    err = errno;
    return fail(err);
  }
  // Cleared before anything else can fail, so a later abort() or the destructor never unlinks the
  // file that now holds the target's name.
  temp_.clear();
  // Make the rename itself durable; a folder that cannot be synced is no failure.
  const int dirFd = ::open(dirOf(target_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error) {
  AtomicFileWriter writer;
  // Each step runs only if the one before it succeeded. A failed step has already removed the
  // temporary file.
  const bool ok = writer.begin(path) && writer.write(data) && writer.commit();
  if (error) *error = ok ? QString() : writer.error();
  return ok;
}

}  // namespace tvx::platform
