// Real program processes beside a window of this test: they list one another, Ctrl+Tab
// brings another forward, close-others and close-all end them, each asking its own save
// question, and a window that hangs is reported.
#include <gtest/gtest.h>
#include "BuiltPrograms.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <csignal>
#include <deque>
#include <functional>
#include <memory>
#include <sys/types.h>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "messages/Catalogs.h"
#include "windows/WindowCommands.h"
#include "windows/WindowList.h"

namespace {

using tvx::platform::SendResult;
using tvx::platform::WindowRequest;

struct Child {
  std::unique_ptr<QProcess> process;
  QString file;
  QString log;
};

class ProgramProcessesTest : public textopstest::TextOpsWindowTest {
 protected:
  void TearDown() override {
    for (Child& c : children_)
      if (c.process->state() != QProcess::NotRunning) {
        ::kill(pid_t(c.process->processId()), SIGCONT);
        c.process->kill();
        c.process->waitForFinished(5000);
      }
    TextOpsWindowTest::TearDown();
  }

  // A program process editing its own file; its boxes are answered from answers (and
  // written to its log); typed: text it puts in its document, which is then modified.
  Child& StartChild(const QString& name, const QString& answers, const QString& typed = {}) {
    Child c;
    c.file = path("work/" + name);
    testsupport::writeAll(c.file, "content of " + name.toUtf8());
    c.log = path("log-" + name);
    // A runtime folder as the desktop makes it: the user's only.
    QDir().mkpath(path("run"));
    QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("TAVRINOX_HOME", home());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TAVRINOX_TESTING", "1");
    env.insert("TAVRINOX_DIALOG_ANSWERS", answers);
    env.insert("TAVRINOX_DIALOG_LOG", c.log);
    if (!typed.isEmpty()) env.insert("TAVRINOX_TEST_TYPE", typed);
    c.process = std::make_unique<QProcess>();
    c.process->setProcessEnvironment(env);
    c.process->setWorkingDirectory(path("work"));
    c.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    c.process->start(TAVRINOX_EXE, {"/edit", c.file});
    EXPECT_TRUE(c.process->waitForStarted(5000));
    children_.push_back(std::move(c));
    return children_.back();
  }

  tvx::windows::WindowCommands& windows() { return w->windowCommands(); }

  // Waits until this window lists count windows whose titles satisfy ready.
  bool WaitForList(size_t count, const std::function<bool(const QString&)>& ready = {}) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
      windows().FindProgramWindows();
      const auto& list = windows().programWindows();
      bool ok = list.size() == count;
      for (const auto& r : list) ok = ok && (!ready || ready(r.title));
      if (ok) return true;
      QApplication::processEvents();
      QThread::msleep(50);
    }
    return false;
  }

  static bool Ended(Child& c, int ms = 10000) {
    return c.process->state() == QProcess::NotRunning || c.process->waitForFinished(ms);
  }

  QStringList LogOf(const Child& c) {
    QStringList lines = QString::fromUtf8(testsupport::readAll(c.log)).split(u'\n', Qt::SkipEmptyParts);
    return lines;
  }
  QString SaveQuestion(const Child& c) {
    return tvx::messages::CatalogText(4, 1, {c.file}).replace(u'\n', u' ');
  }

  void StartThisWindow() {
    windowFolder_ = path("run/tavrinox");
    Open("text");
  }

  std::deque<Child> children_;  // references stay valid as children are added
};

