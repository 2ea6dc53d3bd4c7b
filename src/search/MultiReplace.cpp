#include "search/MultiReplace.h"

#include <QStringList>

#include "platform/IniFile.h"
#include "settings/Settings.h"

namespace tvx::search {

namespace {

const QString kSemMacro = QStringLiteral("#sem#");
// Stands in for "#sem#" while a side is expanded and split, so that the ";" it gives
// does not split the list; the second expansion of each item turns it into ";".
const QString kSemPlaceholder = QStringLiteral("&,.#%");

// Only spaces, as the row format has always been trimmed.
QString TrimSpaces(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b] == u' ') ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.sliced(b, e - b).toString();
}

QStringList SplitSide(const QString& side, const MacroContext& macros) {
  if (!side.contains(kSemMacro, Qt::CaseInsensitive)) return ExpandMacros(side, macros).split(u';');
  QString guarded = side;
  guarded.replace(kSemMacro, kSemPlaceholder, Qt::CaseInsensitive);
  QString expanded = ExpandMacros(guarded, macros);
  expanded.replace(kSemPlaceholder, kSemMacro);
  return expanded.split(u';');
}

bool StartsAndEndsWithQuote(const QString& value) {
  if (value.size() < 2) return false;
  const QChar q = value.front();
  return (q == u'"' || q == u'\'') && value.back() == q;
}

}  // namespace

std::vector<ReplacePair> MultiReplacePairs(const QString& content, const MacroContext& macros) {
  const qsizetype eq = content.indexOf(u'=');
  if (eq < 0) return {};
  const QStringList search = SplitSide(TrimSpaces(QStringView(content).first(eq)), macros);
  const QStringList replace = SplitSide(TrimSpaces(QStringView(content).sliced(eq + 1)), macros);
  std::vector<ReplacePair> pairs;
  pairs.reserve(size_t(search.size()));
  for (qsizetype k = 0; k < search.size(); ++k) {
    ReplacePair pair;
    pair.search = ExpandMacros(search[k], macros);
    if (k < replace.size()) pair.replacement = ExpandMacros(replace[k], macros);
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

QString ApplyMultiReplace(const QString& content, const QString& text, const MacroContext& macros) {
  QString out = text;
  for (const ReplacePair& pair : MultiReplacePairs(content, macros)) {
    if (pair.search.isEmpty() || pair.search == pair.replacement) continue;
    out.replace(pair.search, pair.replacement, Qt::CaseSensitive);
  }
  return out;
}

MultiReplaceRow ParseStoredRow(const QString& value, const QString& unnamed) {
  MultiReplaceRow row;
  const qsizetype semi = value.indexOf(u';');
  row.name = TrimSpaces(semi < 0 ? QStringView(value) : QStringView(value).first(semi));
  if (row.name.isEmpty()) row.name = unnamed;
  if (semi >= 0) row.content = TrimSpaces(QStringView(value).sliced(semi + 1));
  return row;
}

QString StoredRowValue(const MultiReplaceRow& row) {
  const QString value = row.name + QLatin1Char(';') + row.content;
  // The settings file drops one pair of matching quotes around a value: a value that has
  // them of its own gets another pair to lose.
  return StartsAndEndsWithQuote(value) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

bool StoredRowFits(const MultiReplaceRow& row) {
  return StoredRowValue(row).size() <= platform::kIniValueMaxChars;
}

QString StorableRowName(const QString& name) {
  QString out = name;
  out.replace(u';', u',');
  return out;
}

std::vector<MultiReplaceRow> ReadMultiReplaceRows(const QString& iniPath, const QString& unnamed) {
  std::vector<MultiReplaceRow> rows;
  for (int key = 1;; ++key) {
    const QString value = settings::ReadIniString(kMultiReplaceSection, QString::number(key), iniPath);
    if (value.isEmpty()) break;
    rows.push_back(ParseStoredRow(value, unnamed));
  }
  return rows;
}

}  // namespace tvx::search
