#pragma once
// Every text the user reads, grouped by feature in numbered catalogs; an entry is looked
// up by catalog and index, so callers never hold the Russian texts themselves.
#include <QString>
#include <QStringList>

namespace tvx::messages {

// One entry; a catalog is split into its entries the first time one of them is asked for.
QString CatalogEntry(int catalog, int index);

// Puts values into "%1".."%4" one after the other, each into the first place left for it,
// so a value may itself contain a later placeholder. Missing values leave theirs as written.
// percent3Count: one message names its third value twice.
QString Fill(const QString& text, const QStringList& values, int percent3Count = 1);

// An entry with its values filled in (the message that names a value twice included).
QString CatalogText(int catalog, int index, const QStringList& values = {});

}  // namespace tvx::messages
