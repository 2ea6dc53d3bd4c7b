/*
 * Helpers that modules share: menu-safe captions, and a macro context built from the window's
 * state and services.
 */
#include "host/WindowContext.h"

namespace tvx::host {

// Example: "A&B" becomes "A&&B", which Qt shows as "A&B".
QString MenuText(const QString& caption) {
  QString text = caption;
  text.replace(QLatin1Char('&'), QLatin1String("&&"));
  return text;
}

search::MacroContext WindowMacroContext(WindowContext& ctx) {
  search::MacroContext macros;
  macros.paths = ctx.process().settings.paths;
  macros.encoding = &ctx.process().encoding;
  // The lambdas capture `ctx` by reference, so the returned context must not outlive the window
  // context.
  macros.aliasText = [&ctx](const QString& alias) { return ctx.substitutions().Get_IdStrList(alias); };
  macros.reportError = [&ctx](const QString& message) {
    messages::ShowMessage(ctx.messages(), message, platform::MsgIcon::Error);
  };
  return macros;
}

}  // namespace tvx::host
