/*
 * Starts programs detached through QProcess for the system starter, while the recording starter
 * only stores requests or fails with a set reason; both keep the same start contract.
 */
#include "platform/ProgramStarter.h"

#include <QCoreApplication>
#include <QProcess>

namespace tvx::platform {

namespace {

class SystemStarter final : public ProgramStarter {
 public:
  bool start(const StartRequest& request, QString* error) override {
    QProcess process;
    process.setProgram(request.program);
    process.setArguments(request.arguments);
    if (!request.folder.isEmpty()) process.setWorkingDirectory(request.folder);
    if (process.startDetached()) return true;
    // The error pointer may be null; the reason is then dropped, but false is still returned.
    if (error) *error = process.errorString();
    return false;
  }
};

}  // namespace

ProgramStarter& SystemProgramStarter() {
  static SystemStarter starter;
  return starter;
}

// The failure check comes first, so a failing start records nothing in started.
bool RecordingProgramStarter::start(const StartRequest& request, QString* error) {
  if (!failWith.isEmpty()) {
    if (error) *error = failWith;
    return false;
  }
  started.push_back(request);
  return true;
}

QString OwnExecutable() { return QCoreApplication::applicationFilePath(); }

}  // namespace tvx::platform
