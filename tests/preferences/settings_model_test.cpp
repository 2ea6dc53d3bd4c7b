// Applying the settings window's values: a key is written only when its value changed,
// the history length takes only numbers from 0 to 16000, wrapping and detection write
// what goes with them.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/IniFile.h"
#include "preferences/SettingsModel.h"

namespace {

using tvx::preferences::ApplyContext;
using tvx::preferences::ApplySettingsValues;
using tvx::preferences::LoadSettingsValues;
using tvx::preferences::SettingsValues;

// Built on the temporary-home fixture, SetUp points the main settings file and the current group
// file into home(), so every write the tests check lands in files they can remove and read again.
class SettingsModelTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    files.paths.settingsFolder = home();
    files.paths.settingsName = QStringLiteral("Tavrinox.ini");
    files.paths.mainSettingsPath = path(QStringLiteral("Tavrinox.ini"));
    files.currentPath = path(QStringLiteral("group.ini"));  // [Setup] lives here, "MaxLineAudit" in the main file
    // These two values are the baseline each case compares against: the history case expects 32
    // back when a typed value is ignored, and the IEList case differs from "htm;html" only in
    // letter case.
    setup.ieList = QStringLiteral("htm;html");
    setup.maxLineAudit = 32;
  }
  // Keys reads the file from disk on every call and lists only the [Setup] keys, so after the file
  // is removed an apply that wrote nothing shows as an empty list.
  QStringList Keys(const QString& file) {
    return tvx::platform::iniKeys(tvx::platform::loadIniText(file).text, QStringLiteral("Setup"));
  }
  // Value gives a null QString for a key that is absent, which is what the tests compare against
  // when nothing should be written.
  QString Value(const QString& file, const char* key) {
    return tvx::platform::iniGetValue(tvx::platform::loadIniText(file).text, QStringLiteral("Setup"),
                                      QString::fromLatin1(key));
  }

  // Every case copies setup into a local s, because ApplySettingsValues updates the state it is
  // given and later cases must start from the same values.
  tvx::settings::SettingsFiles files;
  tvx::settings::SetupState setup;
};

