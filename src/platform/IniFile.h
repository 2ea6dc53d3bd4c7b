#pragma once
// Private-profile (INI) settings files: case-insensitive sections and keys, the first
// match wins, the file's layout and comments survive a write, values read are cut to
// 254 characters. Files are UTF-8 when their bytes are valid UTF-8, otherwise
// Windows-1251, and are written back in the encoding they were read in.
#include <QString>
#include <QStringList>

#include <functional>

namespace tvx::platform {

// The longest value a read gives back; longer ones are cut.
constexpr qsizetype kIniValueMaxChars = 254;

enum class IniEncoding { Utf8, Utf8Bom, Windows1251 };

struct IniText {
  QString text;
  IniEncoding encoding = IniEncoding::Utf8;
  bool existed = false;
};

// Missing, unreadable or not a regular file: empty text, existed false; *error then tells
// why a file that is there could not be read (empty for a missing one). For reading only:
// a change goes through updateIniText.
IniText loadIniText(const QString& path, QString* error = nullptr);

// The one way to change a file of ours: reads it, lets change edit the text (empty for a
// missing file) and replaces the file with the result, all under the file's lock, so that
// two windows changing it at once both keep their change. A file that is there but could
// not be read (no permission, an I/O error, over the size limit, not a regular file) is
// never replaced: false, with the reason in *error. change returns false to give up (the
// call then returns false, leaving *error to the caller); an unchanged text is not written.
// change runs without the cache's lock and may read other files, never this one.
bool updateIniText(const QString& path, const std::function<bool(IniText&)>& change, QString* error = nullptr);

// Operations on a loaded text.
QString iniGetValue(const QString& text, const QString& section, const QString& key,
                    bool* found = nullptr);
// Returns the changed text; unchanged when the section or key name is empty.
QString iniSetValue(const QString& text, const QString& section, const QString& key,
                    const QString& value);
// Key names of the first matching section in file order, each name once.
QStringList iniKeys(const QString& text, const QString& section);

// ---- Whole values and removal, for files other programs share (mimeapps.list) ----
// The value as it stands after the "=", blanks trimmed, neither cut nor unquoted.
QString iniGetWholeValue(const QString& text, const QString& section, const QString& key,
                         bool* found = nullptr);
// Removes the key's line from the first matching section, and the section's header too
// when nothing but blank lines is left in it. Unchanged when there is no such key.
QString iniRemoveKey(const QString& text, const QString& section, const QString& key);

// Operations on a file, served from a small cache of recently read files.
QString iniReadString(const QString& path, const QString& section, const QString& key);
QStringList iniReadKeys(const QString& path, const QString& section);
bool iniWriteString(const QString& path, const QString& section, const QString& key,
                    const QString& value, QString* error = nullptr);

}  // namespace tvx::platform
