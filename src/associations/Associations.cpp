/*
 * Associates file types with the program through the file-type registry, and keeps each type's
 * earlier user choice in a backup section of the settings file so that a removal can put it back.
 * Associate writes that backup only when none exists, and always before it changes the choice.
 * RemoveAssociation restores the choice from the backup and then deletes it. ApplyAssociations
 * compares the checked list with the snapshot, calls one or the other for each item, and cleans up
 * once nothing is ours. AssociationText previews either direction without writing, and a backup
 * that cannot be read stops a change before anything is written.
 */
#include "associations/Associations.h"

#include <QHash>
#include <functional>
#include <optional>

#include "platform/IniFile.h"

namespace tvx::associations {
namespace {

// Gives the handler's display name, or its id when it has none, followed by its command in
// parentheses when the registry knows one. An empty id gives empty text, so callers can pass a
// missing choice straight through.
QString handlerText(const AssociationPlace& place, const QString& id) {
  if (id.isEmpty()) return {};
  const platform::TypeHandler h = place.registry.handler(id);
  const QString name = h.name.isEmpty() ? id : h.name;
  return h.command.isEmpty() ? name : name + QStringLiteral(" (") + h.command + u')';
}

// The first id of a choice as mimeapps.list writes it ("a.desktop;b.desktop;").
QString firstId(const QString& choice) {
  // Empty pieces and pieces of only spaces are skipped: " a.desktop;b.desktop;" gives "a.desktop",
  // and ";;" gives empty text.
  for (const QString& id : choice.split(u';', Qt::SkipEmptyParts))
    if (!id.trimmed().isEmpty()) return id.trimmed();
  return {};
}

// Whether a choice of the type is kept; a backup file that is there but could not be read
// gives nullopt, with the reason in *error: nothing may be decided from it.
std::optional<bool> readBackup(const AssociationPlace& place, const QString& type, QString* value,
                               QString* error = nullptr) {
  QString why;
  const platform::IniText file = platform::loadIniText(place.backupFile, &why);
  if (!why.isEmpty()) {
    // On this path *value is left as the caller set it, so AssociationText sees an empty previous
    // choice.
    if (error) *error = why;
    return std::nullopt;
  }
  bool found = false;
  *value = platform::iniGetWholeValue(file.text, kBackupSection, type, &found);
  // A readable file without the key gives false: no backup has been taken for this type yet.
  return found;
}

// Changes the backup section as the file holds it now.
bool changeBackups(const AssociationPlace& place, const std::function<QString(const QString&)>& change,
                   QString* error) {
  // The callback always succeeds, so only updateIniText's own failure reaches the caller.
  return platform::updateIniText(
      place.backupFile,
      [&](platform::IniText& file) {
        file.text = change(file.text);
        return true;
      },
      error);
}

bool writeBackup(const AssociationPlace& place, const QString& type, const QString& value, QString* error) {
  return changeBackups(
      place, [&](const QString& text) { return platform::iniSetValue(text, kBackupSection, type, value); }, error);
}

bool removeBackup(const AssociationPlace& place, const QString& type, QString* error) {
  return changeBackups(
      place, [&](const QString& text) { return platform::iniRemoveKey(text, kBackupSection, type); }, error);
}

QString unknownType(const QString& extension) {
  return QStringLiteral("Тип файлов \"%1\" не известен рабочему столу: назначить ему программу нельзя.")
      .arg(extension);
}

}  // namespace

QString OpenCommand(const QString& executable) { return u'"' + executable + QStringLiteral("\" %f"); }

bool BelongsToProgram(const QString& id) {
  // Example: "tavrinox.desktop" has its last dot at 8, and "tavrinox" matches whatever its case.
  // An id with no dot, or with the dot at 0, is never ours.
  const qsizetype dot = id.lastIndexOf(u'.');
  return dot > 0 && id.first(dot).compare(QLatin1String("Tavrinox"), Qt::CaseInsensitive) == 0;
}

QString AssociationText(const AssociationPlace& place, const QString& extension, bool checked) {
  const QString type = place.registry.typeOf(extension);
  if (type.isEmpty()) return {};
  const QString id = place.registry.handlerOf(type);
  // The type is ours now. Checked shows the current handler; unchecked shows what a removal would
  // restore, or nothing when the backup says there was no choice.
  if (BelongsToProgram(id)) {
    if (checked) return handlerText(place, id);
    QString previous;
    readBackup(place, type, &previous);  // shown only: an unreadable backup shows nothing
    return previous.compare(kNoPreviousChoice, Qt::CaseInsensitive) == 0 ? QString()
                                                                          : handlerText(place, firstId(previous));
  }
  // The type is not ours. Unchecked shows the current handler; checked previews Associate's text
  // without writing.
  if (!checked) return handlerText(place, id);
  QString text;
  Associate(place, extension, true, &text, nullptr);
  return text;
}

bool Associate(const AssociationPlace& place, const QString& extension, bool onlyShow, QString* text,
               QString* error) {
  const QString type = place.registry.typeOf(extension);
  QString description = type.isEmpty() ? QString() : place.registry.description(type);
  if (description.isEmpty()) description = QStringLiteral("Tavrinox Document");
  const QString command = OpenCommand(place.executable);
  if (text) *text = description + QStringLiteral(" (") + command + u')';
  // onlyShow returns before the type check, so an unknown type still gets a preview text.
  if (onlyShow) return true;
  if (type.isEmpty()) {
    if (error) *error = unknownType(extension);
    return false;
  }
  const bool ours = BelongsToProgram(place.registry.handlerOf(type));
  const std::optional<QString> previous = place.registry.userChoice(type);
  // The previous choice is safe in the backup before the list changes; a backup that
  // cannot be read stops it before anything changed.
  QString kept;
  // A type already ours needs no backup read. Its backup, if any, was written when it first became
  // ours, and it must not be overwritten with our own id.
  const std::optional<bool> backedUp = ours ? std::optional<bool>(true) : readBackup(place, type, &kept, error);
  if (!backedUp) return false;
  if (!place.registry.installEntry(kDesktopId, command, error)) return false;
  // Only a type with no backup yet gets one, so repeated associations keep the earliest user
  // choice. kNoPreviousChoice records a user who had no choice of their own.
  const bool backupWritten = !*backedUp;
  if (backupWritten && !writeBackup(place, type, previous.value_or(kNoPreviousChoice), error)) return false;
  if (!place.registry.setUserChoice(type, kDesktopId, error)) {
    // Only a backup written here is undone; one that was already there stays. A failed removal is
    // ignored, and the setUserChoice error is the one reported.
    if (backupWritten) removeBackup(place, type, nullptr);
    return false;
  }
  return true;
}

bool RemoveAssociation(const AssociationPlace& place, const QString& extension, QString* error) {
  const QString type = place.registry.typeOf(extension);
  // An unknown type, or one that another program handles, needs nothing and counts as success.
  if (type.isEmpty() || !BelongsToProgram(place.registry.handlerOf(type))) return true;
  QString previous;
  std::optional<QString> restored;  // none: the user had no choice of their own
  const std::optional<bool> backedUp = readBackup(place, type, &previous, error);
  if (!backedUp) return false;
  if (*backedUp) {
    // The marker means there was no earlier choice, so restored stays empty and the choice is
    // cleared.
    if (previous.compare(kNoPreviousChoice, Qt::CaseInsensitive) != 0) restored = previous;
  } else {
    // No backup: only a choice of ours can be taken back.
    const std::optional<QString> now = place.registry.userChoice(type);
    // A choice that names another handler is left alone, and success is returned.
    if (!now || !BelongsToProgram(firstId(*now))) return true;
  }
  if (!place.registry.setUserChoice(type, restored, error)) return false;
  // The backup is deleted only after the choice was restored; if restoring fails, the backup is
  // kept for the next try.
  return removeBackup(place, type, error);
}

ExtensionList ListExtensions(const AssociationPlace& place, bool showAll) {
  ExtensionList list;
  // One lookup per type: extensions of the same type share the answer, and an empty type is never
  // ours.
  QHash<QString, bool> oursByType;
  for (const QString& ext : place.registry.extensions()) {
    const QString type = place.registry.typeOf(ext);
    auto it = oursByType.constFind(type);
    if (it == oursByType.constEnd())
      it = oursByType.insert(type, !type.isEmpty() && BelongsToProgram(place.registry.handlerOf(type)));
    if (!showAll && !*it) continue;
    list.items << ext;
    list.checked.push_back(*it);
  }
  return list;
}

bool ApplyAssociations(const AssociationPlace& place, const QStringList& items, const std::vector<bool>& checked,
                       std::vector<bool>& snapshot, QStringList* failures) {
  bool changed = false, anyChecked = false, failed = false;
  std::vector<bool> taken = checked;  // a failed change is tried again at the next apply
  // Items beyond checked are ignored. A snapshot shorter than checked counts its missing entries
  // as unchecked.
  for (qsizetype i = 0; i < items.size() && size_t(i) < checked.size(); ++i) {
    anyChecked = anyChecked || checked[i];
    const bool before = size_t(i) < snapshot.size() && snapshot[i];
    if (checked[i] == before) continue;
    changed = true;
    QString error;
    const bool ok = checked[i] ? Associate(place, items[i], false, nullptr, &error)
                               : RemoveAssociation(place, items[i], &error);
    if (!ok) {
      failed = true;
      // Example: with snapshot {true,false} and checked {false,true}, if associating item 1 fails
      // the new snapshot is {false,false}.
      taken[i] = before;
      if (failures) failures->append(error);
    }
  }
  snapshot = std::move(taken);
  // anyChecked covers only the items looked at. Any failure skips the cleanup, so a backup that a
  // retried removal still needs is not erased.
  if (changed && !anyChecked && !failed) {
    // Nothing is ours any more: no backup is left to keep, and no type names our entry.
    changeBackups(
        place,
        [](QString text) {
          for (const QString& key : platform::iniKeys(text, kBackupSection))
            text = platform::iniRemoveKey(text, kBackupSection, key);
          return text;
        },
        nullptr);
    // Errors of both cleanup steps are ignored; the return value reports only whether some item
    // differed from the snapshot.
    place.registry.removeEntry(kDesktopId);
  }
  return changed;
}

}  // namespace tvx::associations
