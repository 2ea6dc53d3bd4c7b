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

}  // namespace tvx::platform
