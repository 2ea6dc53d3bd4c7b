#include "windows/WindowCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

#include "platform/ProgramStarter.h"

namespace tvx::windows {

WindowCommands::WindowCommands(host::WindowContext& context) : host::FeatureModule(context) {
  OnMenu(QStringLiteral("mnu_NewWindow"), [this] { StartProgram({}); });
  OnMenu(QStringLiteral("mnu_OpenNew"), [this] {
    if (doc().isNew) {
      StartProgram({});
      return;
    }
    OpenInNewWindow(doc().fullPath, doc().editMode);
  });
}

bool WindowCommands::StartProgram(const QStringList& arguments, QString* error) {
  return process().programStarter->start({platform::OwnExecutable(), arguments, {}}, error);
}

void WindowCommands::OpenInNewWindow(const QString& path, bool edit) {
  constexpr auto held = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  while (QGuiApplication::queryKeyboardModifiers() & held) {
    QCoreApplication::processEvents();
    QThread::msleep(10);
  }
  // The path is one argument, whatever blanks or quotes it holds.
  StartProgram({edit ? QStringLiteral("/edit") : QStringLiteral("/list"), path});
}

}  // namespace tvx::windows
