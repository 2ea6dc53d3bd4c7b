/*
 * Installs Qt's Russian catalogs once per process and keeps the installed translators in a
 * function-local list, so a second install returns the same count and removal deletes exactly
 * those translators.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <vector>

namespace tvx::platform {
namespace {

// Every standard dialog (message, input, file, colour, font, print) lives in qtbase.
constexpr const char* kCatalogs[] = {"qtbase_ru"};

std::vector<QTranslator*>& installed() {
  static std::vector<QTranslator*> list;
  return list;
}

}  // namespace

int InstallQtTranslations(const QString& folder) {
  // A repeated call installs nothing new and reports the count already held.
  if (!installed().empty()) return int(installed().size());
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object there is nothing to own or install the translators.
  if (!app) return 0;
  const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  for (const char* name : kCatalogs) {
    auto* translator = new QTranslator(app);
    if (translator->load(QLatin1String(name), dir) && QCoreApplication::installTranslator(translator)) {
      installed().push_back(translator);
    } else {
      // A catalog that fails to load or install is deleted at once, so the list holds only
      // installed translators.
      delete translator;
    }
  }
  return int(installed().size());
}

void RemoveQtTranslations() {
  for (QTranslator* translator : installed()) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  installed().clear();
}

}  // namespace tvx::platform
