/*
 * Connects the Tool and Help menu items to the settings window, the About box, the help page and
 * the read-me file. OpenSettings loads fresh values, builds dialog hooks that share one XDG
 * file-type registry and the main settings path, and runs the dialog modally. Applied values flow
 * back through ApplyValues into the setup, the document, the link detection and the encoding
 * groups. requestedPage_ is shared by the settings window and the About box: it is positive for a
 * remembered tab and negated once the About box has been shown.
 */
#include "preferences/PreferencesCommands.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <cstdlib>
#include <memory>

#include "associations/Associations.h"
#include "associations/FileManagerSetup.h"
#include "document/HSRichEdit.h"
#include "encodings/GroupChange.h"
#include "messages/Catalogs.h"
#include "platform/FileTypeRegistry.h"
#include "platform/ProgramStarter.h"
#include "preferences/AboutBox.h"
#include "preferences/SettingsDialog.h"

namespace tvx::preferences {

using messages::CatalogEntry;
using platform::MsgIcon;

PreferencesCommands::PreferencesCommands(host::WindowContext& context) : FeatureModule(context) {
  // A page of 0 reopens the tab that was used last.
  OnMenu(QStringLiteral("mnu_Tool"), [this] { OpenSettings(0); });
  OnMenu(QStringLiteral("mnu_Help(3)"), [this] { ShowAbout(); });
  OnMenu(QStringLiteral("mnu_Help(0)"), [this] { OpenHelp(); });
  OnMenu(QStringLiteral("mnu_Help(1)"), [this] { OpenReadme(); });
  // "Настройка списка" under the language groups: the languages are on the second tab.
  OnMenu(QStringLiteral("mnu_CodeLngSL(1)"), [this] { OpenSettings(2); });
}

// An explicit page wins. Otherwise 0 becomes 1 and a negative value (left by ShowAbout) becomes
// its magnitude, so -3 reopens tab 3.
void PreferencesCommands::OpenSettings(int page) {
  if (page > 0)
    requestedPage_ = page;
  else
    requestedPage_ = requestedPage_ == 0 ? 1 : std::abs(requestedPage_);

  const SettingsValues values = LoadSettingsValues(setup(), encodings::LanguageListItems(process().encoding));
  QString fileCaption;
  // The menu caption escapes & as &&, which is collapsed back for a plain label; for example,
  // "A&&B" becomes "A&B".
  if (QMenu* groups = ctx_.menu(QStringLiteral("mnu_CurIni")))
    fileCaption = groups->menuAction()->text().replace(QLatin1String("&&"), QLatin1String("&"));

  SettingsDialogHooks hooks;
  hooks.apply = [this](const SettingsValues& v) { ApplyValues(v); };
  // A new AssociationPlace is built on each call from the shared registry, the backup path and the
  // program's own executable.
  const auto place = [](platform::FileTypeRegistry& registry, const QString& backup) {
    return associations::AssociationPlace{registry, backup, platform::OwnExecutable()};
  };
  // The registry is held by a shared_ptr because three hook copies capture it; it lives as long as
  // the longest-lived of them.
  auto registry = std::make_shared<platform::XdgFileTypeRegistry>(platform::XdgFolders::FromEnvironment());
  const QString backup = process().settings.mainPath();
  hooks.listExtensions = [registry, backup, place](bool showAll) {
    return associations::ListExtensions(place(*registry, backup), showAll);
  };
  hooks.associationText = [registry, backup, place](const QString& ext, bool checked) {
    return associations::AssociationText(place(*registry, backup), ext, checked);
  };
  // The snapshot is passed by reference so ApplyAssociations can record what actually holds after
  // applying; the dialog then shows those states.
  hooks.applyAssociations = [this, registry, backup, place](const QStringList& items, const std::vector<bool>& checked,
                                                             std::vector<bool>& snapshot) {
    QStringList failures;
    associations::ApplyAssociations(place(*registry, backup), items, checked, snapshot, &failures);
    ShowFailures(failures);
  };
  hooks.fileManager = [this](int which, const QString& caption) { FileManagerButton(which, caption); };
  // Each tab change is stored, so a later OpenSettings(0) reopens the tab the user left.
  hooks.tabShown = [this](int tab) { requestedPage_ = tab; };

  SettingsDialog dialog(ctx_.window(), values, std::move(hooks), requestedPage_, doc().extension, fileCaption);
  ctx_.messages().dialogs->modalWindow(dialog);
  // After the modal dialog closes, the keyboard focus goes back to the main window's current
  // control.
  ctx_.SetFocusCurAll();
}

void PreferencesCommands::ApplyValues(const SettingsValues& values) {
  ApplyContext context;
  // The wrap state comes from the menu item's check; if the item cannot be found, the context
  // keeps its default.
  if (QAction* wrap = ctx_.menuItem(QStringLiteral("mnu_WrapText"))) context.documentWrapped = wrap->isChecked();
  context.documentEncoding = doc().encoding;
  QStringList failures;
  const ApplyOutcome outcome = ApplySettingsValues(values, setup(), process().settings, context, &failures);
  // Automatic URL detection follows the setting only when the links setting changed; it is on when
  // notHLinks is false.
  if (outcome.linksChanged) TextCmd().SetAutoURLDetect(!setup().notHLinks);
  if (outcome.languagesChanged) {
    // The groups become the languages chosen; the encoding menus are made anew when shown.
    const int row = encodings::ApplyLanguageList(process().encoding, outcome.locales, process().settings);
    if (row >= 0)
      ctx_.encodings().SetTextCode(row);
    else
      doc().encoding = process().encoding.currentEncoding;
  }
  ShowFailures(failures);
}

void PreferencesCommands::FileManagerButton(int which, const QString& caption) {
  // An empty path means no file manager configuration was found; the user gets an information
  // message and nothing is run.
  const QString config =
      associations::FindFileManagerConfig(platform::XdgFolders::FromEnvironment().configHome, QDir::homePath());
  if (config.isEmpty()) {
    messages::ShowMessage(ctx_.messages(), CatalogEntry(20, 0), MsgIcon::Information);
    return;
  }
  QString error;
  const associations::FileManagerPlace place{config, process().settings.mainPath(), platform::OwnExecutable()};
  if (!associations::RunFileManagerCommand(place, associations::FileManagerCommand(which), &error)) {
    messages::ShowMessage(ctx_.messages(), error, MsgIcon::Error, platform::MsgButtons::Ok, caption);
    return;
  }
  // The file manager writes its settings back when it closes: it must be started anew.
  messages::ShowMessage(ctx_.messages(), QStringLiteral("Ok!\r\n\r\n") + CatalogEntry(20, 2), MsgIcon::Information,
                        platform::MsgButtons::Ok, caption);
}

void PreferencesCommands::ShowAbout() {
  // Negating the magnitude marks that the About box came last while keeping the tab: 3 becomes -3,
  // 0 stays 0, and -3 stays -3.
  requestedPage_ = -std::abs(requestedPage_);
  AboutBox box(ctx_.window(), process().colourDepth, [this](const QString& address) { OpenAddress(address); });
  ctx_.messages().dialogs->modalWindow(box);
  ctx_.SetFocusCurAll();
}

void PreferencesCommands::OpenHelp() { OpenAddress(QString::fromLatin1(kHelpPage)); }

void PreferencesCommands::OpenReadme() {
  QString error;
  // The read-me file is opened from the program folder; if it cannot be started, the returned
  // error text is shown.
  const QString readme = process().settings.paths.programFolder + QStringLiteral("/Readme.txt");
  if (!ctx_.programWindows().StartProgram({readme}, QString(), &error))
    messages::ShowMessage(ctx_.messages(), error, MsgIcon::Error);
}

void PreferencesCommands::OpenAddress(const QString& address) {
  // The desktop's handler opens addresses in the user's browser or mail program.
  const QString failure = ctx_.execution().Shell_Open(address);
  // Shell_Open returns an empty string on success and a message text on failure.
  if (!failure.isEmpty()) messages::ShowMessage(ctx_.messages(), failure, MsgIcon::Warning);
}

void PreferencesCommands::ShowFailures(const QStringList& failures) {
  // All failures from one apply are joined with blank lines into a single error message.
  if (!failures.isEmpty())
    messages::ShowMessage(ctx_.messages(), failures.join(QStringLiteral("\r\n\r\n")), MsgIcon::Error);
}

}  // namespace tvx::preferences
