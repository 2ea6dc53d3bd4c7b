/*
 * Reads and changes file-type associations through the freedesktop files. XdgFolders takes the XDG
 * base folders from the environment, with the usual defaults. XdgFileTypeRegistry uses them to
 * name MIME types through QMimeDatabase, find .desktop entries, resolve a type's handler from the
 * mimeapps.list files and then mimeinfo.cache, and change the user's choice or install its own
 * entry. FakeFileTypeRegistry keeps the same answers in maps, and a non-empty failWrites makes its
 * writes fail with that text.
 */
#include "platform/FileTypeRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>

#include "platform/AtomicFile.h"
#include "platform/IniFile.h"

namespace tvx::platform {
namespace {

// The mimeapps.list group that maps a MIME type to its default handler ids.
const QString kDefaults = QStringLiteral("Default Applications");

// Splits on ':' and drops empty pieces; an unset or empty variable gives fallback.
QStringList envList(const char* name, const QStringList& fallback) {
  const QStringList items = qEnvironmentVariable(name).split(u':', Qt::SkipEmptyParts);
  return items.isEmpty() ? fallback : items;
}

QString envFolder(const char* name, const QString& fallback) {
  const QString v = qEnvironmentVariable(name);
  return v.isEmpty() ? fallback : v;
}

// The ids of a choice, in order ("a.desktop;b.desktop;").
QStringList choiceIds(const QString& value) {
  QStringList ids;
  for (const QString& id : value.split(u';', Qt::SkipEmptyParts))
    if (!id.trimmed().isEmpty()) ids << id.trimmed();
  return ids;
}

}  // namespace

XdgFolders XdgFolders::FromEnvironment() {
  const QString home = QDir::homePath();
  XdgFolders f;
  f.configHome = envFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
  f.configDirs = envList("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
  f.dataHome = envFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
  f.dataDirs = envList("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
  return f;
}

// Only suffixes without a dot are kept, so compound ones such as "tar.gz" are left out. The rest
// are lowercased, merged and sorted.
QStringList XdgFileTypeRegistry::extensions() {
  QSet<QString> seen;
  for (const QMimeType& t : QMimeDatabase().allMimeTypes())
    for (const QString& s : t.suffixes())
      if (!s.isEmpty() && !s.contains(u'.')) seen.insert(s.toLower());
  QStringList out(seen.begin(), seen.end());
  std::sort(out.begin(), out.end());
  return out;
}

QString XdgFileTypeRegistry::typeOf(const QString& extension) {
  if (extension.isEmpty()) return {};
  // Matches a made-up name "x.<ext>" by extension alone, so no content is read. The default type,
  // application/octet-stream, means unknown and gives "".
  const QMimeType t = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
  return t.isValid() && !t.isDefault() ? t.name() : QString();
}

QString XdgFileTypeRegistry::description(const QString& type) {
  const QMimeType t = QMimeDatabase().mimeTypeForName(type);
  return t.isValid() ? t.comment() : QString();
}

QString XdgFileTypeRegistry::findEntry(const QString& id) const {
  // An id is a bare file name: one holding '/' finds nothing. The user's data folder is searched
  // before the system ones.
  if (id.isEmpty() || id.contains(u'/')) return {};
  QStringList folders{f_.dataHome};
  folders += f_.dataDirs;
  for (const QString& folder : folders) {
    const QString p = folder + QStringLiteral("/applications/") + id;
    if (QFileInfo(p).isFile()) return p;
  }
  return {};
}

QString XdgFileTypeRegistry::handlerOf(const QString& type) {
  // The lists in the order the desktop reads them; the first installed entry wins.
  QStringList lists{userListPath()};
  for (const QString& d : f_.configDirs) lists << d + QStringLiteral("/mimeapps.list");
  lists << f_.dataHome + QStringLiteral("/applications/mimeapps.list");
  for (const QString& d : f_.dataDirs) lists << d + QStringLiteral("/applications/mimeapps.list");
  // Within a list a type's ids are tried in order, and an id whose .desktop file is missing is
  // skipped rather than ending the search.
  for (const QString& list : lists)
    for (const QString& id : choiceIds(iniGetWholeValue(loadIniText(list).text, kDefaults, type)))
      if (!findEntry(id).isEmpty()) return id;
  // Otherwise the entries that say they can open it.
  for (const QString& d : QStringList{f_.dataHome} + f_.dataDirs)
    for (const QString& id :
         choiceIds(iniGetWholeValue(loadIniText(d + QStringLiteral("/applications/mimeinfo.cache")).text,
                                    QStringLiteral("MIME Cache"), type)))
      if (!findEntry(id).isEmpty()) return id;
  // Empty when no list or cache names an installed entry.
  return {};
}

TypeHandler XdgFileTypeRegistry::handler(const QString& id) {
  // An id with no entry file still comes back, with an empty name and command.
  TypeHandler h{id, {}, {}};
  const QString path = findEntry(id);
  if (path.isEmpty()) return h;
  const QString text = loadIniText(path).text;
  h.name = iniGetWholeValue(text, QStringLiteral("Desktop Entry"), QStringLiteral("Name"));
  h.command = iniGetWholeValue(text, QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
  return h;
}

std::optional<QString> XdgFileTypeRegistry::userChoice(const QString& type) {
  bool found = false;
  // found tells a missing key (nullopt) from a key present with an empty value, which is returned
  // as "".
  const QString v = iniGetWholeValue(loadIniText(userListPath()).text, kDefaults, type, &found);
  if (!found) return std::nullopt;
  return v;
}

bool XdgFileTypeRegistry::setUserChoice(const QString& type, const std::optional<QString>& value, QString* error) {
  const QString path = userListPath();
  // The folder is made first; its result is not checked, so a failure surfaces as the write
  // failing.
  QDir().mkpath(f_.configHome);
  return updateIniText(
      path,
      [&](IniText& list) {
        // The desktop reads the list as UTF-8: a file that is not is somebody else's problem
        // to fix, never ours to convert.
        if (list.existed && list.encoding == IniEncoding::Windows1251) {
          if (error) *error = path + QStringLiteral(": файл не в кодировке UTF-8");
          return false;
        }
        // The line ending is sampled before the change, so a file that already uses CR LF keeps
        // it.
        const bool crlf = list.text.contains(QLatin1String("\r\n"));
        QString text =
            value ? iniSetValue(list.text, kDefaults, type, *value) : iniRemoveKey(list.text, kDefaults, type);
        // Returning true with the text unchanged stands for success with nothing new to store.
        if (text == list.text) return true;
        // Our INI code ends the lines it adds with CR LF; the desktop's readers expect LF.
        if (!crlf) text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        list.text = text;
        return true;
      },
      error);
}

bool XdgFileTypeRegistry::installEntry(const QString& id, const QString& command, QString* error) {
  const QString path = entryPath(id);
  const QByteArray text = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Tavrinox\n"
                              "Comment=Редактор - просмотрщик текстовых и WEB файлов.\n"
                              "Exec=%1\n"
                              "Icon=accessories-text-editor\n"
                              "Terminal=false\n"
                              "NoDisplay=true\n")
                              .arg(command)
                              .toUtf8();
  // An entry with identical bytes is left untouched; otherwise the folder is made and the file is
  // replaced atomically. The command is put into Exec as given.
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == text) return true;
  QDir().mkpath(QFileInfo(path).absolutePath());
  return writeFileAtomically(path, text, error);
}

// A failed removal is ignored.
void XdgFileTypeRegistry::removeEntry(const QString& id) { QFile::remove(entryPath(id)); }

// ---- the fake ----

QStringList FakeFileTypeRegistry::extensions() {
  // The known extensions are the keys of types, sorted.
  QStringList out = types.keys();
  std::sort(out.begin(), out.end());
  return out;
}

// Follows the real order in small: the stored choice's ids, counting only those present in
// handlers, then systemDefaults, which gives "" for a type it lacks.
QString FakeFileTypeRegistry::handlerOf(const QString& type) {
  if (const auto c = choices.constFind(type); c != choices.constEnd())
    for (const QString& id : choiceIds(*c))
      if (handlers.contains(id)) return id;
  return systemDefaults.value(type);
}

std::optional<QString> FakeFileTypeRegistry::userChoice(const QString& type) {
  // A stored key is a choice even when its value is empty.
  if (const auto c = choices.constFind(type); c != choices.constEnd()) return *c;
  return std::nullopt;
}

// A non-empty failWrites fails every write with that text before anything changes.
bool FakeFileTypeRegistry::setUserChoice(const QString& type, const std::optional<QString>& value, QString* error) {
  if (!failWrites.isEmpty()) {
    if (error) *error = failWrites;
    return false;
  }
  if (value)
    choices.insert(type, *value);
  else
    choices.remove(type);
  return true;
}

bool FakeFileTypeRegistry::installEntry(const QString& id, const QString& command, QString* error) {
  if (!failWrites.isEmpty()) {
    if (error) *error = failWrites;
    return false;
  }
  // Inserting replaces an earlier entry with the same id; the name is always "Tavrinox".
  handlers.insert(id, TypeHandler{id, QStringLiteral("Tavrinox"), command});
  return true;
}

}  // namespace tvx::platform
