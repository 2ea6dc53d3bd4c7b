#include "settings/IniValues.h"

#include <QStringList>
#include <limits>

namespace tvx::settings {
namespace {

// Decimal text with an optional sign; blanks around it are allowed.
bool toInteger(const QString& text, qint64 minValue, qint64 maxValue, qint64* out) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok, 10);
  if (!ok || v < minValue || v > maxValue) return false;
  *out = v;
  return true;
}

}  // namespace

QString BoolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

bool IniBool(const QString& text) {
  qint64 v = 0;
  return toInteger(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), &v) &&
         v != 0;
}

int IniSmallInt(const QString& text) {
  qint64 v = 0;
  if (!toInteger(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max(), &v))
    return -1;
  return int(v);
}

qint32 IniLongInt(const QString& text) {
  qint64 v = 0;
  if (!toInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), &v))
    return -1;
  return qint32(v);
}

std::optional<int> ParseIniInteger(const QString& text, bool sixteenBit) {
  qint64 v = 0;
  const bool ok = sixteenBit ? toInteger(text, std::numeric_limits<qint16>::min(),
                                         std::numeric_limits<qint16>::max(), &v)
                             : toInteger(text, std::numeric_limits<qint32>::min(),
                                         std::numeric_limits<qint32>::max(), &v);
  if (!ok) return std::nullopt;
  return int(v);
}

bool ListContains(const QString& list, const QString& item) {
  // An empty list holds nothing: else a file without an extension would be in every list
  // left empty ("IEEdit" by default). An empty item written between two ";" still counts.
  if (list.isEmpty()) return false;
  const QStringList items = list.split(u';');
  for (const QString& i : items)
    if (i.compare(item, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace tvx::settings
