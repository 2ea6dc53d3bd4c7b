/*
 * Tests reading [Setup] keys from the current settings file, where each number has a default that
 * replaces values outside its range. The tests also cover a key that is read only from the main
 * file, strings that keep both the stored text and the default, and which file a write goes to.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/IniValues.h"
#include "settings/Settings.h"

using namespace tvx::settings;

namespace {

class SetupKeys : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    files_.paths = tvx::platform::DetectAppPaths(path("tavrinox"));
    // The current file differs from the main file, so the tests can tell where a key is read from
    // or written to.
    files_.currentPath = path("group.ini");
  }
  void writeCurrent(const QByteArray& setup) { testsupport::writeAll(files_.currentPath, "[Setup]\r\n" + setup); }
  SettingsFiles files_;
};

TEST_F(SetupKeys, NumbersTakeTheirDefaultOutsideTheRange) {
  writeCurrent(
      "ListSort=-3\r\nListCase=7\r\nSlideTime=0\r\nWrapTextMode=2\r\nOpenLastPos=-3\r\n"
      "ShowPozText=x\r\nTextCode=-5\r\n");
  const struct {
    const char* key;
    int value;
  } cases[] = {
      {"ListSort", 0},     {"ListCase", 0},     {"SlideTime", 2},    {"WrapTextMode", 2},
      {"OpenLastPos", 3},  // a negative bit set is taken by its absolute value
      {"ShowPozText", 0},  {"ShowCodeCur", 0},  {"TextCode", -5},   {"FindSetup", 0},
  };
  // ListCase=7 falls back to 0 and SlideTime=0 to 2. Absent keys such as ShowCodeCur and FindSetup
  // give 0, while TextCode=-5 is returned as written.
  for (const auto& c : cases) EXPECT_EQ(ReadSetupNumber(files_, c.key), c.value) << c.key;
}

TEST_F(SetupKeys, HistoryLengthLivesInTheMainFile) {
  writeCurrent("MaxLineAudit=5\r\n");
  // The current file's MaxLineAudit=5 is ignored because the key is read only from the main file.
  EXPECT_EQ(ReadSetupNumber(files_, "MaxLineAudit"), 32) << "missing in the main file";
  testsupport::writeAll(files_.mainPath(), "[Setup]\r\nMaxLineAudit=-4\r\n");
  EXPECT_EQ(ReadSetupNumber(files_, "MaxLineAudit"), 32) << "negative";
  testsupport::writeAll(files_.mainPath(), "[setup]\r\nmaxlineaudit=0\r\n");
  // Section and key names match in any case, and 0 is within the range.
  EXPECT_EQ(ReadSetupNumber(files_, "MaxLineAudit"), 0);
}

TEST_F(SetupKeys, StringsKeepTheStoredTextBesideTheDefault) {
  writeCurrent("WrapMode=\r\nIEList=txt\r\n");
  // An empty stored value falls back to the default in effective while stored stays empty.
  const StringWithDefault wrap = ReadSetupString(files_, "WrapMode");
  EXPECT_EQ(wrap.effective, QStringLiteral("$;txt;rtf"));
  EXPECT_TRUE(wrap.stored.isEmpty());
  EXPECT_EQ(ReadSetupString(files_, "IEList").effective, QStringLiteral("txt"));
  EXPECT_EQ(ReadSetupString(files_, "Tlbars").effective, QStringLiteral("98;96;1;99"));
}

TEST_F(SetupKeys, FlagsAndWrites) {
  writeCurrent("IsSaveBak=-1\r\nIsAlwaysSave=yes\r\n");
  EXPECT_TRUE(ReadSetupFlag(files_, "IsSaveBak"));
  // "yes" reads false under IniBool's rule, which accepts only nonzero numbers.
  EXPECT_FALSE(ReadSetupFlag(files_, "IsAlwaysSave"));
  ASSERT_TRUE(WriteSetupValue(files_, "IsAlwaysSave", BoolText(true)));
  EXPECT_TRUE(ReadSetupFlag(files_, "IsAlwaysSave"));
  ASSERT_TRUE(WriteSetupValue(files_, "MaxLineAudit", "7"));
  // MaxLineAudit is written to the main file, matching where it is read from, and never to the
  // current file.
  EXPECT_EQ(ReadIniString("Setup", "MaxLineAudit", files_.mainPath()), QStringLiteral("7"));
  EXPECT_TRUE(ReadIniString("Setup", "MaxLineAudit", files_.currentPath).isEmpty());
}

}  // namespace
