#pragma once
// "Открыть в ...": the document handed to the desktop's program for its type or to the
// programs the "Execute" section names for it; and the selected text run as a command
// line or opened as a file in a new window.
#include <QString>
#include <vector>

#include "host/FeatureModule.h"
#include "integration/ShellOpen.h"

namespace tvx::integration {

// One item of the "Execute" section's menu for a type.
struct ExecuteItem {
  QString caption;
  QString command;
  QString folder;
};

// The items of the first group whose ".Mask" holds extension; none when no group does.
std::vector<ExecuteItem> ExecuteItemsFor(const QString& extension, const QString& settingsFile);

class OpenInCommands : public host::FeatureModule, public host::ExecutionService {
 public:
  explicit OpenInCommands(host::WindowContext& context);

  void ExecSel(int mode, const QString& aliasSuffix = QString()) override;
  QString Shell_Open(const QString& file, const QStringList& arguments = {}, const QString& folder = QString()) override;

  // Rebuilds the items of the menu after the default one.
  void RebuildMenu();
  // Item 0 is the desktop's program.
  void RunItem(int index);
  // F8: the menu at the pointer, or the default when the menu has nothing else.
  bool OpenInMenu();

 private:
  // The file to hand over: the preview copy while the text is new or changed; empty when
  // it could not be written.
  QString FileForPrograms();
  QString MenuCaption(int mode) const;
  // Where programs start and files go to the desktop: the window's, or a test's.
  Starters StartersOf();
  void Warn(const QString& text, const QString& title);

  std::vector<ExecuteItem> items_;
};

}  // namespace tvx::integration
