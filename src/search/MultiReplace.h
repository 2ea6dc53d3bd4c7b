#pragma once
// Multi-replace: a named row "<search items> = <replacement items>" rewrites a text in one
// pass per pair; the rows are kept in the settings file's "ReplList" section as
// "name;content" under the keys 1, 2, ...
#include <QString>
#include <vector>

#include "search/MacroExpansion.h"

namespace tvx::search {

inline const QString kMultiReplaceSection = QStringLiteral("ReplList");

struct MultiReplaceRow {
  QString name;
  QString content;
};

// One search item and what replaces it, both expanded.
struct ReplacePair {
  QString search;
  QString replacement;
};

// The pairs of a row's content, in order; none when the content has no "=". A "#sem#"
// inside an item stands for a ";" that does not split the list.
std::vector<ReplacePair> MultiReplacePairs(const QString& content, const MacroContext& macros);

// text with the pairs of content applied one after the other, each to what the earlier
// ones left: exact, case-sensitive, every occurrence. A content without "=" changes nothing.
QString ApplyMultiReplace(const QString& content, const QString& text, const MacroContext& macros);

// A stored value: the name is what comes before the first ";" (all of it without one),
// trimmed, unnamed when that is empty; the content is the rest, trimmed.
MultiReplaceRow ParseStoredRow(const QString& value, const QString& unnamed);
// "name;content", in the form the settings file gives back as it was.
QString StoredRowValue(const MultiReplaceRow& row);
// Whether the settings file gives the stored value back whole (it cuts long values).
bool StoredRowFits(const MultiReplaceRow& row);
// A name can hold no ";" in the stored form: each becomes ",".
QString StorableRowName(const QString& name);

// The rows of the file's "ReplList" section: keys 1, 2, ... up to the first empty value.
std::vector<MultiReplaceRow> ReadMultiReplaceRows(const QString& iniPath, const QString& unnamed);

}  // namespace tvx::search