TEST_F(SettingsModelTest, EachChangedControlWritesItsOwnKeyAndNothingElse) {
  // Each case names the one key expected in the file, a captureless lambda (it converts to the
  // function pointer) that changes one control, and the text stored; true booleans are stored as
  // "-1".
  struct Case {
    const char* key;
    void (*change)(SettingsValues&);
    const char* written;
  } cases[] = {
      {"IsLoadWeb", [](SettingsValues& v) { v.isLoadWeb = true; }, "-1"},
      {"IsLoadEdit", [](SettingsValues& v) { v.isLoadEdit = true; }, "-1"},
      {"IsAlwaysSave", [](SettingsValues& v) { v.isAlwaysSave = true; }, "-1"},
      {"IsSaveBak", [](SettingsValues& v) { v.isSaveBak = true; }, "-1"},
      {"LoadTextAll", [](SettingsValues& v) { v.loadTextAll = true; }, "-1"},
      {"NotHLinks", [](SettingsValues& v) { v.notHLinks = true; }, "-1"},
      {"ScanDOSt", [](SettingsValues& v) { v.scanDOSt = true; }, "-1"},
      {"IEList", [](SettingsValues& v) { v.ieList = QStringLiteral("htm;HTML"); }, "htm;HTML"},  // compared exactly
      {"IEEdit", [](SettingsValues& v) { v.ieEdit = QStringLiteral("xml"); }, "xml"},
      {"IEPicters", [](SettingsValues& v) { v.iePicters = QStringLiteral("png"); }, "png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Removing the group file first means the only keys found afterwards are the ones this case
    // wrote.
    QFile::remove(files.currentPath);
    tvx::settings::SetupState s = setup;
    // Loading with no languages gives values that match s, so only c.change makes anything differ.
    SettingsValues v = LoadSettingsValues(s, {});
    c.change(v);
    QStringList failures;
    ApplySettingsValues(v, s, files, {}, &failures);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(Keys(files.currentPath), QStringList{QString::fromLatin1(c.key)});
    EXPECT_EQ(Value(files.currentPath, c.key), QString::fromLatin1(c.written));
    // The same values again write nothing.
    QFile::remove(files.currentPath);
    // The second apply uses the s the first apply updated, so nothing differs and no key is
    // written; the comparison is against s, not against the file.
    ApplySettingsValues(v, s, files, {}, &failures);
    EXPECT_TRUE(Keys(files.currentPath).isEmpty());
  }
}

TEST_F(SettingsModelTest, TheHistoryLengthTakesOnlyANumberInRange) {
  struct Case {
    const char* typed;
    int taken;  // -1: ignored
  } cases[] = {{"20000", -1}, {"-1", -1}, {"abc", -1}, {"", -1}, {"32", -1}, {"0", 0}, {"16000", 16000}, {" 7 ", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The history length is written to the main file, not the group file, so that is the file
    // cleared and read here.
    QFile::remove(files.mainPath());
    tvx::settings::SetupState s = setup;
    SettingsValues v = LoadSettingsValues(s, {});
    v.maxLineAudit = QString::fromLatin1(c.typed);
    ApplySettingsValues(v, s, files, {}, nullptr);
    // An ignored entry leaves s at the 32 set in SetUp.
    EXPECT_EQ(s.maxLineAudit, c.taken < 0 ? 32 : c.taken);
    EXPECT_EQ(Value(files.mainPath(), "MaxLineAudit"), c.taken < 0 ? QString() : QString::number(c.taken));
    EXPECT_TRUE(Keys(files.currentPath).isEmpty());
  }
}

TEST_F(SettingsModelTest, WrappingDetectionAndPositionsWriteWhatGoesWithThem) {
  // With wrapping on, the mode becomes 2 when the document is wrapped and 1 when it is not; off
  // gives 0; a mode that is already nonzero stays as it is, and nothing is written.
  struct Case {
    const char* name;
    int modeBefore;
    bool wrap;
    bool documentWrapped;
    int modeAfter;
    const char* written;  // nullptr: nothing
  } cases[] = {
      {"on, wrapped", 0, true, true, 2, "2"},
      {"on, not wrapped", 0, true, false, 1, "1"},
      {"off", 2, false, true, 0, "0"},
      {"on already", 1, true, true, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(files.currentPath);
    tvx::settings::SetupState s = setup;
    s.wrapTextMode = c.modeBefore;
    SettingsValues v = LoadSettingsValues(s, {});
    v.wrap = c.wrap;
    // The first field of ApplyContext tells whether the document is wrapped; the second is the
    // encoding that becomes TextCode, as the 7 below shows.
    ApplySettingsValues(v, s, files, ApplyContext{c.documentWrapped, 0}, nullptr);
    EXPECT_EQ(s.wrapTextMode, c.modeAfter);
    EXPECT_EQ(Value(files.currentPath, "WrapTextMode"), c.written ? QString::fromLatin1(c.written) : QString());
  }

  QFile::remove(files.currentPath);
  tvx::settings::SetupState s = setup;
  s.openLastPos = 4 | 2;  // a bit the window does not show stays
  SettingsValues v = LoadSettingsValues(s, {});
  // Bit 1 of openLastPos backs lastPosition and bit 2 backs noLastSelection, so 4|2 loads as false
  // and true.
  EXPECT_FALSE(v.lastPosition);
  EXPECT_TRUE(v.noLastSelection);
  v.lastPosition = true;
  v.noLastSelection = false;
  v.scanCode = true;
  ApplySettingsValues(v, s, files, ApplyContext{false, 7}, nullptr);
  // The window's two flags become bits 1 and 0x2 cleared, which gives 4|1; the value lands in s
  // only.
  EXPECT_EQ(s.openLastPos, 4 | 1);
  // Detection writes "1" and the document's encoding as the default; the positions wait for the close.
  EXPECT_EQ(Keys(files.currentPath), (QStringList{"ScanCode", "TextCode"}));
  EXPECT_EQ(Value(files.currentPath, "ScanCode"), QStringLiteral("1"));
  EXPECT_EQ(Value(files.currentPath, "TextCode"), QStringLiteral("7"));
}

TEST_F(SettingsModelTest, LanguagesAreWrittenInListOrderOnlyWhenTheListWasTouched) {
  tvx::settings::SetupState s = setup;
  // Each entry is an id, a display name and a flag; the ids whose flag is true, kept in list
  // order, are what gets written.
  SettingsValues v = LoadSettingsValues(s, {{1058, QStringLiteral("Украинский"), true},
                                            {1049, QStringLiteral("Русский"), false},
                                            {1033, QStringLiteral("Английский"), true}});
  // With the list untouched nothing is written, even though two languages are on.
  auto out = ApplySettingsValues(v, s, files, {}, nullptr);
  EXPECT_FALSE(out.languagesChanged);
  EXPECT_TRUE(Keys(files.currentPath).isEmpty());
  v.languagesChanged = true;
  out = ApplySettingsValues(v, s, files, {}, nullptr);
  EXPECT_TRUE(out.languagesChanged);
  // 1049 is dropped because its flag is false; the order is the list's, not sorted.
  EXPECT_EQ(out.locales, (std::vector<int>{1058, 1033}));
  EXPECT_EQ(Value(files.currentPath, "Locales"), QStringLiteral("1058;1033"));
}

}  // namespace
