#pragma once
// The values the settings dialog edits, read from the window's settings and written back
// key by key: only what differs from the setting in force is written.
#include <QString>
#include <QStringList>
#include <vector>

#include "encodings/GroupChange.h"
#include "settings/SetupState.h"

namespace tvx::preferences {

struct SettingsValues {
  // "Основные"
  bool isLoadWeb = false, isLoadEdit = false, isAlwaysSave = false, isSaveBak = false;
  bool wrap = false, notHLinks = false, loadTextAll = false;
  bool lastPosition = false, noLastSelection = false;  // "OpenLastPos" bits 1 and 2
  // "Кодировка"
  bool scanCode = false, scanDOSt = false;
  std::vector<encodings::LanguageListItem> languages;
  bool languagesChanged = false;
  // "Web-браузер"
  QString ieList, ieEdit, iePicters;
  // "Прочие": the history length as typed.
  QString maxLineAudit;
};

SettingsValues LoadSettingsValues(const settings::SetupState& setup,
                                  std::vector<encodings::LanguageListItem> languages);

// What the window knows at the moment of applying.
struct ApplyContext {
  bool documentWrapped = false;
  int documentEncoding = 0;
};

struct ApplyOutcome {
  bool linksChanged = false;
  bool languagesChanged = false;
  std::vector<int> locales;  // the ticked languages in list order, when they changed
};

// Takes every value that differs from setup into setup and writes its key; a key that
// cannot be written adds a message to failures. A history length that is not a number
// from 0 to 16000 is ignored.
ApplyOutcome ApplySettingsValues(const SettingsValues& values, settings::SetupState& setup,
                                 const settings::SettingsFiles& files, const ApplyContext& context,
                                 QStringList* failures);

}  // namespace tvx::preferences
