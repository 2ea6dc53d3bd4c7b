// Entry of the tavrinox executable.
#include <QApplication>
#include <cstdio>

#include "platform/AppPaths.h"
#include "platform/CommandLine.h"
#include "platform/KeyState.h"
#include "platform/LocaleInfo.h"
#include "platform/QtDialogs.h"
#include "platform/QtTranslations.h"
#include "shell/MainWindow.h"
#include "host/ProcessState.h"

namespace {

// Qt aborts with a long dump when it finds no display; say it in one line instead.
bool haveDisplay() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return true;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (!haveDisplay()) {
    std::fprintf(stderr,
                 "tavrinox: no display (DISPLAY and WAYLAND_DISPLAY are not set); start it in a "
                 "desktop session or under xvfb-run\n");
    return 2;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavrinox"));
  // Dates and numbers in the user's formats (Russian under C), standard dialogs in
  // Russian; without Qt's catalogs they stay English.
  QLocale::setDefault(tvx::platform::FormatLocale());
  tvx::platform::InstallQtTranslations();
  tvx::platform::KeyState::instance().install();

  tvx::host::ProcessState process;
  process.settings.paths = tvx::platform::DetectAppPaths(QCoreApplication::applicationFilePath());
  process.commandLine = tvx::platform::ParseCommandLine(QCoreApplication::arguments().mid(1));

  tvx::platform::QtDialogs dialogs;
  tvx::shell::MainWindow window(process, dialogs);
  window.show();
  return app.exec();
}
