#pragma once
// Questions about what the user may do with a file, and copying one over another.
#include <QString>

namespace tvx::platform {

// Whether an open for writing would be allowed, judged with the process's effective
// rights and capabilities, the ones open() checks. QFileInfo::isWritable asks access(),
// which uses the real ones and calls every file writable for root.
bool IsWritableByUser(const QString& path);

// The read-only attribute of an existing file: its mode grants nobody the right to write,
// or the process may not write it. Root may write any file, yet a file of mode 0444 is
// still one its owner meant to keep.
bool IsReadOnlyFile(const QString& path);

// Copies from to a temporary file beside to and renames it over to, so that a failed
// copy leaves an existing target as it was; the copy gets from's permissions. On failure
// *error holds the system's description of the step that failed.
bool CopyFileReplacing(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace tvx::platform
