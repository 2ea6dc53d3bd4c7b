// How the program's windows find and reach one another: the records in the folder, the
// list they make, stale and foreign records, requests and their answers, and a folder
// that cannot be used.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <memory>

#include "PeerWindow.h"
#include "TestSupport.h"
#include "platform/WindowRegistry.h"
#include "windows/WindowList.h"

namespace {

using tvx::platform::FormatWindowRecord;
using tvx::platform::ParseWindowRecord;
using tvx::platform::SendResult;
using tvx::platform::WindowRecord;
using tvx::platform::WindowRegistry;
using tvx::platform::WindowRequest;
using windowstest::Peer;

using windowstest::Record;

// Each test runs with a temporary home, and folder() is where the records are kept.
class WindowRegistryTest : public testsupport::TempHomeTest {
 protected:
  QString folder() const { return path("run/tavrinox"); }
  // Registers this test's own window, pid 1000 unless another is given. If that fails, the test
  // fails with the error text.
  std::unique_ptr<WindowRegistry> Own(qint64 pid = 1000, qint64 activated = 0) {
    auto r = std::make_unique<WindowRegistry>(folder());
    QString error;
    EXPECT_TRUE(r->Register(Record(pid, "own.txt - Tavrinox", activated), &error)) << error.toStdString();
    return r;
  }
  static std::vector<qint64> Pids(const std::vector<WindowRecord>& records) {
    std::vector<qint64> pids;
    for (const auto& r : records) pids.push_back(r.pid);
    return pids;
  }
};

TEST_F(WindowRegistryTest, RecordTextGivesTheRecordBackAndACutOrForeignTextGivesNone) {
  // The title holds a Cyrillic letter, brackets and an equals sign, and the record has a 64-bit
  // activation time and a window id. The text must keep all of them.
  WindowRecord r = Record(4242, QString::fromUtf8("a = b [*] ё.txt - Tavrinox"), 1700000000123, 1699999999000);
  r.state = 2;
  r.windowId = 0x3a00007;
  const QByteArray text = FormatWindowRecord(r);
  const auto back = ParseWindowRecord(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pid, r.pid);
  EXPECT_EQ(back->title, r.title);
  EXPECT_EQ(back->windowClass, r.windowClass);
  EXPECT_EQ(back->state, 2);
  EXPECT_EQ(back->activated, r.activated);
  EXPECT_EQ(back->registered, r.registered);
  EXPECT_EQ(back->windowId, r.windowId);

  // Each damaged text must give no record. The cases are an empty text, one cut before title=, one
  // with another head line, a missing pid and a pid that is not wholly digits.
  const struct {
    const char* name;
    QByteArray text;
  } bad[] = {
      {"empty", {}},
      {"cut before the title", text.left(text.indexOf("title="))},
      {"another head", QByteArray(text).replace("tavrinox-window 1", "something else")},
      {"no pid", QByteArray(text).replace("pid=4242", "pid=")},
      {"pid not a number", QByteArray(text).replace("pid=4242", "pid=12ab")},
  };
  for (const auto& c : bad) EXPECT_FALSE(ParseWindowRecord(c.text)) << c.name;
}

TEST_F(WindowRegistryTest, ListIsOrderedByLastActivationAndHoldsThisWindow) {
  // Pids 1002, 1000 and 1001 were activated at 9000, 5000 and 3000, so they come first, newest
  // first. 1004 and 1003 were never activated and follow by registration time, 30 before 40.
  auto own = Own(1000, 5000);
  Peer older(folder(), Record(1001, "b.txt - Tavrinox", 3000, 10));
  Peer newer(folder(), Record(1002, "c.txt - Tavrinox", 9000, 20));
  Peer never1(folder(), Record(1003, "d.txt - Tavrinox", 0, 40));
  Peer never2(folder(), Record(1004, "e.txt - Tavrinox", 0, 30));
  ASSERT_TRUE(older.registered() && newer.registered() && never1.registered() && never2.registered());
  // Windows never activated follow, the oldest record first.
  EXPECT_EQ(Pids(own->Enumerate()), (std::vector<qint64>{1002, 1000, 1001, 1004, 1003}));

  // The own record is read from memory: an activation shows at once.
  WindowRecord mine = own->own();
  mine.activated = 10000;
  // Updating the own record moves it to the front without a write and read of its file being
  // needed.
  own->Update(mine);
  EXPECT_EQ(Pids(own->Enumerate()).front(), 1000);
}

TEST_F(WindowRegistryTest, StaleRecordsAreRemovedAndForeignOnesLeftAlone) {
  auto own = Own();
  Peer live(folder(), Record(1001, "live.txt - Tavrinox"));
  ASSERT_TRUE(live.registered());
  // A process that ended without cleaning up: its record stays, nobody listens.
  testsupport::writeAll(folder() + "/1002.info", FormatWindowRecord(Record(1002, "gone.txt - Tavrinox")));
  testsupport::writeAll(folder() + "/1002.sock", "");
  // A record of something else, and one cut short.
  WindowRecord foreign = Record(1003, "x - Tavrinox");
  // A record with another window class is not listed and stays on disk. The record cut in half is
  // not listed either.
  foreign.windowClass = "SomethingElse";
  testsupport::writeAll(folder() + "/1003.info", FormatWindowRecord(foreign));
  const QByteArray full = FormatWindowRecord(Record(1004, "cut - Tavrinox"));
  testsupport::writeAll(folder() + "/1004.info", full.left(full.size() / 2));

  EXPECT_EQ(Pids(own->Enumerate()), (std::vector<qint64>{1000, 1001}));
  EXPECT_FALSE(QFileInfo::exists(folder() + "/1002.info"));
  EXPECT_FALSE(QFileInfo::exists(folder() + "/1002.sock"));
  EXPECT_TRUE(QFileInfo::exists(folder() + "/1003.info"));
  EXPECT_TRUE(QFileInfo::exists(folder() + "/1001.info"));
}

TEST_F(WindowRegistryTest, TheFolderIsThisUsersOnlyAndARecordGoesWithItsWindow) {
  {
    auto own = Own();
    // While the registry is registered, the folder has no group or other permission bits, and both
    // the record and the socket exist. Leaving the scope destroys the registry, which removes
    // them.
    const QFileInfo info(folder());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo::exists(own->recordPath(1000)));
    EXPECT_TRUE(QFileInfo::exists(own->socketPath(1000)));
  }
  EXPECT_FALSE(QFileInfo::exists(folder() + "/1000.info"));
  EXPECT_FALSE(QFileInfo::exists(folder() + "/1000.sock"));
}

