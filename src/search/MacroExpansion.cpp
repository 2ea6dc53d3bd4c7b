#include "search/MacroExpansion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

#include <utility>
#include <vector>

#include "document/PathResolution.h"
#include "document/TextFiles.h"
#include "platform/CodePageConverter.h"
#include "platform/IniFile.h"
#include "messages/Catalogs.h"
#include "settings/RawSections.h"

namespace tvx::search {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

bool allDigits(QStringView s) {
  if (s.isEmpty()) return false;
  for (const QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// Trimmed 32-bit decimal, sign allowed.
std::optional<int> readInt(QStringView s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok, 10);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// Used when the caller passes no encoding state: the fixed rows and the Russian group.
const encodings::EncodingState& defaultEncodingState() {
  static const encodings::EncodingState state = [] {
    encodings::EncodingState s;
    encodings::InitEncodingTable(s, QString());
    encodings::LoadLanguageGroup(s, 0);
    return s;
  }();
  return state;
}

// A code page in which every byte is one character and tab, the line ends and the
// printable ASCII bytes are themselves, so that #32# and #13 10# mean the same in it as
// everywhere else. (IBM tables move a few other control codes around.)
bool isAsciiSingleByte(int codePage) {
  if (codePage <= 0) return false;
  platform::CodePageConverter converter(codePage);
  if (!converter.isValid() || converter.maxBytesPerChar() != 1) return false;
  QByteArray ascii("\t\n\r");
  for (char c = 0x20; c < 0x7F; ++c) ascii += c;
  return converter.decode(ascii.constData(), ascii.size(), true) == QLatin1String(ascii);
}

// Codes are bytes of the document's encoding; without a usable one, of the system's ANSI
// code page.
QString decodeCodes(const QByteArray& bytes, const encodings::EncodingState& state) {
  int codePage = encodings::ConversionCodePage(state, state.currentEncoding);
  if (!isAsciiSingleByte(codePage)) codePage = state.threadAnsiCodePage;
  if (!isAsciiSingleByte(codePage)) codePage = 1252;
  platform::CodePageConverter converter(codePage);
  if (!converter.isValid()) return QString::fromLatin1(bytes);
  return converter.decode(bytes.constData(), bytes.size(), true);
}

// Lines of a text whose lines end in CR LF, LF or CR.
QStringList splitLines(const QString& text) {
  QStringList lines;
  const qsizetype n = text.size();
  qsizetype begin = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.sliced(begin, i - begin));
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    begin = i + 1;
  }
  lines.append(text.sliced(begin));
  return lines;
}

// One item of a <ROWS:> or <COLUMNS:> list, resolved against the number of rows or
// columns there are; false when it takes none.
bool itemRange(const QString& item, qsizetype last, qsizetype& from, qsizetype& to) {
  const qsizetype dash = item.indexOf(u'-');
  const std::optional<int> start = readInt(dash < 0 ? QStringView(item) : QStringView(item).first(dash));
  if (!start || *start < 1 || *start > last) return false;
  from = *start;
  to = *start;
  if (dash >= 0) {
    const std::optional<int> end = readInt(QStringView(item).sliced(dash + 1));
    to = !end || *end > last ? last : *end;
  }
  return to >= from;
}

// The items of a ","-separated list; no list (tag absent or empty) means "1-", everything.
QStringList listItems(const std::optional<QString>& list) {
  if (!list || list->trimmed().isEmpty()) return {QStringLiteral("1-")};
  return list->split(u',');
}

// Selected cells of a table text.
QString formatTable(const QString& text, const QString& options, bool listModeOutput) {
  if (text.isEmpty()) return {};
  const QString separator = GetTagValue(options, QStringLiteral("<SEP:")).value_or(QString());
  const bool layout = options.contains(QLatin1String("<CR>"), Qt::CaseInsensitive) && !listModeOutput;
  const QStringList rowItems = listItems(GetTagValue(options, QStringLiteral("<ROWS:")));
  const QStringList columnItems =
      listItems(separator.isEmpty() ? std::nullopt : GetTagValue(options, QStringLiteral("<COLUMNS:")));
  const QString cellSeparator = layout ? separator : QStringLiteral(";");
  const QString rowSeparator = layout ? kCrLf : QStringLiteral(";");

  const QStringList rows = splitLines(text);
  QString out;
  for (const QString& rowItem : rowItems) {
    qsizetype firstRow = 0, lastRow = 0;
    if (!itemRange(rowItem, rows.size(), firstRow, lastRow)) continue;
    for (qsizetype r = firstRow; r <= lastRow; ++r) {
      const QString& row = rows[r - 1];
      if (row.isEmpty()) continue;
      const QStringList cells = separator.isEmpty() ? QStringList{row} : row.split(separator);
      int taken = 0;
      for (const QString& columnItem : columnItems) {
        qsizetype firstColumn = 0, lastColumn = 0;
        if (!itemRange(columnItem, cells.size(), firstColumn, lastColumn)) continue;
        for (qsizetype c = firstColumn; c <= lastColumn; ++c) {
          if (taken++ > 0) out += cellSeparator;
          out += cells[c - 1];
        }
      }
      if (taken > 0) out += rowSeparator;
    }
  }
  out.chop(rowSeparator.size());
  return out;
}

int rowForCodeTag(const QString& name, const encodings::EncodingState& state) {
  const QString n = name.trimmed();
  const auto is = [&](const char* s) { return n.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
  if (is("DOS")) return encodings::FindRowByKind(state, encodings::kKindDos);
  if (is("MAC")) return encodings::FindRowByKind(state, encodings::kKindMac);
  if (is("UTF-7")) return encodings::kRowUtf7;
  if (is("UTF-8")) return encodings::kRowUtf8;
  if (is("AUTO")) return encodings::kRowAutomatic;
  return encodings::kRowSystem;
}

// "<description> (<number>)." as the whole-file reader words its failures.
QString failureText(const QString& description, int err) {
  return description + QStringLiteral(" (") + QString::number(err) + QStringLiteral(").");
}

bool hasParentStep(const QString& path) {
  const QStringList parts = path.split(u'/');
  return parts.contains(QStringLiteral(".."));
}

struct FoundFile {
  enum Status { Missing, Refused, Ok } status = Missing;
  QString path;   // the file on disk, or the path as given when refused before a look-up
  QString error;  // for Refused
};

// An absolute path as it stands; any other in the settings folder, then the program
// folder. Each spelling is tried exactly, then without regard to case.
FoundFile findFile(const QString& given, const platform::AppPaths& contextPaths) {
  FoundFile f;
  if (given.isEmpty()) return f;
  if (hasParentStep(given)) {
    f.status = FoundFile::Refused;
    f.path = given;
    f.error = failureText(QStringLiteral("Путь с переходом в родительскую папку ('..') не допускается"), EACCES);
    return f;
  }
  QStringList candidates;
  if (QDir::isAbsolutePath(given)) {
    candidates << given;
  } else {
    platform::AppPaths paths = contextPaths;
    if (paths.settingsFolder.isEmpty() && paths.programFolder.isEmpty())
      paths = platform::DetectAppPaths(QCoreApplication::applicationFilePath());
    for (const QString& folder : {paths.settingsFolder, paths.programFolder})
      if (!folder.isEmpty()) candidates << folder + u'/' + given;
  }
  struct stat st;
  for (const QString& c : candidates) {
    QString found;
    if (::stat(QFile::encodeName(c).constData(), &st) == 0) found = c;
    else if (const document::ResolvedPath r = document::ResolveDocumentPath(c); r.ok) found = r.fullPath;
    if (found.isEmpty() || ::stat(QFile::encodeName(found).constData(), &st) != 0) continue;
    f.path = found;
    f.status = FoundFile::Refused;
    // Only regular files are opened: a folder, a device or a pipe could hang or never end.
    if (S_ISDIR(st.st_mode)) f.error = failureText(qt_error_string(EISDIR), EISDIR);
    else if (!S_ISREG(st.st_mode))
      f.error = failureText(QStringLiteral("Это не обычный файл (устройство, канал или сокет)"), EINVAL);
    else if (st.st_size > kMaxMacroFileBytes)
      f.error = failureText(QStringLiteral("Файл больше %1 МБ").arg(kMaxMacroFileBytes / (1024 * 1024)), EFBIG);
    else f.status = FoundFile::Ok;
    return f;
  }
  return f;
}

// The name of a code macro: codes 0..255 separated by blanks, optionally "*" and a count.
struct CodeList {
  QByteArray bytes;
  int count = 1;
};

std::optional<CodeList> parseCodeList(const QString& name) {
  const qsizetype star = name.indexOf(u'*');
  const QStringView codesPart = star < 0 ? QStringView(name) : QStringView(name).first(star);
  const QStringView countPart = star < 0 ? QStringView() : QStringView(name).sliced(star + 1);
  CodeList list;
  for (const QStringView piece : codesPart.split(u' ', Qt::SkipEmptyParts)) {
    if (!allDigits(piece)) return std::nullopt;
    bool ok = false;
    const int code = piece.toInt(&ok);
    if (!ok || code > 255) return std::nullopt;
    list.bytes += char(code);
  }
  if (list.bytes.isEmpty()) return std::nullopt;
  if (const std::optional<int> c = readInt(countPart); c && *c >= 0) list.count = *c;
  return list;
}

bool isNamed(const QString& name, const char* what) {
  return name.compare(QLatin1String(what), Qt::CaseInsensitive) == 0;
}

class Expander {
 public:
  explicit Expander(const MacroContext& ctx)
      : ctx_(ctx),
        flags_(ctx.flags ? *ctx.flags : ProcessMacroFlags()),
        state_(ctx.encoding ? *ctx.encoding : defaultEncodingState()) {}

  QString expand(const QString& text, int depth) {
    QString out;
    const qsizetype n = text.size();
    qsizetype s = 0;
    for (;;) {
      const qsizetype open = text.indexOf(u'#', s);
      if (open < 0) {
        out += QStringView(text).sliced(s);
        break;
      }
      if (open + 1 < n && text[open + 1] == u'#') {  // "##" is one "#"
        out += QStringView(text).sliced(s, open + 1 - s);
        s = open + 2;
        continue;
      }
      const qsizetype close = text.indexOf(u'#', open + 1);
      if (close < 0) {  // a lone "#"
        out += QStringView(text).sliced(s, open + 1 - s);
        s = open + 1;
        continue;
      }
      out += QStringView(text).sliced(s, open - s);
      const QString name = text.sliced(open + 1, close - open - 1);
      const std::optional<QString> result = resolve(name, depth, out.size());
      if (result && !tooLong(out.size(), result->size())) {
        out += *result;
        s = close + 1;
      } else {
        // Unrecognised: the closing "#" may open the next macro.
        out += u'#';
        out += name;
        s = close;
      }
    }
    return out;
  }

 private:
  bool tooLong(qsizetype have, qsizetype more) const {
    return more > kMaxExpansionChars - outerChars_ - have;
  }

  std::optional<QString> resolve(const QString& name, int depth, qsizetype have) {
    if (isNamed(name, "cr")) return flags_.crLfMode ? kCrLf : QStringLiteral("\r");
    if (isNamed(name, "tab")) return QStringLiteral("\t");
    if (isNamed(name, "date")) {
      const QDate day = ctx_.today ? ctx_.today() : QDate::currentDate();
      return ctx_.locale.toString(day, QLocale::ShortFormat);
    }
    if (isNamed(name, "sem")) return QStringLiteral(";");
    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return fileMacro(name.sliced(5));
    bool codeList = false;
    std::optional<QString> codes = codeMacro(name, have, codeList);
    if (codeList) return codes;
    return aliasMacro(name, depth, have);
  }

  // isCodeList is set when the name is a valid code list, whatever the result.
  std::optional<QString> codeMacro(const QString& name, qsizetype have, bool& isCodeList) {
    const std::optional<CodeList> codes = parseCodeList(name);
    if (!codes) return std::nullopt;
    isCodeList = true;
    const QString unit = decodeCodes(codes->bytes, state_);
    if (tooLong(have, qsizetype(unit.size()) * codes->count)) return std::nullopt;
    return unit.repeated(codes->count);
  }

  std::optional<QString> aliasMacro(const QString& name, int depth, qsizetype have) {
    if (!ctx_.aliasText) return std::nullopt;
    if (depth >= kMaxAliasDepth || aliasExpansions_ >= kMaxAliasExpansions) return std::nullopt;
    for (const QString& active : activeAliases_)
      if (active.compare(name, Qt::CaseInsensitive) == 0) return std::nullopt;
    const std::optional<QString> text = ctx_.aliasText(name);
    if (!text) return std::nullopt;
    ++aliasExpansions_;
    activeAliases_.push_back(name);
    outerChars_ += have;
    QString result = expand(*text, depth + 1);
    outerChars_ -= have;
    activeAliases_.pop_back();
    return result;
  }

  std::optional<QString> fileMacro(const QString& spec) {
    const qsizetype lt = spec.indexOf(u'<');
    const QString path = (lt < 0 ? spec : spec.first(lt)).trimmed();
    QString options;
    if (lt >= 0) {
      options = spec.sliced(lt);
      while (options.endsWith(u' ')) options.chop(1);
    }
    QString section, key;
    bool table = false, unicode = false;
    int row = encodings::kRowSystem;
    if (!options.isEmpty()) {
      section = GetTagValue(options, QStringLiteral("<SECTION:")).value_or(QString());
      table = options.contains(QLatin1String("<TABLE>"), Qt::CaseInsensitive);
      if (!table) key = GetTagValue(options, QStringLiteral("<PARAM:")).value_or(QString());
      unicode = options.contains(QLatin1String("<UNICODE>"), Qt::CaseInsensitive);
      if (const std::optional<QString> code = GetTagValue(options, QStringLiteral("<CODE:")))
        row = rowForCodeTag(*code, state_);
    }

    const FoundFile file = findFile(path, ctx_.paths);
    if (file.status == FoundFile::Missing) return QString();
    if (file.status == FoundFile::Refused) {
      report(file.path, file.error);
      return QString();
    }
    if (!table && !key.isEmpty()) return platform::iniReadString(file.path, section, key);
    const QString whole = readWhole(file.path, row, unicode);
    const QString text = section.isEmpty() || whole.isEmpty() ? whole : settings::ReadRawSection(whole, section);
    return table ? formatTable(text, options, flags_.listModeOutput) : text;
  }

  QString readWhole(const QString& path, int row, bool unicode) {
    QString error;
    bool ok = false;
    bool readAsUnicode = unicode;
    const QString text =
        document::ReadTextFile(path, row, state_, &readAsUnicode, &error, false, &ok, kMaxMacroFileBytes);
    flags_.unicodeText = ok && readAsUnicode;
    if (!ok) report(path, error);
    return text;
  }

  void report(const QString& path, const QString& error) const {
    if (ctx_.reportError) ctx_.reportError(messages::CatalogText(14, 9, {path}) + kCrLf + error);
  }

  const MacroContext& ctx_;
  MacroFlags& flags_;
  const encodings::EncodingState& state_;
  std::vector<QString> activeAliases_;
  int aliasExpansions_ = 0;
  qsizetype outerChars_ = 0;  // output held by the expansions an alias is nested in
};

void appendEdgeRun(QString& out, QStringView run) {
  for (const QChar c : run) out += c == u'\t' ? QStringLiteral("#Tab#") : QStringLiteral("#32#");
}

bool isBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Names the expansion replaces. An unreplaced name leaves its closing "#" free to open
// the next one, so the encoder has to tell them apart as the expansion does.
bool isMacroName(const QString& name, const MacroContext& ctx) {
  for (const char* builtIn : {"cr", "tab", "date", "sem"})
    if (isNamed(name, builtIn)) return true;
  if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || parseCodeList(name)) return true;
  return ctx.aliasText && ctx.aliasText(name).has_value();
}

}  // namespace

