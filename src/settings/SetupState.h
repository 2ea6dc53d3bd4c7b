#pragma once
// Settings a window reads once when it starts and then keeps, so commands need not go
// back to the file.
#include <QString>

#include "settings/Settings.h"

namespace tvx::settings {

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

// The settings that decide how a document is shown (web types, wrapping, the position
// fields, links).
void ReadDisplaySetup(const SettingsFiles& files, SetupState& s);

}  // namespace tvx::settings
