#pragma once
// Macros between two "#" signs in the texts typed for the text operations: #cr#, #tab#,
// #date#, #sem#, character codes (#32#, #13 10#, #45*10#), substitution-list aliases and
// the contents of files (#file:path <SECTION:...><PARAM:...><TABLE>...#); and the
// encoding of settings values that comes back through them.
#include <QDate>
#include <QLocale>
#include <QString>

#include <functional>
#include <optional>

#include "encodings/EncodingTable.h"
#include "platform/AppPaths.h"
#include "platform/LocaleInfo.h"

namespace tvx::search {

// Steer the expansion; process-wide because the callers that set them (search, multi-
// replace) and the ones that read them (table macros, the editor's insertion) are far apart.
struct MacroFlags {
  bool listModeOutput = false;  // table macros join every cell and every row with ";"
  bool crLfMode = false;        // #cr# gives CR LF instead of CR
  bool unicodeText = false;     // the file a file macro read last was UTF-16 data
};

MacroFlags& ProcessMacroFlags();

// Sets one flag for the scope and puts the old value back, e.g.
//   MacroFlagScope crLf(&MacroFlags::crLfMode, true);
class MacroFlagScope {
 public:
  MacroFlagScope(bool MacroFlags::*flag, bool value, MacroFlags& flags = ProcessMacroFlags());
  ~MacroFlagScope();
  MacroFlagScope(const MacroFlagScope&) = delete;
  MacroFlagScope& operator=(const MacroFlagScope&) = delete;

 private:
  MacroFlags& flags_;
  bool MacroFlags::*flag_;
  bool old_;
};

// A file macro refuses files larger than this (read-failure message, empty result).
constexpr qint64 kMaxMacroFileBytes = qint64(16) * 1024 * 1024;
// A macro whose result would make the expansion longer than this stays as written.
constexpr qsizetype kMaxExpansionChars = qsizetype(64) * 1024 * 1024;
// Aliases nest at most this deep, and one expansion expands at most kMaxAliasExpansions
// of them; beyond that, and for an alias already being expanded, the macro stays as written.
constexpr int kMaxAliasDepth = 16;
constexpr int kMaxAliasExpansions = 10000;

struct MacroContext {
  // Where a file macro's relative path is looked up: the settings folder, then the
  // program folder. Both empty: the folders of the running program.
  platform::AppPaths paths;
  // Rows for the file macros' <CODE:...> and the document's encoding for code macros.
  // nullptr: the fixed rows and the Russian group, no document encoding.
  const encodings::EncodingState* encoding = nullptr;
  // Today's date for #date#; empty: the system clock.
  std::function<QDate()> today;
  // #date# uses this locale's short date format: the user's, Russian under C or POSIX.
  QLocale locale = platform::FormatLocale();
  // The text after the first "=" of the substitution-list row with this alias; nullopt
  // (or no resolver) when there is no such row.
  std::function<std::optional<QString>(const QString& alias)> aliasText;
  // Receives the read-failure message of a file macro; empty: nothing is shown.
  std::function<void(const QString& message)> reportError;
  // nullptr: ProcessMacroFlags().
  MacroFlags* flags = nullptr;
};

// The text with every macro replaced by its result. Unrecognised names, a lone "#" and
// invalid code lists stay as they are.
QString ExpandMacros(const QString& text, const MacroContext& ctx);
// With the running program's folders, the process flags, no aliases and no messages.
QString ExpandMacros(const QString& text);

// A value for a settings file, which can hold neither line breaks, nor blanks at its
// edges, nor quotes around the whole value: every line break (CR LF, CR or LF) becomes
// "#Cr#", blanks and tabs at either edge "#32#" and "#Tab#", and an opening quote that a
// closing one matches "#34#" or "#39#". The user's own macros stay macros. A "#" that
// would otherwise pair with one of the written macros is doubled, so it stays a "#";
// which "#" that is depends on the names ctx knows as aliases, as in ExpandMacros.
// ExpandMacros(EncodeForIni(v, ctx), ctx) therefore gives what ExpandMacros(v, ctx) gives,
// each line break as the #cr# macro gives it (one CR, a paragraph end in the editor);
// a value with no macros comes back as it was, but for that line-break form.
// Encoding an encoded value changes nothing.
QString EncodeForIni(const QString& value, const MacroContext& ctx);
// Without aliases.
QString EncodeForIni(const QString& value);

// The text between tag (searched without regard to case) and the next ">", or to the
// end when no ">" follows; nullopt when the tag is absent.
std::optional<QString> GetTagValue(const QString& text, const QString& tag);

}  // namespace tvx::search
