#pragma once
// One feature of the main window: the commands of its menu items, the state they keep,
// and the settings they own. The window makes one of each and calls the hooks below;
// everything else a module needs comes from its WindowContext.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "host/WindowContext.h"

namespace tvx::host {

class FeatureModule : public QObject {
 public:
  explicit FeatureModule(WindowContext& context) : ctx_(context) {}

  // Settings read at start-up, once the document is open, and after a switch of the
  // settings file.
  virtual void ReadSettings() {}
  // Settings written by the close sequence (and before a switch of the settings file);
  // a key that cannot be written adds its message to failures.
  virtual void WriteSettings(QStringList* failures) { (void)failures; }
  // The end of every start-up: the layout and the document are in place.
  virtual void WindowReady() {}
  // The document went to edit mode (true) or view mode.
  virtual void EditModeChanged(bool edit) { (void)edit; }
  // The window closes for good (its close sequence is over).
  virtual void WindowClosing() {}

 protected:
  // The menu item carries out command; false when the menu has no item of that name.
  bool OnMenu(const QString& item, std::function<void()> command);
  // Writes a [Setup] key; a failure adds "cannot write file ..." with the reason.
  void WriteSetting(const QString& key, const QString& value, QStringList* failures);
  // The same for a setting a command changes: a failure is shown at once. True when written.
  bool WriteSettingNow(const QString& key, const QString& value);

  // Shortcuts to what nearly every command uses.
  ProcessState& process() { return ctx_.process(); }
  settings::SetupState& setup() { return ctx_.setup(); }
  document::DocumentState& doc() { return ctx_.doc(); }
  const document::DocumentState& doc() const { return ctx_.doc(); }
  document::HSRichEdit& TextCmd() { return ctx_.TextCmd(); }
  const document::HSRichEdit& TextCmd() const { return ctx_.TextCmd(); }

  WindowContext& ctx_;
};

}  // namespace tvx::host
