#pragma once
// Reading a regular file safely: folders, devices, pipes and sockets are refused before
// they are opened, so nothing blocks or reads forever.
#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace tvx::platform {

// Opens path for reading only when it is a regular file: it is examined first, and opened
// without waiting, so that a name that becomes a pipe meanwhile cannot hang the program.
// Returns a descriptor in blocking mode, or -1 with err an errno value: EISDIR for a
// folder, EINVAL for another file that is not regular, else the system's. info, when
// given, receives the open file's status (or the status of what was refused).
int OpenRegularFile(const QString& path, int& err, struct stat* info = nullptr);

// Why a file of this type is not read, for a message: "именованный канал (FIFO)" ...
QString NotRegularFileText(mode_t mode);

// Reads path to its end (also when it grows or reports no size), up to maxBytes. On
// failure bytes is empty and err an errno value as for OpenRegularFile, or EFBIG beyond
// maxBytes. info, when given, receives the open file's status.
bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes, int& err,
                     struct stat* info = nullptr);

// The first maxBytes of a regular file (all of a smaller one); false as for OpenRegularFile.
bool ReadRegularFileHead(const QString& path, qint64 maxBytes, QByteArray& bytes, int& err);

}  // namespace tvx::platform
