// Entry of the tavrinox executable.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "platform/AppPaths.h"
#include "platform/CommandLine.h"
#include "platform/KeyState.h"
#include "platform/LocaleInfo.h"
#include "platform/QtDialogs.h"
#include "platform/QtTranslations.h"
#include "platform/ScriptedDialogs.h"
#include "platform/WebEngineStart.h"
#include "platform/WindowRegistry.h"
#include "document/HSRichEdit.h"
#include "shell/MainWindow.h"
#include "host/ProcessState.h"

namespace {

// Qt aborts with a long dump when it finds no display; say it in one line instead.
bool haveDisplay() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return true;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// For tests that drive real processes (TAVRINOX_TESTING=1): the boxes are answered from
// TAVRINOX_DIALOG_ANSWERS ("Yes,No,Cancel,Ok" in order) and each box's text is appended
// to the file TAVRINOX_DIALOG_LOG.
class LoggedScriptedDialogs final : public tvx::platform::Dialogs {
 public:
  LoggedScriptedDialogs(const QString& answers, QString log) : log_(std::move(log)) {
    using tvx::platform::MsgResult;
    for (const QString& a : answers.split(u',', Qt::SkipEmptyParts)) {
      const QString word = a.trimmed().toLower();
      scripted_.answerMessage(word == u"yes" ? MsgResult::Yes
                              : word == u"no" ? MsgResult::No
                              : word == u"cancel" ? MsgResult::Cancel
                                                  : MsgResult::Ok);
    }
  }
  tvx::platform::MsgResult messageBox(const tvx::platform::MessageBoxRequest& request) override {
    Log(request.text);
    return scripted_.messageBox(request);
  }
  std::optional<QString> inputBox(const tvx::platform::InputBoxRequest& request) override {
    Log(request.prompt);
    return scripted_.inputBox(request);
  }
  std::optional<tvx::platform::FileDialogResult> fileDialog(const tvx::platform::FileDialogRequest& request) override {
    Log(request.title);
    return scripted_.fileDialog(request);
  }

 private:
  void Log(QString text) {
    if (log_.isEmpty()) return;
    QFile file(log_);
    if (!file.open(QIODevice::Append)) return;
    text.replace(u'\n', u' ');
    file.write(text.toUtf8() + '\n');
  }
  tvx::platform::ScriptedDialogs scripted_;
  QString log_;
};

}  // namespace

int main(int argc, char** argv) {
  if (!haveDisplay()) {
    std::fprintf(stderr,
                 "tavrinox: no display (DISPLAY and WAYLAND_DISPLAY are not set); start it in a "
                 "desktop session or under xvfb-run\n");
    return 2;
  }
  tvx::platform::PrepareWebEngineStart();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tavrinox"));
  // Dates and numbers in the user's formats (Russian under C), standard dialogs in
  // Russian; without Qt's catalogs they stay English.
  QLocale::setDefault(tvx::platform::FormatLocale());
  tvx::platform::InstallQtTranslations();
  tvx::platform::KeyState::instance().install();

  tvx::host::ProcessState process;
  process.settings.paths = tvx::platform::DetectAppPaths(QCoreApplication::applicationFilePath());
  process.commandLine = tvx::platform::ParseCommandLine(QCoreApplication::arguments().mid(1));

  process.windowFolder = tvx::platform::DefaultWindowFolder();

  tvx::platform::QtDialogs qtDialogs;
  std::unique_ptr<tvx::platform::Dialogs> testDialogs;
  const bool testing = qEnvironmentVariable("TAVRINOX_TESTING") == u"1";
  if (testing && qEnvironmentVariableIsSet("TAVRINOX_DIALOG_ANSWERS"))
    testDialogs = std::make_unique<LoggedScriptedDialogs>(qEnvironmentVariable("TAVRINOX_DIALOG_ANSWERS"),
                                                          qEnvironmentVariable("TAVRINOX_DIALOG_LOG"));
  tvx::shell::MainWindow window(process, testDialogs ? *testDialogs : static_cast<tvx::platform::Dialogs&>(qtDialogs));
  window.show();
  // Tests: text typed into the document once it is open, so that it has unsaved changes.
  if (testing && qEnvironmentVariableIsSet("TAVRINOX_TEST_TYPE")) {
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, &process, poll] {
      if (!process.startupDone) return;
      poll->stop();
      window.TextCmd()->SetSelText(qEnvironmentVariable("TAVRINOX_TEST_TYPE"));
    });
    poll->start(20);
  }
  return app.exec();
}
