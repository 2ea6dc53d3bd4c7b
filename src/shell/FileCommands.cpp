// Text-file operations and the document properties box.
#include "shell/Form1.h"

namespace tvx::shell {

// Being written: insert from a file, save or append the selection, properties.
void Form1::InsertFromFileCommand() {}
void Form1::SaveSelectionCommand(int) {}
bool Form1::PasteFromFile(const QString&) { return false; }
void Form1::PropertiesCommand() {}
bool Form1::RenameDocument(const QString&) { return false; }

}  // namespace tvx::shell
