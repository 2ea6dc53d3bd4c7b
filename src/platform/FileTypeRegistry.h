#pragma once
// The desktop's table of file types and the programs that open them: extensions map to
// MIME types, a type is opened by the desktop entry the user chose in mimeapps.list (or the
// system's default). The program changes only the user's own choices and its own entry.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace tvx::platform {

// A desktop entry: its id ("tavrinox.desktop"), name and command line.
struct TypeHandler {
  QString id;
  QString name;
  QString command;
};

class FileTypeRegistry {
 public:
  virtual ~FileTypeRegistry() = default;
  // Every extension the type database knows, lower case without the dot, sorted, each once.
  virtual QStringList extensions() = 0;
  // The MIME type of an extension; "" when the database does not know it.
  virtual QString typeOf(const QString& extension) = 0;
  // The type's description ("Plain text document").
  virtual QString description(const QString& type) = 0;
  // The desktop id that opens the type now, as the desktop looks it up; "" none.
  virtual QString handlerOf(const QString& type) = 0;
  // The entry of a desktop id; an empty name and command when there is no such entry.
  virtual TypeHandler handler(const QString& id) = 0;
  // The user's own choice for the type in mimeapps.list, exactly as written; nullopt none.
  virtual std::optional<QString> userChoice(const QString& type) = 0;
  // Sets the user's choice (nullopt: removes it). False with *error when the list cannot
  // be read as a list or written; it is left as it was then.
  virtual bool setUserChoice(const QString& type, const std::optional<QString>& value, QString* error) = 0;
  // Writes the program's own desktop entry (an entry with the same text stays untouched).
  virtual bool installEntry(const QString& id, const QString& command, QString* error) = 0;
  virtual void removeEntry(const QString& id) = 0;
};

// ---- The XDG backend ----

struct XdgFolders {
  QString configHome;      // $XDG_CONFIG_HOME, else ~/.config
  QStringList configDirs;  // $XDG_CONFIG_DIRS, else /etc/xdg
  QString dataHome;        // $XDG_DATA_HOME, else ~/.local/share
  QStringList dataDirs;    // $XDG_DATA_DIRS, else /usr/local/share:/usr/share

  static XdgFolders FromEnvironment();
};

// Types from the shared MIME database; choices in $XDG_CONFIG_HOME/mimeapps.list, written
// with our own INI code (its layout and line ends kept) and replaced atomically; the
// program's entry in $XDG_DATA_HOME/applications.
class XdgFileTypeRegistry final : public FileTypeRegistry {
 public:
  explicit XdgFileTypeRegistry(XdgFolders folders) : f_(std::move(folders)) {}
  QStringList extensions() override;
  QString typeOf(const QString& extension) override;
  QString description(const QString& type) override;
  QString handlerOf(const QString& type) override;
  TypeHandler handler(const QString& id) override;
  std::optional<QString> userChoice(const QString& type) override;
  bool setUserChoice(const QString& type, const std::optional<QString>& value, QString* error) override;
  bool installEntry(const QString& id, const QString& command, QString* error) override;
  void removeEntry(const QString& id) override;

  QString userListPath() const { return f_.configHome + QStringLiteral("/mimeapps.list"); }
  QString entryPath(const QString& id) const { return f_.dataHome + QStringLiteral("/applications/") + id; }

 private:
  QString findEntry(const QString& id) const;
  XdgFolders f_;
};

// ---- An in-memory table for tests ----

class FakeFileTypeRegistry final : public FileTypeRegistry {
 public:
  QStringList extensions() override;
  QString typeOf(const QString& extension) override { return types.value(extension.toLower()); }
  QString description(const QString& type) override { return descriptions.value(type); }
  QString handlerOf(const QString& type) override;
  TypeHandler handler(const QString& id) override { return handlers.value(id, TypeHandler{id, {}, {}}); }
  std::optional<QString> userChoice(const QString& type) override;
  bool setUserChoice(const QString& type, const std::optional<QString>& value, QString* error) override;
  bool installEntry(const QString& id, const QString& command, QString* error) override;
  void removeEntry(const QString& id) override { handlers.remove(id); }

  QHash<QString, QString> types;          // extension -> MIME type
  QHash<QString, QString> descriptions;   // MIME type -> description
  QHash<QString, QString> systemDefaults; // MIME type -> desktop id
  QHash<QString, TypeHandler> handlers;   // desktop id -> entry
  QHash<QString, QString> choices;        // the user's list
  QString failWrites;                     // non-empty: every write fails with this reason
};

}  // namespace tvx::platform
