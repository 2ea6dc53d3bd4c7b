/*
 * Connects menu items to module commands and writes [Setup] settings, either collecting the
 * failure messages for the caller or showing them at once.
 */
#include "host/FeatureModule.h"

#include <QAction>

#include "messages/Catalogs.h"
#include "messages/MessageBox.h"
#include "settings/Settings.h"

namespace tvx::host {

bool FeatureModule::OnMenu(const QString& item, std::function<void()> command) {
  QAction* action = ctx_.menuItem(item);
  if (!action) return false;
  // With this as the context object, the connection ends when the module is destroyed; the command
  // is moved into the lambda, so each connection holds its own.
  connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
    // The window answers while a file streams in, but no command runs on half a text.
    if (!ctx_.process().loading) command();
  });
  return true;
}

void FeatureModule::WriteSetting(const QString& key, const QString& value, QStringList* failures) {
  QString error;
  if (!settings::WriteSetupValue(ctx_.process().settings, key, value, &error))
    failures->append(messages::CatalogText(14, 10, {settings::SetupFileFor(ctx_.process().settings, key)}) +
                     QStringLiteral("\r\n") + error);
}

bool FeatureModule::WriteSettingNow(const QString& key, const QString& value) {
  QStringList failures;
  WriteSetting(key, value, &failures);
  for (const QString& f : failures) messages::ShowMessage(ctx_.messages(), f, platform::MsgIcon::Error);
  // True only when WriteSetting added no message.
  return failures.isEmpty();
}

}  // namespace tvx::host
