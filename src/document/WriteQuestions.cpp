/*
 * Builds the two questions asked before a write. One names the attributes of an existing file; the
 * other names the first character an encoding cannot hold. Each returns true only when the user
 * answers Yes.
 */
#include "document/WriteQuestions.h"

#include "encodings/EncodingNames.h"
#include "messages/Catalogs.h"
#include "platform/FileAccess.h"

namespace tvx::document {

using messages::CatalogEntry;
using messages::CatalogText;

QStringList AttributeNames(const QFileInfo& info) {
  QStringList attributes;
  // A file that does not exist has no attributes, so ConfirmAttributes goes on without asking.
  if (!info.exists()) return attributes;
  if (platform::IsReadOnlyFile(info.filePath())) attributes << CatalogEntry(14, 5);
  if (info.fileName().startsWith(u'.')) attributes << CatalogEntry(14, 6);
  return attributes;
}

bool ConfirmAttributes(const messages::MessageHost& host, const QString& path) {
  const QStringList attributes = AttributeNames(QFileInfo(path));
  if (attributes.isEmpty()) return true;
  // The catalog lead-in is chosen by whether more than one name follows; the names are joined with
  // ", ".
  const QString named = CatalogEntry(10, attributes.size() > 1 ? 1 : 0) + attributes.join(QStringLiteral(", "));
  return messages::ShowMessage(host, CatalogText(10, 2, {path, named}), platform::MsgIcon::Question,
                               platform::MsgButtons::YesNo) == platform::MsgResult::Yes;
}

bool ConfirmLossyWrite(const messages::MessageHost& host, const encodings::EncodingState& encoding, int row,
                       char32_t firstLost) {
  // The code is hex in upper case, padded to four digits (0xE9 gives "00E9"). Each '|' becomes CR
  // LF, so "||" leaves an empty line before the question.
  const QString question =
      QStringLiteral(
          "Кодировка '%1' не может передать символ '%2' (U+%3) и, возможно, другие символы текста!||"
          "Сохранить, заменив их знаком '?'?")
          .arg(encodings::EncodingName(encoding, row, false), QString::fromUcs4(&firstLost, 1),
               QString::number(uint(firstLost), 16).toUpper().rightJustified(4, u'0'))
          .replace(u'|', QStringLiteral("\r\n"));
  return messages::ShowMessage(host, question, platform::MsgIcon::Warning, platform::MsgButtons::YesNo, QString(),
                               platform::MsgResult::No) == platform::MsgResult::Yes;
}

}  // namespace tvx::document
