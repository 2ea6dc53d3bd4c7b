#pragma once
// Making the program the desktop's handler of chosen file types, and giving each type
// back to the handler it had before. Types are MIME types: extensions of one type are
// associated together. The user's previous choice of each type is kept, exactly as it
// stood in mimeapps.list, in the [Associations] section of the main settings file.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/FileTypeRegistry.h"

namespace tvx::associations {

// The program's desktop entry, and the backup that says "the user had no choice".
inline const QString kDesktopId = QStringLiteral("tavrinox.desktop");
inline const QString kNoPreviousChoice = QStringLiteral("New MyExt");
inline const QString kBackupSection = QStringLiteral("Associations");

struct AssociationPlace {
  platform::FileTypeRegistry& registry;
  QString backupFile;  // the main settings file
  QString executable;  // absolute path of the program
};

// The command the desktop runs: the quoted executable and the file.
QString OpenCommand(const QString& executable);
// A desktop id is ours when its name before the last "." is the program's name.
bool BelongsToProgram(const QString& id);

// What the association box shows for an extension: the handler's name and command; for a
// checked extension that is not ours yet, what associating would make of it; for an
// unchecked one that is ours, what removing would give back.
QString AssociationText(const AssociationPlace& place, const QString& extension, bool checked);

// The program opens the extension's type; with onlyShow nothing is written and the text the
// association would have is returned. False with *error when the type is unknown or the
// desktop's list cannot be written (then nothing changed).
bool Associate(const AssociationPlace& place, const QString& extension, bool onlyShow, QString* text,
               QString* error);
// The type goes back to its previous handler; nothing happens to a type that is not ours.
bool RemoveAssociation(const AssociationPlace& place, const QString& extension, QString* error);

struct ExtensionList {
  QStringList items;          // extensions without the dot
  std::vector<bool> checked;  // opened by the program
};
// Every known extension (showAll), or only those the program opens.
ExtensionList ListExtensions(const AssociationPlace& place, bool showAll);

// Associates the newly checked items and gives back the unchecked ones, then takes the
// snapshot again; when none is left the backups and the program's desktop entry go.
// Returns whether anything changed; each failure adds a message.
bool ApplyAssociations(const AssociationPlace& place, const QStringList& items, const std::vector<bool>& checked,
                       std::vector<bool>& snapshot, QStringList* failures);

}  // namespace tvx::associations
