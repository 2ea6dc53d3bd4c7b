// The open history in the main settings file: written into its section with the rest
// of the file kept, and written by several windows at once without losing lines.
#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

#include "FileAccessOverride.h"
#include "TestSupport.h"
#include "filelists/HistoryStore.h"
#include "platform/IniFile.h"
#include "settings/RawSections.h"

namespace {

using testsupport::readAll;
using testsupport::TempHomeTest;
using testsupport::writeAll;
using tvx::filelists::AuditPaths;
using tvx::filelists::LastedPos;
using tvx::filelists::ReadAuditText;
using tvx::filelists::RecentItem;
using tvx::filelists::SaveAuditText;

class HistoryStoreTest : public TempHomeTest {};

// Each item gets a default LastedPos and 0, which the store writes after the path as the fields
// -1|0|0.
std::vector<RecentItem> Items(const QStringList& paths) {
  std::vector<RecentItem> items;
  for (const QString& p : paths) items.push_back({p, LastedPos{}, 0});
  return items;
}

TEST_F(HistoryStoreTest, SavingMergesIntoTheSectionAndKeepsTheOtherSections) {
  const QString ini = path("Tavrinox.ini");
  // Three stored lines sit between two other sections, so the merged section has to be written
  // back in the middle of the file.
  writeAll(ini, "[Setup]\r\nMaxLineAudit=3\r\n\r\n[RecentFiles]\r\nX|1|1|0\r\nY|2|2|0\r\nZ|3|3|0\r\n\r\n[Other]\r\nk=v\r\n");
  ASSERT_TRUE(SaveAuditText(ini, Items({"A", "B"}), 3));
  // With a limit of 3, the five lines X, Y, Z, A, B keep only the last three, so the stored X and
  // Y fall out.
  EXPECT_EQ(AuditPaths(ReadAuditText(ini)), (QStringList{"Z", "A", "B"}));
  const QString text = QString::fromUtf8(readAll(ini));
  // The section after the history comes through unchanged, line breaks included.
  EXPECT_TRUE(text.contains(QStringLiteral("[Other]\r\nk=v"))) << text.toStdString();
  EXPECT_EQ(tvx::platform::iniReadString(ini, "Setup", "MaxLineAudit"), QStringLiteral("3"));
}

TEST_F(HistoryStoreTest, AMissingFileIsMadeWithTheSectionAlone) {
  const QString ini = path("Tavrinox.ini");
  // Reading a settings file that does not exist gives an empty text rather than a failure.
  EXPECT_EQ(ReadAuditText(ini), QString());
  ASSERT_TRUE(SaveAuditText(ini, Items({"/d/a.txt"}), 32));
  // The new file holds only the header and one line, with no line break after the last line.
  EXPECT_EQ(readAll(ini), QByteArray("[RecentFiles]\r\n/d/a.txt|-1|0|0"));
}

TEST_F(HistoryStoreTest, ASettingsFileThatCannotBeReadIsNotReplaced) {
  const QString ini = path("Tavrinox.ini");
  const QByteArray stored = "[Setup]\r\nIsSaveBak=-1\r\n\r\n[RecentFiles]\r\n/d/old.txt|-1|0|0";
  writeAll(ini, stored);
  QString error;
  bool saved = true;
  {
    testsupport::UnreadableFile unreadable(ini);
    // If the file could not be made unreadable, the test would pass without testing anything.
    ASSERT_TRUE(unreadable.binds());
    // The save runs inside the block, so the file is readable again for the comparison below.
    saved = SaveAuditText(ini, Items({"/d/a.txt"}), 32, &error);
  }
  EXPECT_FALSE(saved);
  EXPECT_TRUE(error.contains(qt_error_string(EACCES))) << error.toStdString();
  EXPECT_EQ(readAll(ini), stored);
}

TEST_F(HistoryStoreTest, WindowsClosingTogetherEachKeepTheirLines) {
  const QString ini = path("Tavrinox.ini");
  writeAll(ini, "[Setup]\r\nx=1\r\n");
  // 6 writers times 15 rounds make 90 saves of distinct paths; the limit of 16000 is far above 90,
  // so the limit may drop no line.
  constexpr int kWriters = 6, kRounds = 15;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.emplace_back([&, w] {
      for (int r = 0; r < kRounds; ++r)
        if (!SaveAuditText(ini, Items({QStringLiteral("/w%1/r%2").arg(w).arg(r)}), 16000)) ++failures;
    });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  const QStringList paths = AuditPaths(ReadAuditText(ini));
  // A save that read the section before another writer wrote it would overwrite that writer's
  // line, leaving fewer than 90.
  EXPECT_EQ(paths.size(), kWriters * kRounds);
  for (int w = 0; w < kWriters; ++w)
    for (int r = 0; r < kRounds; ++r) EXPECT_TRUE(paths.contains(QStringLiteral("/w%1/r%2").arg(w).arg(r)));
  // The other section survives all 90 rewrites.
  EXPECT_EQ(tvx::platform::iniReadString(ini, "Setup", "x"), QStringLiteral("1"));
}

}  // namespace
