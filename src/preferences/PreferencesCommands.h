#pragma once
// The settings window and the "Справка" menu: "Настройки программы" (Ctrl+F1), the About
// box (Shift+F1), the help page (F1) and the read-me file in a window of its own. The
// settings window also makes the program the handler of file types and the outside file
// manager's viewer and editor.
#include <QString>

#include "host/FeatureModule.h"
#include "preferences/SettingsModel.h"

namespace tvx::preferences {

class SettingsDialog;

class PreferencesCommands : public host::FeatureModule {
 public:
  explicit PreferencesCommands(host::WindowContext& context);

  // The settings window on tab page (1 to 5), or on the tab used last (0).
  void OpenSettings(int page);
  void ShowAbout();
  void OpenHelp();
  void OpenReadme();

  // Positive: the tab the settings window opens on; zero or negative: the About box was
  // asked for last (its magnitude is still the tab to come back to).
  int requestedPage() const { return requestedPage_; }

 private:
  void ApplyValues(const SettingsValues& values);
  void ApplyAssociations(const QStringList& items, const std::vector<bool>& checked, std::vector<bool>& snapshot);
  void FileManagerButton(int which, const QString& caption);
  void OpenAddress(const QString& address);
  void ShowFailures(const QStringList& failures);

  int requestedPage_ = 0;
};

}  // namespace tvx::preferences
