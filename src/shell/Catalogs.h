#pragma once
// The user-interface texts, kept in numbered catalogs of "&"-separated entries.
#include <QString>
#include <QStringList>

namespace tvx::shell {

// Entry `index` (0-based) of catalog `catalog` (1..21). The catalog is built the first time it is needed.
QString CatalogEntry(int catalog, int index);

// Fills "%1".."%4" in order; each fill replaces the first occurrence of its placeholder in the text as it
// stands after the previous fills; exact comparison; a placeholder without a value stays as it is.
// percent3Count: how many occurrences the fill of "%3" replaces (2 for catalog 15 entry 12, else 1).
QString Fill(const QString& text, const QStringList& values, int percent3Count = 1);

// Entry filled with values, applying the catalog 15 entry 12 rule by itself.
QString CatalogText(int catalog, int index, const QStringList& values = {});

}  // namespace tvx::shell
