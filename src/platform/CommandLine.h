#pragma once
// The process's command line: one document path, "/edit" or "/list" and a path,
// "/rpt" for a report, or a wrong switch.
#include <QString>
#include <QStringList>
#include <functional>

namespace tvx::platform {

enum class CommandKind {
  Empty,        // nothing named: a new untitled document
  Path,         // a path; the mode follows the settings
  Edit,         // "/edit" and a path
  List,         // "/list" and a path
  Report,       // "/rpt"
  WrongSwitch,  // an unknown "/..." switch: the path stays empty
};

struct CommandLine {
  CommandKind kind = CommandKind::Empty;
  QString path;  // trimmed, one pair of enclosing quotes dropped
  QString text;  // the arguments as one text, as typed (used to choose the settings group)
};

// Parses the arguments after the program name. Because absolute POSIX paths begin
// with "/", an argument beginning with "/" is a path when it holds another "/" or
// names something on disk; only a lone word such as "/x" is a wrong switch.
CommandLine ParseCommandLine(const QStringList& args,
                             const std::function<bool(const QString&)>& existsOnDisk = {});

}  // namespace tvx::platform
