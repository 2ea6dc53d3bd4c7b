#include "host/WindowContext.h"

namespace tvx::host {

QString MenuText(const QString& caption) {
  QString text = caption;
  text.replace(QLatin1Char('&'), QLatin1String("&&"));
  return text;
}

}  // namespace tvx::host
