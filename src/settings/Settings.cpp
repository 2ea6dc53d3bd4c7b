/*
 * Single-key reads and writes of the settings files, plus the [Setup] key table that gives each
 * key its kind, default text, numeric range and file. FindSetupKey finds a key's row, SetupFileFor
 * uses it to send the key to the main file or the current group file, and the typed readers for
 * flags, numbers and strings all start from ReadSetupRaw. A given key is therefore read from and
 * written to the same file. Ranges and defaults are applied only in ReadSetupNumber, while the
 * string readers keep both the stored and the effective text.
 */
#include "settings/Settings.h"

#include <cstdlib>

#include "platform/IniFile.h"
#include "settings/IniValues.h"

namespace tvx::settings {
namespace {

// These bounds are one short of the 32-bit extremes and mark keys whose range is not limited here.
// A stored "-2147483648" still parses as a 32-bit number, but it lies below kNoMin and so takes
// the default.
constexpr int kNoMin = -2147483647;
constexpr int kNoMax = 2147483647;

// Each row gives the key name, kind, default text, min, max and inMainFile. MaxLineAudit is the
// only row with inMainFile set, so it alone stays in the main file whatever group is current. min
// and max are only checked for SmallInt and LongInt rows.
constexpr SetupKeyInfo kSetupKeys[] = {
    {u"WinSize", SetupKind::String, u"", 0, 0, false},
    {u"IsWinSame", SetupKind::Bool, u"0", 0, 0, false},
    {u"IsWinStClose", SetupKind::Bool, u"0", 0, 0, false},
    {u"IndexFilter", SetupKind::SmallInt, u"-1", kNoMin, kNoMax, false},  // clamped by its owner
    {u"ListSort", SetupKind::SmallInt, u"0", 0, 2, false},
    {u"ListCase", SetupKind::SmallInt, u"0", 0, 2, false},
    {u"IsQuickFiles", SetupKind::Bool, u"0", 0, 0, false},
    {u"SlideTime", SetupKind::SmallInt, u"2", 1, 16000, false},
    {u"MaxLineAudit", SetupKind::SmallInt, u"32", 0, 16000, true},
    {u"OpenLastPos", SetupKind::SmallInt, u"0", 0, 32767, false},
    {u"IsLoadEdit", SetupKind::Bool, u"0", 0, 0, false},
    {u"IsLoadWeb", SetupKind::Bool, u"0", 0, 0, false},
    {u"IsAlwaysSave", SetupKind::Bool, u"0", 0, 0, false},
    {u"IsSaveBak", SetupKind::Bool, u"0", 0, 0, false},
    {u"LastExt", SetupKind::String, u"", 0, 0, false},
    {u"LastDir", SetupKind::String, u"", 0, 0, false},
    {u"SelFile", SetupKind::String, u"", 0, 0, false},
    {u"LoadTextAll", SetupKind::Bool, u"0", 0, 0, false},
    {u"WrapTextMode", SetupKind::SmallInt, u"0", 0, 2, false},
    {u"WrapMode", SetupKind::List, u"$;txt;rtf", 0, 0, false},
    {u"IEList", SetupKind::List, u"htm;html;shtm;shtml;mht;gif;jpg;jpeg;png;art;aiff;xbm;xml;eml", 0, 0, false},
    {u"IEEdit", SetupKind::List, u"", 0, 0, false},
    {u"IEPicters", SetupKind::List, u"gif;jpg;jpeg;png;art;aiff;xbm", 0, 0, false},
    {u"IEtoWidth", SetupKind::List, u"$;jpg", 0, 0, false},
    {u"IEtoHeight", SetupKind::List, u"$", 0, 0, false},
    {u"NotHLinks", SetupKind::Bool, u"0", 0, 0, false},
    {u"TextLoc", SetupKind::LongInt, u"0", -1, kNoMax, false},  // upper bound: the last language group
    {u"Locales", SetupKind::List, u"", 0, 0, false},
    {u"TextCode", SetupKind::LongInt, u"0", kNoMin, kNoMax, false},
    {u"ScanCode", SetupKind::Bool, u"0", 0, 0, false},
    {u"ScanDOSt", SetupKind::Bool, u"0", 0, 0, false},
    {u"RecodeInd", SetupKind::SmallInt, u"0", 0, 32767, false},  // upper bound: the recoding menu
    {u"ShowCodeCur", SetupKind::SmallInt, u"0", 0, 2, false},
    {u"ShowPozText", SetupKind::SmallInt, u"0", 0, 1, false},
    {u"FindSetup", SetupKind::LongInt, u"0", 0, kNoMax, false},
    {u"FindStr", SetupKind::String, u"", 0, 0, false},
    {u"ReplStr", SetupKind::String, u"", 0, 0, false},
    {u"StrToBegin", SetupKind::String, u"", 0, 0, false},
    {u"StrToEnd", SetupKind::String, u"", 0, 0, false},
    {u"SubStrSize", SetupKind::String, u"", 0, 0, false},
    {u"IndexFav", SetupKind::SmallInt, u"0", 0, 32767, false},
    {u"Tlbars", SetupKind::List, u"98;96;1;99", 0, 0, false},
};

// ReadSetupRaw and WriteSetupValue share this section name, so reads and writes use the same
// section.
const QString kSetup = QStringLiteral("Setup");

}  // namespace

QString ReadIniString(const QString& section, const QString& key, const QString& file) {
  // The platform call takes the file first. Only the argument order differs here.
  return platform::iniReadString(file, section, key);
}

bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& file, QString* error) {
  return platform::iniWriteString(file, section, key, value, error);
}

