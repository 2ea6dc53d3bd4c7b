#pragma once
// Reading a regular file whole, safely: folders, devices, pipes and sockets are refused
// before they are opened, so nothing blocks or reads forever.
#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace tvx::platform {

// Reads path to its end (also when it grows or reports no size), up to maxBytes. On
// failure bytes is empty and err an errno value: EISDIR for a folder, EINVAL for another
// file that is not regular, EFBIG beyond maxBytes, else the system's. info, when given,
// receives the open file's status.
bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes, int& err,
                     struct stat* info = nullptr);

}  // namespace tvx::platform
