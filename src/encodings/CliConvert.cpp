#include "encodings/CliCommands.h"

namespace tvx::encodings {

int RunConvertCommand(const QStringList&, QTextStream&, QTextStream& err) {
  err << "tavrinox-cli: this command is being written\n";
  return 3;
}

}  // namespace tvx::encodings
