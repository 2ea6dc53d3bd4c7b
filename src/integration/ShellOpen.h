#pragma once
// Handing a file to the program the desktop associates with it, or starting a program with
// its arguments in a folder. Other programs are never started through a shell.
#include <QString>
#include <QStringList>

namespace tvx::platform {
class ProgramStarter;
class UrlOpener;
}  // namespace tvx::platform

namespace tvx::integration {

struct Starters {
  platform::ProgramStarter& programs;
  platform::UrlOpener& desktop;
};

// Empty on success; otherwise the message to show: "Ошибка при запуске '<file>'!", and,
// after an empty line, what went wrong with its number. An address ("scheme:...") or a
// file that is not a program goes to the desktop; a program (a path with the execute
// permission, or a name found on PATH) is started with the arguments in folder.
QString Shell_Open(const QString& file, const QStringList& arguments, const QString& folder, const Starters& starters);

// A local file shown by the desktop's program for its type; it is never run itself.
QString OpenWithDesktop(const QString& path, const Starters& starters);

// The user's own command line: a program and its arguments, split as a command template
// is, then handed to Shell_Open. "|", ">", "$(...)" and quotes inside an argument are
// the program's to read; a document named alone is shown by the desktop's program.
QString RunCommandLine(const QString& commandLine, const QString& folder, const Starters& starters);

// The failure text for one of the shell's result codes (0 to 32).
QString ShellErrorText(const QString& file, int code);

}  // namespace tvx::integration
