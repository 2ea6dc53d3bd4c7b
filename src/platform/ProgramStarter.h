#pragma once
// Starting other programs, this one included, as detached processes. The window keeps
// one starter; tests give it a recording one so that no real process is started.
#include <QString>
#include <QStringList>
#include <vector>

namespace tvx::platform {

struct StartRequest {
  QString program;
  QStringList arguments;  // each one argument as it stands: no shell sees them
  QString folder;         // working folder; empty: this process's current folder
};

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // False when the program could not be started; error then holds the system's reason.
  virtual bool start(const StartRequest& request, QString* error) = 0;
};

// QProcess::startDetached.
ProgramStarter& SystemProgramStarter();

// Records what it was asked to start; fails when told to.
class RecordingProgramStarter final : public ProgramStarter {
 public:
  bool start(const StartRequest& request, QString* error) override;
  std::vector<StartRequest> started;
  QString failWith;  // non-empty: every start fails with this reason
};

// The path of this program's own executable.
QString OwnExecutable();

}  // namespace tvx::platform