TEST_F(WindowRegistryTest, AnOpenFolderIsClosedToOthersAndTheFolderFollowsTheRuntimeFolder) {
  QDir().mkpath(folder());
  // The folder already exists and is open to group and others. Registering takes those read and
  // execute bits away.
  QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
  auto own = Own();
  EXPECT_EQ(QFileInfo(folder()).permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup),
            QFile::Permissions());

  // The variable is saved so that it can be put back after the checks.
  const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
  const bool had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path("rt")));
  // With XDG_RUNTIME_DIR set, the folder is tavrinox inside it. Without it, the folder is a
  // tavrinox- folder in the temporary folder, and each call gives the same one.
  EXPECT_EQ(tvx::platform::DefaultWindowFolder(), path("rt") + "/tavrinox");
  qunsetenv("XDG_RUNTIME_DIR");
  const QString fallback = tvx::platform::DefaultWindowFolder();
  EXPECT_TRUE(fallback.startsWith(QDir::tempPath() + "/tavrinox-")) << fallback.toStdString();
  EXPECT_EQ(fallback, tvx::platform::DefaultWindowFolder()) << "the same folder for every window of the user";
  if (had) qputenv("XDG_RUNTIME_DIR", old);
}

TEST_F(WindowRegistryTest, AFolderThatCannotBeMadeLeavesTheWindowAlone) {
  // A file where the folder's parent should be: no user, root included, can make it.
  testsupport::writeAll(path("blocked"), "file");
  // Both a folder under the file and the file's own path fail. Register returns false with an
  // error text, the registry stays unregistered, and Enumerate still yields the own record alone.
  const QString cases[] = {path("blocked/tavrinox"), path("blocked")};
  for (const QString& folder : cases) {
    SCOPED_TRACE(folder.toStdString());
    WindowRegistry registry(folder);
    QString error;
    EXPECT_FALSE(registry.Register(Record(1000, "a - Tavrinox"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(registry.registered());
    EXPECT_EQ(Pids(registry.Enumerate()), std::vector<qint64>{1000});
  }
}

TEST_F(WindowRegistryTest, RequestsAreAnsweredAndCarriedOut) {
  auto own = Own();
  Peer a(folder(), Record(1001, "a - Tavrinox"));
  Peer b(folder(), Record(1002, "b - Tavrinox"));
  const struct {
    WindowRequest request;
    bool carriedOut;
  } cases[] = {{WindowRequest::Activate, true}, {WindowRequest::Minimize, true}, {WindowRequest::Close, true},
               {WindowRequest::Ping, false}};
  size_t expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx::platform::RequestWord(c.request).toStdString());
    std::vector<QByteArray> replies;
    // Send takes the pids, the request, a wait in milliseconds and a place for the replies. It
    // gives one result per pid, in the order given.
    const auto results = own->Send({1001, 1002}, c.request, 2000, &replies);
    EXPECT_EQ(results, (std::vector<SendResult>{SendResult::Answered, SendResult::Answered}));
    if (c.request == WindowRequest::Ping) EXPECT_EQ(replies[0], QByteArray("OK peer"));
    if (c.carriedOut) ++expected;
    for (Peer* p : {&a, &b}) {
      const auto done = p->requests(expected);
      ASSERT_EQ(done.size(), expected);
      if (c.carriedOut) EXPECT_EQ(done.back(), c.request);
    }
  }
}

TEST_F(WindowRegistryTest, AGoneWindowIsDroppedAndAHangingOneReportedWithinTheTime) {
  auto own = Own();
  // A window whose process does not run its event loop: connected, never answered.
  WindowRegistry hanging(folder());
  ASSERT_TRUE(hanging.Register(Record(1001, "hang - Tavrinox"), nullptr));
  // This record has no socket, so that window counts as gone and its record is removed.
  testsupport::writeAll(folder() + "/1002.info", FormatWindowRecord(Record(1002, "gone - Tavrinox")));
  Peer live(folder(), Record(1003, "live - Tavrinox"));

  QElapsedTimer t;
  t.start();
  // With a 400 ms wait, the whole send ends within 1500 ms. 1001 gives no answer, 1002 is gone,
  // and 1003 answers and carries out the Close.
  const auto results = own->Send({1001, 1002, 1003}, WindowRequest::Close, 400);
  EXPECT_LT(t.elapsed(), 1500);
  EXPECT_EQ(results, (std::vector<SendResult>{SendResult::NoAnswer, SendResult::Gone, SendResult::Answered}));
  EXPECT_FALSE(QFileInfo::exists(folder() + "/1002.info"));
  EXPECT_EQ(live.requests(1), std::vector<WindowRequest>{WindowRequest::Close});
}

// A title counts only if the program name follows a blank, a dash and a blank, in any letter case.
// ProgramWindows keeps the order it is given and keeps the own pid whatever its title. ListCaption
// cuts the suffix off.
TEST(WindowListTest, OnlyTitlesWithTheProgramsSuffixAreListedInAnyLetterCase) {
  const struct {
    const char* title;
    bool listed;
    const char* caption;
  } cases[] = {
      {"a.txt - Tavrinox", true, "a.txt"},
      {"b.txt - TAVRINOX", true, "b.txt"},
      {"c.txt - tavrinox", true, "c.txt"},
      {"d.txt -Tavrinox", false, ""},
      {"Tavrinox", false, ""},
      {"", false, ""},
  };
  std::vector<WindowRecord> records;
  qint64 pid = 2000;
  for (const auto& c : cases) records.push_back(Record(++pid, QString::fromUtf8(c.title)));
  // This window stays whatever its title is (before its first caption it has none).
  records.push_back(Record(1, ""));
  const auto listed = tvx::windows::ProgramWindows(records, 1);
  std::vector<QString> titles;
  for (const auto& r : listed) titles.push_back(r.title);
  std::vector<QString> expected;
  for (const auto& c : cases)
    if (c.listed) expected.push_back(QString::fromUtf8(c.title));
  expected.push_back("");
  EXPECT_EQ(titles, expected);
  for (const auto& c : cases)
    if (c.listed) EXPECT_EQ(tvx::windows::ListCaption(QString::fromUtf8(c.title)), QString::fromUtf8(c.caption));
}

TEST(WindowListTest, CycleTextAndSteps) {
  // The position goes in zero-based and comes out one-based, followed by the count and two blanks
  // before the caption.
  EXPECT_EQ(tvx::windows::CycleText(1, 2, "b.txt"), QString("[2:2]  b.txt"));
  const struct {
    int target, count, next;
  } steps[] = {{0, 1, 0}, {0, 2, 1}, {1, 2, 0}, {2, 3, 0}, {1, 3, 2}};
  for (const auto& s : steps) EXPECT_EQ(tvx::windows::NextTarget(s.target, s.count), s.next) << s.target << "/" << s.count;
}

}  // namespace