MacroFlags& ProcessMacroFlags() {
  static MacroFlags flags;
  return flags;
}

MacroFlagScope::MacroFlagScope(bool MacroFlags::*flag, bool value, MacroFlags& flags)
    : flags_(flags), flag_(flag), old_(flags.*flag) {
  flags_.*flag_ = value;
}

MacroFlagScope::~MacroFlagScope() { flags_.*flag_ = old_; }

QString ExpandMacros(const QString& text, const MacroContext& ctx) {
  if (text.isEmpty()) return {};
  return Expander(ctx).expand(text, 0);
}

QString ExpandMacros(const QString& text) { return ExpandMacros(text, MacroContext()); }

QString EncodeForIni(const QString& value, const MacroContext& ctx) {
  const qsizetype n = value.size();
  qsizetype begin = 0, end = n;
  while (begin < n && isBlank(value[begin])) ++begin;
  while (end > begin && isBlank(value[end - 1])) --end;
  QString out;
  out.reserve(n + 16);
  appendEdgeRun(out, QStringView(value).first(begin));
  qsizetype i = begin;
  // The settings reader drops a pair of quotes around the whole value.
  if (n >= 2 && begin == 0 && end == n && (value[0] == u'"' || value[0] == u'\'') && value[n - 1] == value[0]) {
    out += value[0] == u'"' ? QStringLiteral("#34#") : QStringLiteral("#39#");
    ++i;
  }
  // The same walk as the expansion's, so that the user's macros are copied whole and a
  // "#" that stays a "#" there is known here.
  while (i < end) {
    const QChar c = value[i];
    if (isBreak(c)) {
      out += QStringLiteral("#Cr#");
      i += c == u'\r' && i + 1 < end && value[i + 1] == u'\n' ? 2 : 1;
      continue;
    }
    if (c != u'#') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < end && value[i + 1] == u'#') {
      out += QStringLiteral("##");
      i += 2;
      continue;
    }
    qsizetype close = i + 1;
    while (close < end && value[close] != u'#' && !isBreak(value[close])) ++close;
    if (close < end && value[close] == u'#') {
      if (isMacroName(value.sliced(i + 1, close - i - 1), ctx)) {
        out += QStringView(value).sliced(i, close + 1 - i);
        i = close + 1;
      } else {
        out += QStringView(value).sliced(i, close - i);
        i = close;
      }
      continue;
    }
    // Nothing closes this "#" before a line break or the end, so it is a plain "#"; a
    // macro written after it would close it, unless it is doubled.
    const bool macroFollows = close < end || end < n;
    out += macroFollows ? QStringLiteral("##") : QStringLiteral("#");
    ++i;
  }
  appendEdgeRun(out, QStringView(value).sliced(end));
  return out;
}

QString EncodeForIni(const QString& value) { return EncodeForIni(value, MacroContext()); }

std::optional<QString> GetTagValue(const QString& text, const QString& tag) {
  const qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive);
  if (tag.isEmpty() || at < 0) return std::nullopt;
  const qsizetype from = at + tag.size();
  const qsizetype gt = text.indexOf(u'>', from);
  return text.sliced(from, (gt < 0 ? text.size() : gt) - from);
}

}  // namespace tvx::search
