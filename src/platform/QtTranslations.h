#pragma once
// Qt's own texts (the buttons of message boxes, the labels of file dialogs ...) in
// Russian, like the rest of the program, whatever the system's language.
#include <QString>

namespace tvx::platform {

// Loads Qt's Russian catalogs from folder (empty: Qt's translations folder) and installs
// them in the application. Returns how many were installed: 0 when none was found, and
// the standard dialogs stay in English. Catalogs already installed are not added twice.
int InstallQtTranslations(const QString& folder = QString());

// Takes back what InstallQtTranslations installed.
void RemoveQtTranslations();

}  // namespace tvx::platform
