#pragma once
// Replacing a file so that a failure never leaves a half-written file behind.
#include <QByteArray>
#include <QString>

namespace tvx::platform {

// Writes data to a temporary file beside the final target (symlinks are followed, so a
// link stays a link and its target is replaced), checks every write, fsyncs, keeps the old
// file's permissions (a new file gets 0666 & ~umask) and renames it over the target.
// On failure the old file is untouched, the temporary file is gone and *error holds
// "<path>: <system description>".
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// Writes all of data to an open file descriptor, retrying short writes; false with the
// errno in err on failure.
bool writeAllToDescriptor(int fd, const QByteArray& data, int& err);

// The same for data written piece by piece (large documents are never held whole):
// begin(), write() as often as needed, then commit(); a writer destroyed without a
// commit leaves the old file as it was.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool begin(const QString& path);
  bool write(const char* data, qsizetype size);
  bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
  bool commit();
  void abort();
  // "<path>: <system description>" of the first failure.
  const QString& error() const { return error_; }

 private:
  bool fail(int err, const QString& description = QString());

  QByteArray target_;
  QByteArray temp_;
  int fd_ = -1;
  QString error_;
};

}  // namespace tvx::platform
