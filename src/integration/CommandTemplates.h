#pragma once
// The command templates of the "Execute" section: a program and its parameters, with
// @file, @dir, @name, @disk, @path, @dirapp and @dirtmp standing for the document and
// the program's folders.
#include <QString>
#include <QStringList>

namespace tvx::integration {

// What the names stand for.
struct TemplateValues {
  QString path;       // the document (or its preview copy): folder + "/" + name
  QString appFolder;  // the program's folder, no trailing "/"
  QString tempFolder; // the system's temporary folder, no trailing "/"
};

// The template with its names replaced, for showing it: @file is quoted when it holds a
// blank. Empty for an empty template.
QString Get_NormCmd(const QString& commandTemplate, const TemplateValues& values);

// A command line cut into the program and the text of its parameters: a program in double
// quotes runs to the closing quote; otherwise to the first blank.
struct CommandParts {
  QString program;
  QString parameters;
};
CommandParts SplitCommandLine(const QString& commandLine);

// The parameters as separate arguments: blanks separate them, double quotes group, and
// within quotes a doubled quote stands for one.
QStringList SplitArguments(const QString& parameters);

// The program and arguments a template starts. The names are replaced inside each
// argument after the split, and no quotes are added: a file name with blanks, quotes,
// "$()" or ";" stays one argument, and no shell ever reads it.
struct ProgramCall {
  QString program;
  QStringList arguments;
};
ProgramCall ExpandCommand(const QString& commandTemplate, const TemplateValues& values);

}  // namespace tvx::integration