const SetupKeyInfo* FindSetupKey(const QString& key) {
  // This is a linear scan of the table without regard to case. The first matching row is returned.
  for (const SetupKeyInfo& info : kSetupKeys)
    if (key.compare(QStringView(info.key), Qt::CaseInsensitive) == 0) return &info;
  return nullptr;
}

QString SetupFileFor(const SettingsFiles& files, const QString& key) {
  const SetupKeyInfo* info = FindSetupKey(key);
  // An unknown key goes to the current file, like every row that has inMainFile unset.
  return info && info->inMainFile ? files.mainPath() : files.currentPath;
}

QString ReadSetupRaw(const SettingsFiles& files, const QString& key) {
  return ReadIniString(kSetup, key, SetupFileFor(files, key));
}

bool ReadSetupFlag(const SettingsFiles& files, const QString& key) {
  return IniBool(ReadSetupRaw(files, key));
}

int ReadSetupNumber(const SettingsFiles& files, const QString& key) {
  const SetupKeyInfo* info = FindSetupKey(key);
  Q_ASSERT(info && (info->kind == SetupKind::SmallInt || info->kind == SetupKind::LongInt));
  const QString text = ReadSetupRaw(files, key);
  // The default comes from the row's own text: "-1" for IndexFilter and "2" for SlideTime. It is
  // worked out before the unknown-key check, although that case does not use it.
  const int fallback = info ? QStringView(info->defaultText).toInt() : -1;
  // An unknown key has no range or default, so text that does not convert gives -1 from
  // IniLongInt.
  if (!info) return IniLongInt(text);

  // Empty or unconvertible text takes the default.
  const std::optional<int> parsed = ParseIniInteger(text, info->kind == SetupKind::SmallInt);
  // For SmallInt keys, text beyond 16 bits fails to parse. For example, "40000" for SlideTime
  // gives the default 2.
  if (!parsed) return fallback;
  int value = *parsed;
  // The absolute value is taken before the range check, so "-5" becomes 5 and passes 0..32767.
  // "-32768" becomes 32768, which is above the maximum and gives the default 0.
  if (key.compare(u"OpenLastPos", Qt::CaseInsensitive) == 0) value = std::abs(value);
  // Example: ListSort stored as "5" is above its maximum of 2, so the default "0" is returned.
  if (value < info->min || value > info->max) return fallback;
  return value;
}

StringWithDefault ReadStringWithDefault(const SettingsFiles& files, const QString& key,
                                        const QString& defaultText) {
  StringWithDefault s;
  s.stored = ReadSetupRaw(files, key);
  // The default is used only for empty text. Text that is not empty is taken as it stands, even
  // for List keys.
  s.effective = s.stored.isEmpty() ? defaultText : s.stored;
  return s;
}

StringWithDefault ReadSetupString(const SettingsFiles& files, const QString& key) {
  const SetupKeyInfo* info = FindSetupKey(key);
  // An unknown key gets an empty default, so its effective text always equals its stored text.
  return ReadStringWithDefault(files, key, info ? QString::fromUtf16(info->defaultText) : QString());
}

bool WriteSetupValue(const SettingsFiles& files, const QString& key, const QString& value,
                     QString* error) {
  // The file is chosen by SetupFileFor, as it is for reading, so the value lands where the next
  // read looks for it.
  return WriteIniString(kSetup, key, value, SetupFileFor(files, key), error);
}

}  // namespace tvx::settings
