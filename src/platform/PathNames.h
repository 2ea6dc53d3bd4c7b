#pragma once
// Pieces of a path as the program uses them: "/" is the only separator, and the
// extension comes from the file name, never from the folder part.
#include <QString>

namespace tvx::platform {

QString fileNameOf(const QString& path);   // text after the last "/"
QString folderOf(const QString& path);     // text before the last "/", "" when there is none ("/" for a root file)
QString extensionOf(const QString& path);  // text after the last "." of the file name; "" when it has none
bool isBareName(const QString& path);      // contains no "/"

}  // namespace tvx::platform
