#pragma once
// "Перекодировка [Shift+F6]": text read with the wrong code page recoded between two code
// pages of the language group, on the selection or the whole text; the last pair used is
// the default that Ctrl+F6 repeats.
#include <QList>
#include <vector>

#include "encodings/Recode.h"
#include "host/FeatureModule.h"

class QAction;

namespace tvx::encodings {

class RecodeCommands : public host::FeatureModule {
 public:
  explicit RecodeCommands(host::WindowContext& context);

  // The menu's items for the current language group.
  void RebuildRecodeMenu();
  // Recodes the selection (or, once asked, the whole text) with pair item.
  void RecodeSelection(int item);
  // The default pair, read from the settings the first time; -1 when there is none.
  int DefaultPair();
  void SetDefaultPair(int item);
  const std::vector<RecodePair>& pairs() const { return pairs_; }

  // host::FeatureModule: another settings file may name another default.
  void ReadSettings() override { defaultKnown_ = false; }

 private:
  QAction* itemAction(int item) const;

  std::vector<RecodePair> pairs_;
  QList<QAction*> items_;  // beyond item 0, made at run time
  int defaultPair_ = 0;
  int storedPair_ = -1;  // "RecodeInd" as the settings file holds it
  bool defaultKnown_ = false;
};

}  // namespace tvx::encodings
