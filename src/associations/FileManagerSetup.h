#pragma once
// Making the program the outside file manager's viewer (F3) and editor (F4), and giving
// the keys back. The file manager is Double Commander: its external viewer and editor are
// the <Tools> <Viewer> and <Editor> elements of its doublecmd.xml. The values found there
// before are kept in the [FileManager] section of the main settings file and put back by
// the restore.
#include <QString>
#include <optional>

namespace tvx::associations {

// One external tool of the file manager.
struct ExternalTool {
  bool enabled = false;
  QString path;
  QString parameters;
  bool operator==(const ExternalTool&) const = default;
};

// ---- The configuration text ----
// The tool ("Viewer" or "Editor") as the text has it; a missing element reads as the file
// manager's own default (off, empty). nullopt, with *error, for a text that is not a
// well-formed configuration of the file manager.
std::optional<ExternalTool> ReadExternalTool(const QString& xml, const QString& tool, QString* error);
// The text with the tool's state, Path and Parameters set and everything else as it was.
std::optional<QString> WriteExternalTool(const QString& xml, const QString& tool, const ExternalTool& value,
                                         QString* error);

// ---- The commands ----
enum class FileManagerCommand { Viewer = 0, Editor = 1, Restore = 2 };

// The configuration file: $XDG_CONFIG_HOME/doublecmd/doublecmd.xml, else the one in
// ~/.config; "" when neither exists.
QString FindFileManagerConfig(const QString& configHome, const QString& home);

struct FileManagerPlace {
  QString configFile;   // FindFileManagerConfig's answer
  QString backupFile;   // the main settings file
  QString executable;   // absolute path of the program
};

// Writes the command's values (the viewer runs "program /list file", the editor "program
// /edit file"); the configuration is replaced atomically and never written when it cannot
// be read. False with *error on failure.
bool RunFileManagerCommand(const FileManagerPlace& place, FileManagerCommand which, QString* error);

}  // namespace tvx::associations
