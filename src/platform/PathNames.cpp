/*
 * Splits a path at its last "/" to get the file name and folder, and takes the extension from the
 * file name alone, so a dot in a folder name never counts.
 */
#include "platform/PathNames.h"

namespace tvx::platform {

QString fileNameOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  return slash < 0 ? path : path.mid(slash + 1);
}

QString folderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(u'/');
  if (slash < 0) return {};
  // A file at the root, such as "/a", gets "/" as its folder rather than an empty string.
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

QString extensionOf(const QString& path) {
  const QString name = fileNameOf(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? QString() : name.mid(dot + 1);
}

bool isBareName(const QString& path) { return !path.contains(u'/'); }

}  // namespace tvx::platform