TEST_F(ProgramProcessesTest, ListedByEachOtherCtrlTabActivatesTheNextAndCloseOthersEndsThem) {
  StartThisWindow();
  StartChild("a.txt", "");
  StartChild("b.txt", "");
  // Each child is listed once it shows its document's name.
  const QSet<QString> names{"doc.txt", "a.txt", "b.txt"};
  EXPECT_TRUE(WaitForList(3, [&](const QString& t) { return names.contains(tvx::windows::ListCaption(t)); }));
  QSet<QString> captions;
  for (const auto& r : windows().programWindows()) captions << tvx::windows::ListCaption(r.title);
  ASSERT_EQ(captions, names);

  editortest::pressKey(edit(), Qt::Key_Tab, Qt::ControlModifier);
  const auto list = windows().programWindows();
  const auto target = list[size_t((windows().ownIndex() + 1) % 3)];
  ASSERT_NE(target.pid, QCoreApplication::applicationPid());
  EXPECT_EQ(w->statusStrip().statusCaption(),
            QString("[%1:3]  ").arg((windows().ownIndex() + 1) % 3 + 1) + tvx::windows::ListCaption(target.title));
  const qint64 before = QDateTime::currentMSecsSinceEpoch();
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
  QApplication::sendEvent(edit().RichEdithWnd(), &release);

  // The target says it was activated after the key was let go.
  qint64 activated = 0;
  QElapsedTimer t;
  t.start();
  while (activated < before && t.elapsed() < 5000) {
    std::vector<QByteArray> replies;
    windows().registry()->Send({target.pid}, WindowRequest::Ping, 2000, &replies);
    const QByteArray reply = replies[0];
    const qsizetype at = reply.indexOf("activated=");
    if (at >= 0) activated = reply.mid(at + 10).split(' ').value(0).toLongLong();
    if (activated < before) QThread::msleep(20);
  }
  EXPECT_GE(activated, before);

  Trigger("mnu_WinClose");
  for (Child& c : children_) {
    EXPECT_TRUE(Ended(c)) << c.file.toStdString();
    EXPECT_EQ(c.process->exitCode(), 0);
    EXPECT_TRUE(LogOf(c).isEmpty()) << LogOf(c).join('|').toStdString();
  }
  EXPECT_TRUE(w->isVisible());
  ASSERT_TRUE(WaitForList(1));
  EXPECT_EQ(windows().programWindows()[0].pid, QCoreApplication::applicationPid());
}

TEST_F(ProgramProcessesTest, CloseAllLetsEachWindowAskItsOwnSaveQuestion) {
  StartThisWindow();
  Child& saves = StartChild("save.txt", "Yes", "typed ");
  Child& drops = StartChild("drop.txt", "No", "typed ");
  const QString modified = tvx::messages::CatalogEntry(1, 1);
  int modifiedCount = 0;
  ASSERT_TRUE(WaitForList(3, [&](const QString& t) { return t.endsWith(" - Tavrinox"); }));
  // Both children have typed their text once their titles say so.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    windows().FindProgramWindows();
    modifiedCount = 0;
    for (const auto& r : windows().programWindows()) modifiedCount += r.title.contains(modified) ? 1 : 0;
    if (modifiedCount == 2) break;
    QThread::msleep(50);
  }
  ASSERT_EQ(modifiedCount, 2);

  Trigger("mnu_WinCloseAll");
  for (Child* c : {&saves, &drops}) {
    SCOPED_TRACE(c->file.toStdString());
    EXPECT_TRUE(Ended(*c));
    EXPECT_EQ(LogOf(*c), QStringList{SaveQuestion(*c)});
  }
  EXPECT_EQ(testsupport::readAll(saves.file), QByteArray("typed content of save.txt"));
  EXPECT_EQ(testsupport::readAll(drops.file), QByteArray("content of drop.txt"));
  // This window follows the others a moment later.
  QElapsedTimer closing;
  closing.start();
  while (w->isVisible() && closing.elapsed() < 3000) QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  w.reset();
}

TEST_F(ProgramProcessesTest, AHangingWindowIsReportedAndClosesWhenItGoesOn) {
  StartThisWindow();
  Child& c = StartChild("hang.txt", "");
  ASSERT_TRUE(WaitForList(2, [](const QString& t) { return t.startsWith("hang.txt") || t.startsWith("doc.txt"); }));
  ASSERT_EQ(::kill(pid_t(c.process->processId()), SIGSTOP), 0);
  QElapsedTimer t;
  t.start();
  Trigger("mnu_WinClose");
  EXPECT_LT(t.elapsed(), 6000);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_TRUE(dialogs_.shown()[0].text.contains("hang.txt")) << dialogs_.shown()[0].text.toStdString();
  // The request waits in its socket: once the process runs again it closes.
  ::kill(pid_t(c.process->processId()), SIGCONT);
  EXPECT_TRUE(Ended(c));
}

}  // namespace
