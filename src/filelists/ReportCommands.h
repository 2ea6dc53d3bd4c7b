#pragma once
// Reports of the file list: the list as plain text in a new document, normally in a
// window of its own so that the document being edited stays as it is.
#include "host/FeatureModule.h"

namespace tvx::filelists {

class ReportCommands final : public host::FeatureModule {
 public:
  explicit ReportCommands(host::WindowContext& context);

  void MakeReportCommand();
  // Writes the report into the current document, replacing its text.
  void BuildReport();
  void WindowReady() override;

 private:
  bool reportDone_ = false;
};

}  // namespace tvx::filelists
