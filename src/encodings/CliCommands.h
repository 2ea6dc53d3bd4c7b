#pragma once
// Commands of tavrinox-cli. Each takes the arguments after its own name, writes its
// results to out and one clear line per error to err, and returns the exit status.
#include <QStringList>
#include <QTextStream>

namespace tvx::encodings {

// detect [--group LCID] [--verbose] FILE...   ->   "PATH: CHARSET" per file
int RunDetectCommand(const QStringList& args, QTextStream& out, QTextStream& err);
// convert [--from CP|auto] --to CP FILE [-o OUT]
int RunConvertCommand(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace tvx::encodings
