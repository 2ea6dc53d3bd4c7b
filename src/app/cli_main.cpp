// tavrinox-cli: the program's encoding tools without a window.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "encodings/CliCommands.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tavrinox-cli"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = QCoreApplication::arguments().mid(1);
  const QString usage = QStringLiteral(
      "usage: tavrinox-cli detect [--group LCID] [--verbose] FILE...\n"
      "       tavrinox-cli convert [--from CP|auto] --to CP FILE [-o OUT]\n");
  if (args.isEmpty()) {
    err << usage;
    return 2;
  }
  const QString command = args.takeFirst();
  if (command == u"detect") return tvx::encodings::RunDetectCommand(args, out, err);
  if (command == u"convert") return tvx::encodings::RunConvertCommand(args, out, err);
  if (command == u"--help" || command == u"-h") {
    out << usage;
    return 0;
  }
  err << "tavrinox-cli: unknown command '" << command << "'\n" << usage;
  return 2;
}
