#pragma once
// Values that belong to the whole process: one main window per process, so most of
// them are fixed when it loads.
#include "encodings/EncodingTable.h"
#include "platform/CommandLine.h"
#include "platform/LocaleInfo.h"
#include "platform/MountTable.h"
#include "platform/ProcessPrinter.h"
#include "platform/ProgramStarter.h"
#include "platform/UrlOpener.h"
#include "platform/Spelling.h"
#include "settings/Settings.h"

namespace tvx::host {

// Windows version class of the original platform; the values above 3 select the
// themed look and the system code-page names in menus, which is what we always show.
constexpr int kVersionCode = 4;

struct ProcessState {
  tvx::settings::SettingsFiles settings;
  encodings::EncodingState encoding;
  platform::CommandLine commandLine;
  platform::ThreadLocale threadLocale;
  int colourDepth = 24;
  double screenScale = 1.0;   // 1 at 15 twips per pixel
  int defaultWidth = 600;     // pixels, scaled
  int defaultHeight = 400;
  int bottomMargin = 25;
  bool startupDone = false;
  bool restarting = false;
  bool documentReady = true;
  bool busyWithSearch = false;
  // A file is being read into the editor: it shows what is read, and commands wait.
  bool loading = false;
  // Where other processes are started; tests record the starts instead.
  platform::ProgramStarter* programStarter = &platform::SystemProgramStarter();
  // Where files and addresses go to the desktop's own programs; tests record them.
  platform::UrlOpener* urlOpener = &platform::SystemUrlOpener();
  // Where the spelling dictionaries come from; tests give word lists of their own.
  platform::SpellingProvider* spelling = &platform::HunspellSpelling();
  // Tells which paths lie on network file systems; tests give a table of their own.
  const platform::MountTable* mounts = &platform::SystemMountTable();
  // The folder where the program's windows find one another; empty: this window works
  // alone (tests that do not ask for it must not meet the user's windows).
  QString windowFolder;
  // Printing: the one printer every dialog starts from.
  platform::ProcessPrinter printer;
};

// ScreenScale and the three scaled pixel constants from the screen's logical dpi.
void ApplyScreenMetrics(ProcessState& process, double logicalDpiX);

}  // namespace tvx::host
