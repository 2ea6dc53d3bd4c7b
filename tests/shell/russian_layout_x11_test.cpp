// The real program under an X server whose only keyboard layout is Russian: Ctrl and a
// letter key must run the command of the Latin letter at the same place, both for the
// editor's own keys and for menu shortcuts.
#include <QElapsedTimer>
#include "BuiltPrograms.h"
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "TestSupport.h"

namespace {

using testsupport::readAll;
using testsupport::writeAll;

class RussianLayoutX11Test : public testsupport::TempHomeTest {
 protected:
  void TearDown() override {
    for (QProcess* p : {&program_, &server_})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    TempHomeTest::TearDown();
  }

  // Starts Xvfb on a display it picks itself.
  bool startServer() {
    server_.setProgram(QStringLiteral("Xvfb"));
    // Without -noreset the server forgets the layout set below when setxkbmap disconnects.
    server_.setArguments({"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
    server_.start();
    if (!server_.waitForStarted(5000)) return false;
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (!out.contains('\n') && t.elapsed() < 10000) {
      server_.waitForReadyRead(200);
      out += server_.readAllStandardOutput();
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(out.trimmed());
    return out.contains('\n');
  }

  int run(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(15000)) return -1;
    return p.exitCode();
  }

  // Presses keys named by X keysyms in the window that has the focus.
  void keys(const QString& combination) {
    ASSERT_EQ(run(QStringLiteral("xdotool"), {"key", "--clearmodifiers", combination}), 0) << combination.toStdString();
  }

  // Waits until the file holds what is expected (a save is asynchronous to us).
  QByteArray waitForFile(const QString& file, const QByteArray& expected, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    QByteArray now = readAll(file);
    while (now != expected && t.elapsed() < ms) {
      QThread::msleep(50);
      now = readAll(file);
    }
    return now;
  }

  QProcess server_, program_;
  QString display_;
};

TEST_F(RussianLayoutX11Test, CtrlWithCyrillicLettersRunsTheCommandsOfTheirKeys) {
  for (const char* tool : {"Xvfb", "setxkbmap", "xdotool"})
    ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
        << tool << " is missing: scripts/install-deps installs it";
  ASSERT_TRUE(startServer());
  ASSERT_EQ(run(QStringLiteral("setxkbmap"), {"-display", display_, "ru"}), 0);

  const QString file = path("text.txt");
  writeAll(file, "one\ntwo\n");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  env.insert(QStringLiteral("TAVRINOX_HOME"), home());
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  program_.setProcessEnvironment(env);
  program_.setWorkingDirectory(home());
  program_.start(QStringLiteral(TAVRINOX_EXE), {"/edit", file});
  ASSERT_TRUE(program_.waitForStarted(10000));
  // There is no window manager: give the window the keyboard ourselves. The title names
  // the file once the start-up reads it; keys before the end of the start-up are swallowed.
  ASSERT_EQ(run(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", "text.txt - Tavrinox",
                                            "windowfocus", "--sync"}),
            0);
  // Keys that come before the start-up ends are swallowed: while the file stays as it was,
  // the first delete and save are pressed again. The wait is long, so that a delete that
  // ran late under load is not repeated.
  QByteArray first = "one\ntwo\n";
  for (int attempt = 0; attempt < 4 && first == "one\ntwo\n"; ++attempt) {
    // Without a window manager nothing gives the focus back if a window of the start-up
    // took it.
    run(QStringLiteral("xdotool"),
        {"search", "--onlyvisible", "--name", "text.txt - Tavrinox", "windowfocus", "--sync"});
    keys(QStringLiteral("ctrl+Cyrillic_en"));    // the Y key: delete the paragraph
    keys(QStringLiteral("ctrl+Cyrillic_yeru"));  // the S key: save
    first = waitForFile(file, "two\n", 8000);
  }
  EXPECT_EQ(first, QByteArray("two\n"));
  // On a loaded machine a pair was seen to leave the file as it was (the undo or its save
  // did not arrive in time), as the first pair above can. There is one step to undo and
  // one to redo, so pressing a pair again cannot go too far.
  const auto pressUntil = [&](const QString& combo, const QByteArray& expected) {
    QByteArray now;
    for (int attempt = 0; attempt < 3 && now != expected; ++attempt) {
      keys(combo);
      keys(QStringLiteral("ctrl+Cyrillic_yeru"));
      now = waitForFile(file, expected, 8000);
    }
    return now;
  };
  EXPECT_EQ(pressUntil(QStringLiteral("ctrl+Cyrillic_ya"), "one\ntwo\n"), QByteArray("one\ntwo\n"));  // undo
  EXPECT_EQ(pressUntil(QStringLiteral("ctrl+shift+Cyrillic_ya"), "two\n"), QByteArray("two\n"));      // redo
}

}  // namespace
