#pragma once
// A main window started as main() does, offscreen, with scripted dialogs, in a private
// settings folder and current folder.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "platform/ProgramStarter.h"
#include "platform/ScriptedDialogs.h"
#include "platform/UrlOpener.h"
#include "document/DocumentCommands.h"
#include "document/TextFileCommands.h"
#include "host/StatusStrip.h"
#include "search/SearchBar.h"
#include "search/SearchCommands.h"
#include "shell/MainWindow.h"
#include "shell/Toolbars.h"

namespace testsupport {

class WindowTest : public TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    oldCwd_ = QDir::currentPath();
    QDir().mkpath(path("work"));
    QDir::setCurrent(path("work"));
  }
  void TearDown() override {
    QDir::setCurrent(oldCwd_);
    TempHomeTest::TearDown();
  }

  // Starts a window as main() does and waits for the start-up to finish.
  std::unique_ptr<tvx::shell::MainWindow> start(const QStringList& args) { return start(args, dialogs_); }
  std::unique_ptr<tvx::shell::MainWindow> start(const QStringList& args, tvx::platform::Dialogs& dialogs) {
    // A window started before may still be open and reading its state.
    if (process_) earlierProcesses_.push_back(std::move(process_));
    process_ = std::make_unique<tvx::host::ProcessState>();
    process_->settings.paths = tvx::platform::DetectAppPaths(path("bin/tavrinox"));
    process_->commandLine = tvx::platform::ParseCommandLine(args);
    process_->programStarter = &programs_;
    process_->urlOpener = &desktop_;
    process_->windowFolder = windowFolder_;
    auto w = std::make_unique<tvx::shell::MainWindow>(*process_, dialogs);
    w->show();
    QElapsedTimer t;
    t.start();
    while (!process_->startupDone && t.elapsed() < 10000) QApplication::processEvents();
    EXPECT_TRUE(process_->startupDone);
    return w;
  }
  QString ini() const { return path("Tavrinox.ini"); }

  tvx::platform::ScriptedDialogs dialogs_;
  // What the window started as other processes.
  tvx::platform::RecordingProgramStarter programs_;
  // What the window handed to the desktop's programs.
  tvx::platform::RecordingUrlOpener desktop_;
  // Where the window meets the program's other windows; empty: it works alone.
  QString windowFolder_;
  std::unique_ptr<tvx::host::ProcessState> process_;
  std::vector<std::unique_ptr<tvx::host::ProcessState>> earlierProcesses_;
  QString oldCwd_;
};

}  // namespace testsupport
