#pragma once
// The program's windows: each document has a process and a window of its own.
#include <QStringList>

#include "host/FeatureModule.h"
#include "host/Services.h"

namespace tvx::windows {

class WindowCommands final : public host::FeatureModule, public host::ProgramWindowService {
 public:
  explicit WindowCommands(host::WindowContext& context);

  bool StartProgram(const QStringList& arguments, QString* error = nullptr) override;
  void OpenInNewWindow(const QString& path, bool edit) override;
};

}  // namespace tvx::windows
