#pragma once
// Private-profile (INI) settings files: case-insensitive sections and keys, the first
// match wins, the file's layout and comments survive a write, values read are cut to
// 254 characters. Files are UTF-8 when their bytes are valid UTF-8, otherwise
// Windows-1251, and are written back in the encoding they were read in.
#include <QString>
#include <QStringList>

namespace tvx::platform {

// The longest value a read gives back; longer ones are cut.
constexpr qsizetype kIniValueMaxChars = 254;

enum class IniEncoding { Utf8, Utf8Bom, Windows1251 };

struct IniText {
  QString text;
  IniEncoding encoding = IniEncoding::Utf8;
  bool existed = false;
};

// Missing, unreadable or not a regular file: empty text, existed false.
IniText loadIniText(const QString& path);
// Atomic write in the given encoding. A Windows-1251 text holding a character that
// code page cannot represent is written as UTF-8 instead, so nothing is lost.
bool storeIniText(const QString& path, const IniText& text, QString* error = nullptr);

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
