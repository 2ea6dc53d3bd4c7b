#pragma once
// The [Setup] values a main window reads at start-up and keeps for its run.
#include <QString>

#include "shell/Settings.h"

namespace tvx::shell {

struct SetupState {
  // How files are shown.
  QString ieList, ieEdit, iePicters, ieToWidth, ieToHeight, wrapMode;
  bool isLoadEdit = false, isLoadWeb = false, notHLinks = false;
  int wrapTextMode = 0, showCodeCur = 0, showPozText = 0;
  // Loading and the file lists.
  bool loadTextAll = false, scanCode = false, scanDOSt = false, isQuickFiles = false;
  int maxLineAudit = 32, listCase = 0, listSort = 0;
  // Closing and saving.
  bool isAlwaysSave = false, isSaveBak = false, isWinStClose = false;
  // Session keys: the value read, and the value now; written at close when they differ.
  int openLastPosRead = 0, openLastPos = 0;
  bool lastKeysRead = false;  // "LastExt"/"LastDir" were read (no document named, no report)
  QString lastExtRead, lastDirRead;
};

// "IEList", "IsLoadEdit", "IsLoadWeb", "WrapTextMode" ("WrapMode" when it is 0), "IEEdit",
// "IEPicters", "IEtoWidth", "IEtoHeight", "ShowCodeCur", "ShowPozText", "NotHLinks".
void ReadDisplaySetup(const SettingsFiles& files, SetupState& s);

}  // namespace tvx::shell
