/*
 * Prepares WebEngine before the application object exists; extra engine flags are added only when
 * running as root.
 */
#include "platform/WebEngineStart.h"

#include <QCoreApplication>
#include <QByteArray>
#include <unistd.h>

namespace tvx::platform {

void PrepareWebEngineStart() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() != 0) return;
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // Each flag is appended once, space-separated: "--foo" becomes "--foo --no-sandbox
  // --disable-gpu".
  for (const char* flag : {"--no-sandbox", "--disable-gpu"})
    if (!flags.split(' ').contains(flag)) flags += (flags.isEmpty() ? "" : " ") + QByteArray(flag);
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace tvx::platform
