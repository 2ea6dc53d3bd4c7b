#pragma once
// The text-file operations of the "Файловые операции" menu and the properties box: insert
// a file at the caret, save or append the selection, show the document's facts and rename
// or move its file.
#include <QString>

#include "host/FeatureModule.h"

namespace tvx::document {

class TextFileCommands : public host::FeatureModule {
 public:
  explicit TextFileCommands(host::WindowContext& context);

  void InsertFromFileCommand();
  // 1 replace the file, 2 append, 3 append on a new line.
  void SaveSelectionCommand(int mode);
  bool PasteFromFile(const QString& path);
  void PropertiesCommand();
  bool RenameDocument(const QString& newPath);
};

}  // namespace tvx::document
