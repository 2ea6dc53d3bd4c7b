/*
 * Fills the display part of SetupState through the [Setup] readers, so each value already carries
 * the table's default and range rules.
 */
#include "settings/SetupState.h"

namespace tvx::settings {

void ReadDisplaySetup(const SettingsFiles& files, SetupState& s) {
  s.ieList = ReadSetupString(files, QStringLiteral("IEList")).effective;
  s.isLoadEdit = ReadSetupFlag(files, QStringLiteral("IsLoadEdit"));
  s.isLoadWeb = ReadSetupFlag(files, QStringLiteral("IsLoadWeb"));
  s.wrapTextMode = ReadSetupNumber(files, QStringLiteral("WrapTextMode"));
  // wrapMode is read only when wrapTextMode is 0. Otherwise it keeps whatever the state held
  // before.
  if (s.wrapTextMode == 0) s.wrapMode = ReadSetupString(files, QStringLiteral("WrapMode")).effective;
  s.ieEdit = ReadSetupString(files, QStringLiteral("IEEdit")).effective;
  s.iePicters = ReadSetupString(files, QStringLiteral("IEPicters")).effective;
  s.ieToWidth = ReadSetupString(files, QStringLiteral("IEtoWidth")).effective;
  s.ieToHeight = ReadSetupString(files, QStringLiteral("IEtoHeight")).effective;
  s.showCodeCur = ReadSetupNumber(files, QStringLiteral("ShowCodeCur"));
  s.showPozText = ReadSetupNumber(files, QStringLiteral("ShowPozText"));
  s.notHLinks = ReadSetupFlag(files, QStringLiteral("NotHLinks"));
}

}  // namespace tvx::settings
