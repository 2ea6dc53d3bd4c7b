#pragma once
// The settings files of the process and single-key access to them.
#include <QString>
#include <QStringList>

#include "platform/AppPaths.h"

namespace tvx::settings {

// Process-wide: where the settings live and which file is current.
struct SettingsFiles {
  platform::AppPaths paths;  // holds the main settings path, fixed for the process
  QString currentPath;       // the main file, or the file of the chosen settings group
  QStringList groups;        // [IniFiles] "Groups" split at ";"
  int currentGroup = 0;      // 0 main file, else 1-based position in groups

  const QString& mainPath() const { return paths.mainSettingsPath; }
};

// Single keys. Reading gives at most 254 characters, "" when the key is missing.
QString ReadIniString(const QString& section, const QString& key, const QString& file);
// Writes the key (an empty value leaves "key="). False, with *error, when the file
// cannot be written.
bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& file, QString* error = nullptr);

// ---- The [Setup] section -------------------------------------------------------
enum class SetupKind { Bool, SmallInt, LongInt, List, String };

struct SetupKeyInfo {
  const char16_t* key;
  SetupKind kind;
  const char16_t* defaultText;  // effective value of an empty (or, for numbers, invalid) key
  int min;                      // range for numbers; a value outside it takes the default
  int max;
  bool inMainFile;              // "MaxLineAudit" lives in the main settings file
};

// The row of the table for a key (compared without regard to case); nullptr for an unknown key.
const SetupKeyInfo* FindSetupKey(const QString& key);
// The file that holds a [Setup] key.
QString SetupFileFor(const SettingsFiles& files, const QString& key);

// The stored text of a [Setup] key, as it is.
QString ReadSetupRaw(const SettingsFiles& files, const QString& key);
bool ReadSetupFlag(const SettingsFiles& files, const QString& key);
// A number read by the key's rules: invalid or out of range gives the default;
// "OpenLastPos" takes a negative value by its absolute value.
int ReadSetupNumber(const SettingsFiles& files, const QString& key);

// A string that falls back to a built-in default when empty. Both are kept, so that
// a later write can tell whether anything changed.
struct StringWithDefault {
  QString effective;
  QString stored;
};
StringWithDefault ReadStringWithDefault(const SettingsFiles& files, const QString& key,
                                        const QString& defaultText);
// The same with the default of the [Setup] table.
StringWithDefault ReadSetupString(const SettingsFiles& files, const QString& key);

bool WriteSetupValue(const SettingsFiles& files, const QString& key, const QString& value,
                     QString* error = nullptr);

}  // namespace tvx::settings
