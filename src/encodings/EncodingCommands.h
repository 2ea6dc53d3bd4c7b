#pragma once
// The encoding feature of the main window: the "Кодировка" menu with its language-group
// submenu, automatic detection on demand, and the encoding field of the status strip.
#include <QList>
#include <QStringList>

#include "host/FeatureModule.h"

class QAction;

namespace tvx::encodings {

class EncodingCommands : public host::FeatureModule, public host::EncodingService {
 public:
  explicit EncodingCommands(host::WindowContext& context);

  // The encoding menu's items, made anew when the table changed.
  void RebuildEncodingMenu();
  // An encoding chosen from the menu.
  void ChooseEncodingRow(int row);
  // A language group chosen from the group submenu (-1: all code pages).
  void ChooseLanguageGroup(int group);
  // "Авто-определить кодировку": the document is read again with detection.
  void AutoDetectCommand();

  // host::EncodingService
  void LoadEncodingSettings() override;
  void SetTextCode(int row) override;
  QStringList EncodingBoxEntries(bool withAutomatic) override;

 private:
  QList<QAction*> encodingItems_;  // made at run time, beside the menus' element 0
  QList<QAction*> groupItems_;
};

}  // namespace tvx::encodings
