#pragma once
// The questions asked before a file is written: over a read-only or hidden file, and
// with characters the chosen encoding cannot hold.
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "encodings/EncodingTable.h"
#include "messages/MessageBox.h"

namespace tvx::document {

// "только чтение", "скрытый" of an existing file: read-only by its mode or for the user, a leading dot.
QStringList AttributeNames(const QFileInfo& info);
// The question before writing over a read-only or hidden file; true to go on.
bool ConfirmAttributes(const messages::MessageHost& host, const QString& path);
// The question before writing text the encoding of row cannot hold; true to go on.
bool ConfirmLossyWrite(const messages::MessageHost& host, const encodings::EncodingState& encoding, int row,
                       char32_t firstLost);

}  // namespace tvx::document
