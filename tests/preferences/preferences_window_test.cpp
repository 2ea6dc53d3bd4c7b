// The settings window and the help menu through the main window, with the windows
// answered by the test: the tab the window comes back on, keys that step through the
// tabs, what Применить, Отмена and Ok keep, stored values out of range, the help page and
// the read-me file, the file manager's buttons and the association tab on private XDG
// folders.
#include <gtest/gtest.h>
#include "SourceDataDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QUrl>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "FileAccessOverride.h"
#include "associations/FileManagerSetup.h"
#include "platform/IniFile.h"
#include "messages/Catalogs.h"
#include "platform/ProgramStarter.h"
#include "preferences/AboutBox.h"
#include "preferences/SettingsDialog.h"

namespace {

using tvx::platform::MsgResult;
using tvx::platform::ShownBox;
using tvx::preferences::SettingsDialog;

// Environment variables set for one test and put back afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const QString& value) {
    saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv(name, value.toUtf8());
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      if (it->wasSet) qputenv(it->name, it->value);
      else qunsetenv(it->name);
  }

 private:
  struct Saved {
    const char* name;
    QByteArray value;
    bool wasSet;
  };
  std::vector<Saved> saved_;
};

class PreferencesWindowTest : public textopstest::TextOpsWindowTest {
 protected:
  void SetUp() override {
    TextOpsWindowTest::SetUp();
    // The desktop's folders and the home folder are the test's own.
    env_.set("XDG_CONFIG_HOME", path("xdg/config"));
    env_.set("XDG_DATA_HOME", path("xdg/data"));
    env_.set("XDG_CONFIG_DIRS", path("xdg/etc"));
    env_.set("XDG_DATA_DIRS", path("xdg/system") + QStringLiteral(":/usr/share"));
    env_.set("HOME", path("userhome"));
  }

  // Opens the settings window with the key and lets act work in it.
  void Settings(std::function<void(SettingsDialog&)> act, int key = Qt::Key_F1,
                Qt::KeyboardModifiers mods = Qt::ControlModifier) {
    dialogs_.answerWindow([act](QDialog& d) {
      auto* dialog = dynamic_cast<SettingsDialog*>(&d);
      ASSERT_NE(dialog, nullptr) << d.windowTitle().toStdString();
      act(*dialog);
    });
    editortest::pressKey(edit(), key, mods);
    EXPECT_EQ(dialogs_.pendingAnswers(), 0u);
  }
  // Ticks "txt" among all the types of the association tab and applies a change that
  // cannot be made: the tick is taken back, as what is shown is what is.
  void TakeOverTextFilesInVain() {
    Settings([&](SettingsDialog& d) {
      d.showTab(4);
      Find<QCheckBox>(d, "showAllTypes")->setChecked(true);
      auto* types = Find<QListWidget>(d, "types");
      const QList<QListWidgetItem*> txt = types->findItems(QStringLiteral("txt"), Qt::MatchExactly);
      ASSERT_EQ(txt.size(), 1);
      txt[0]->setCheckState(Qt::Checked);
      Click(d, "applyButton");
      EXPECT_EQ(txt[0]->checkState(), Qt::Unchecked);
      Click(d, "cancelButton");
    });
  }
  template <typename T>
  static T* Find(QDialog& d, const char* name) {
    T* w = d.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void Click(QDialog& d, const char* button) { Find<QPushButton>(d, button)->click(); }
  static void CtrlTab(QDialog& d, bool back) {
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(target, back ? Qt::Key_Backtab : Qt::Key_Tab,
                    back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
  }
  QString Setup(const char* key) {
    return tvx::platform::iniGetValue(tvx::platform::loadIniText(ini()).text, QStringLiteral("Setup"),
                                      QString::fromLatin1(key));
  }
  const ShownBox& LastBox() { return dialogs_.shown().back(); }
  // The last message box: a window is recorded once it closes, after the boxes it raised.
  ShownBox LastMessage() {
    for (auto it = dialogs_.shown().rbegin(); it != dialogs_.shown().rend(); ++it)
      if (it->kind == ShownBox::Kind::Message) return *it;
    ADD_FAILURE() << "no message box";
    return {};
  }

  ScopedEnv env_;
};

TEST_F(PreferencesWindowTest, TheWindowComesBackOnTheTabUsedLastAndTheKeysStepAround) {
  Open("text");
  std::vector<int> seen;
  Settings([&](SettingsDialog& d) {
    seen.push_back(d.currentTab());  // the first time: "Основные"
    CtrlTab(d, true);
    seen.push_back(d.currentTab());  // before 1 comes 5
    CtrlTab(d, false);
    seen.push_back(d.currentTab());  // after 5 comes 1
    CtrlTab(d, false);
    CtrlTab(d, false);
    seen.push_back(d.currentTab());
    // The first control of the tab has the keyboard.
    EXPECT_EQ(d.focusWidget(), Find<QLineEdit>(d, "IEList"));
    Click(d, "cancelButton");
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 5, 1, 3}));
  EXPECT_EQ(LastBox().title, QStringLiteral("Настройки программы Tavrinox"));

  // The About box in between does not make the settings forget their tab.
  dialogs_.answerWindow([](QDialog& d) {
    auto* version = d.findChild<QLabel*>(QStringLiteral("version"));
    ASSERT_NE(version, nullptr);
    // The version is the build's: numbers as the project declares them, and a date.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(tvx::preferences::ProgramVersion()).hasMatch())
        << tvx::preferences::ProgramVersion().toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4}$")).match(tvx::preferences::ReleaseDate()).hasMatch());
    EXPECT_EQ(version->text(), QStringLiteral("Версия ") + tvx::preferences::ProgramVersion() + QStringLiteral(" от ") +
                                   tvx::preferences::ReleaseDate());
    QTest::keyClick(&d, Qt::Key_Space);
    EXPECT_FALSE(d.isVisible());
  });
  editortest::pressKey(edit(), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(LastBox().title, QStringLiteral("О программе Tavrinox"));
  EXPECT_TRUE(LastBox().answered);

  Settings([&](SettingsDialog& d) { EXPECT_EQ(d.currentTab(), 3); });
  // "Настройка списка" of the language groups opens the encoding tab.
  dialogs_.answerWindow([](QDialog& d) { EXPECT_EQ(dynamic_cast<SettingsDialog&>(d).currentTab(), 2); });
  Trigger(QStringLiteral("mnu_CodeLngSL(1)"));
  Settings([&](SettingsDialog& d) { EXPECT_EQ(d.currentTab(), 2); });
}

TEST_F(PreferencesWindowTest, AppliedValuesStayAfterCancelAndOnlyChangedKeysAreWritten) {
  Open("text");
  Settings([&](SettingsDialog& d) {
    Find<QCheckBox>(d, "IsSaveBak")->setChecked(true);
    Click(d, "applyButton");
    Find<QCheckBox>(d, "IsLoadEdit")->setChecked(true);  // not applied
    Click(d, "cancelButton");
  });
  EXPECT_EQ(Setup("IsSaveBak"), QStringLiteral("-1"));
  EXPECT_EQ(Setup("IsLoadEdit"), QString());
  EXPECT_TRUE(w->context().setup().isSaveBak);
  EXPECT_FALSE(w->context().setup().isLoadEdit);

  // Ok applies before closing; the history length is read from what was typed.
  Settings([&](SettingsDialog& d) {
    EXPECT_TRUE(Find<QCheckBox>(d, "IsSaveBak")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(d, "IsLoadEdit")->isChecked());
    Find<QLineEdit>(d, "MaxLineAudit")->setText(QStringLiteral("20000"));
    Find<QCheckBox>(d, "NotHLinks")->setChecked(true);
    Click(d, "okButton");
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(Setup("MaxLineAudit"), QString());
  EXPECT_EQ(w->context().setup().maxLineAudit, 32);
  EXPECT_EQ(Setup("NotHLinks"), QStringLiteral("-1"));

  // Escape closes without applying.
  Settings([&](SettingsDialog& d) {
    Find<QCheckBox>(d, "IsAlwaysSave")->setChecked(true);
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(Setup("IsAlwaysSave"), QString());
}

TEST_F(PreferencesWindowTest, TheSecondPositionBoxFollowsTheFirst) {
  Open("text");
  Settings([&](SettingsDialog& d) {
    QCheckBox* first = Find<QCheckBox>(d, "OpenLastPos1");
    QCheckBox* second = Find<QCheckBox>(d, "OpenLastPos2");
    EXPECT_FALSE(second->isEnabled());
    first->click();
    EXPECT_TRUE(second->isEnabled());
    second->click();
    first->click();
    EXPECT_FALSE(second->isEnabled());
    QCheckBox* scan = Find<QCheckBox>(d, "ScanCode");
    QCheckBox* dos = Find<QCheckBox>(d, "ScanDOSt");
    EXPECT_EQ(dos->isEnabled(), scan->isChecked());
    scan->click();
    EXPECT_EQ(dos->isEnabled(), scan->isChecked());
    Click(d, "okButton");
  });
  // Only the second bit is on; the key waits for the close.
  EXPECT_EQ(w->context().setup().openLastPos, 2);
  EXPECT_EQ(Setup("OpenLastPos"), QString());
}

TEST_F(PreferencesWindowTest, StoredValuesOutOfRangeAreShownSafelyAndNotRewritten) {
  const QByteArray stored =
      "[Setup]\r\nMaxLineAudit=99999\r\nWrapTextMode=9\r\nOpenLastPos=-3\r\nIsSaveBak=junk\r\nIEPicters=\r\n";
  testsupport::writeAll(ini(), stored);
  Open("text");
  const QByteArray atStart = testsupport::readAll(ini());
  Settings([&](SettingsDialog& d) {
    EXPECT_EQ(Find<QLineEdit>(d, "MaxLineAudit")->text(), QStringLiteral("32"));
    EXPECT_FALSE(Find<QCheckBox>(d, "WrapTextMode")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(d, "OpenLastPos1")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>(d, "OpenLastPos2")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(d, "IsSaveBak")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(d, "IEPicters")->text(), QStringLiteral("gif;jpg;jpeg;png;art;aiff;xbm"));
    Click(d, "okButton");
  });
  EXPECT_EQ(testsupport::readAll(ini()), atStart);
}

TEST_F(PreferencesWindowTest, HelpOpensThePageAndTheReadMeOpensInAWindowOfItsOwn) {
  Open("text");
  editortest::pressKey(edit(), Qt::Key_F1, Qt::NoModifier);
  ASSERT_EQ(desktop_.opened.size(), 1u);
  EXPECT_EQ(desktop_.opened[0], QUrl(QString::fromLatin1(tvx::preferences::kHelpPage)));

  Trigger(QStringLiteral("mnu_Help(1)"));
  ASSERT_EQ(programs_.started.size(), 1u);
  EXPECT_EQ(programs_.started[0].arguments, QStringList{path("bin") + QStringLiteral("/Readme.txt")});

  // The About box's links go to the desktop's handler too.
  dialogs_.answerWindow([](QDialog& d) {
    auto* mail = d.findChild<QLabel*>(QStringLiteral("mailLink"));
    ASSERT_NE(mail, nullptr);
    Q_EMIT mail->linkActivated(QString::fromLatin1(tvx::preferences::kDeveloperMail));
  });
  editortest::pressKey(edit(), Qt::Key_F1, Qt::ShiftModifier);
  ASSERT_EQ(desktop_.opened.size(), 2u);
  EXPECT_EQ(desktop_.opened[1], QUrl(QString::fromLatin1(tvx::preferences::kDeveloperMail)));

  // A desktop without a handler is reported.
  desktop_.fail = true;
  dialogs_.answerMessage(MsgResult::Ok);
  editortest::pressKey(edit(), Qt::Key_F1, Qt::NoModifier);
  EXPECT_TRUE(LastMessage().text.contains(QStringLiteral("No application is associated with this file type")));
}

TEST_F(PreferencesWindowTest, TheFileManagerButtonsWriteItsConfigurationOrSayItIsNotThere) {
  Open("text");
  const QString caption = tvx::messages::CatalogEntry(19, 27);
  dialogs_.answerMessage(MsgResult::Ok);
  Settings([&](SettingsDialog& d) { Click(d, "fileManagerViewer"); });
  EXPECT_EQ(LastMessage().text, QStringLiteral("Не удалось найти установленный 'Double Commander'!"));
  EXPECT_EQ(LastMessage().icon, tvx::platform::MsgIcon::Information);

  const QString config = path("xdg/config/doublecmd/doublecmd.xml");
  const QByteArray fixture =
      testsupport::readAll(QStringLiteral(TAVRINOX_SOURCE_DATA_DIR "/../tests/associations/fixtures/doublecmd.xml"));
  testsupport::writeAll(config, fixture);
  dialogs_.answerMessage(MsgResult::Ok);
  dialogs_.answerMessage(MsgResult::Ok);
  Settings([&](SettingsDialog& d) {
    Click(d, "fileManagerViewer");
    Click(d, "fileManagerEditor");
  });
  EXPECT_EQ(dialogs_.shown()[dialogs_.shown().size() - 3].title, caption);
  EXPECT_TRUE(dialogs_.shown()[dialogs_.shown().size() - 3].text.startsWith(QStringLiteral("Ok!\r\n\r\n")));
  EXPECT_TRUE(dialogs_.shown()[dialogs_.shown().size() - 3].text.contains(QStringLiteral("'Double Commander'")));
  QString error;
  const auto viewer = tvx::associations::ReadExternalTool(QString::fromUtf8(testsupport::readAll(config)),
                                                          QStringLiteral("Viewer"), &error);
  ASSERT_TRUE(viewer.has_value()) << error.toStdString();
  EXPECT_TRUE(viewer->enabled);
  EXPECT_EQ(viewer->path, tvx::platform::OwnExecutable());
  EXPECT_EQ(viewer->parameters, QStringLiteral("/list"));

  // A configuration that cannot be replaced is reported and stays as it is.
  const QByteArray before = testsupport::readAll(config);
  ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0444), 0);
  dialogs_.answerMessage(MsgResult::Ok);
  {
    testsupport::WithoutFileAccessOverride asUser;
    Settings([&](SettingsDialog& d) { Click(d, "fileManagerRestore"); });
  }
  ::chmod(QFile::encodeName(config).constData(), 0644);
  EXPECT_EQ(LastMessage().icon, tvx::platform::MsgIcon::Error);
  EXPECT_EQ(testsupport::readAll(config), before);

  dialogs_.answerMessage(MsgResult::Ok);
  Settings([&](SettingsDialog& d) { Click(d, "fileManagerRestore"); });
  EXPECT_EQ(testsupport::readAll(config), fixture);
}

TEST_F(PreferencesWindowTest, AnExtensionTypedInTheAssociationTabIsTakenOverAndGivenBack) {
  testsupport::writeAll(path("xdg/config/mimeapps.list"), "[Default Applications]\ntext/plain=gedit.desktop;\n");
  testsupport::writeAll(path("xdg/data/applications/gedit.desktop"),
                        "[Desktop Entry]\nType=Application\nName=Gedit\nExec=gedit %U\n");
  Open("text");
  const QString ours = QStringLiteral("tavrinox.desktop");
  Settings([&](SettingsDialog& d) {
    d.showTab(4);
    auto* ext = Find<QLineEdit>(d, "extension");
    auto* types = Find<QListWidget>(d, "types");
    auto* action = Find<QPushButton>(d, "associationAction");
    auto* text = Find<QLineEdit>(d, "association");
    // The box starts with the document's extension; the list holds only the program's own types.
    EXPECT_EQ(ext->text(), QStringLiteral("txt"));
    EXPECT_EQ(types->count(), 0);
    EXPECT_EQ(text->text(), QStringLiteral("Gedit (gedit %U)"));
    EXPECT_EQ(action->text(), QStringLiteral("Открывать данной программой"));
    ext->clear();
    EXPECT_FALSE(action->isEnabled());
    QTest::keyClicks(ext, QStringLiteral("txt"));
    EXPECT_TRUE(action->isEnabled());
    action->click();  // every type is listed now, the typed one selected
    EXPECT_TRUE(Find<QCheckBox>(d, "showAllTypes")->isChecked());
    ASSERT_NE(types->currentItem(), nullptr);
    EXPECT_EQ(types->currentItem()->text(), QStringLiteral("txt"));
    QTest::keyClick(ext, Qt::Key_Return);  // Enter in the box is the button, not Ok
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(types->currentItem()->checkState(), Qt::Checked);
    EXPECT_EQ(action->text(), QStringLiteral("Не открывать данной программой"));
    // What taking it over would give: the type's description and the program's command.
    EXPECT_TRUE(text->text().endsWith(u'"' + tvx::platform::OwnExecutable() + QStringLiteral("\" %f)")))
        << text->text().toStdString();
    Click(d, "applyButton");
  });
  const QString list = QString::fromUtf8(testsupport::readAll(path("xdg/config/mimeapps.list")));
  EXPECT_EQ(list, QStringLiteral("[Default Applications]\ntext/plain=tavrinox.desktop\n"));
  EXPECT_EQ(tvx::platform::iniGetWholeValue(tvx::platform::loadIniText(ini()).text, QStringLiteral("Associations"),
                                            QStringLiteral("text/plain")),
            QStringLiteral("gedit.desktop;"));
  EXPECT_TRUE(QFile::exists(path("xdg/data/applications/tavrinox.desktop")));

  // The list now shows the type's extensions as the program's; unchecking them and Ok gives it back.
  Settings([&](SettingsDialog& d) {
    d.showTab(4);
    auto* types = Find<QListWidget>(d, "types");
    const QList<QListWidgetItem*> txt = types->findItems(QStringLiteral("txt"), Qt::MatchExactly);
    ASSERT_EQ(txt.size(), 1);
    EXPECT_EQ(txt[0]->checkState(), Qt::Checked);
    EXPECT_EQ(Find<QLineEdit>(d, "association")->text().left(10), QStringLiteral("Tavrinox ("));
    for (int i = 0; i < types->count(); ++i) types->item(i)->setCheckState(Qt::Unchecked);
    Click(d, "okButton");
  });
  EXPECT_EQ(testsupport::readAll(path("xdg/config/mimeapps.list")),
            QByteArray("[Default Applications]\ntext/plain=gedit.desktop;\n"));
  EXPECT_FALSE(QFile::exists(path("xdg/data/applications/tavrinox.desktop")));
}

TEST_F(PreferencesWindowTest, AReadOnlyTypeListIsReportedAndLeftAsItWas) {
  const QByteArray stored = "[Default Applications]\ntext/plain=gedit.desktop;\n";
  testsupport::writeAll(path("xdg/config/mimeapps.list"), stored);
  ASSERT_EQ(::chmod(QFile::encodeName(path("xdg/config/mimeapps.list")).constData(), 0444), 0);
  Open("text");
  dialogs_.answerMessage(MsgResult::Ok);
  {
    testsupport::WithoutFileAccessOverride asUser;
    TakeOverTextFilesInVain();
  }
  ::chmod(QFile::encodeName(path("xdg/config/mimeapps.list")).constData(), 0644);
  EXPECT_EQ(LastMessage().icon, tvx::platform::MsgIcon::Error);
  EXPECT_EQ(testsupport::readAll(path("xdg/config/mimeapps.list")), stored);
  // No backup of a change that did not happen.
  EXPECT_TRUE(tvx::platform::iniKeys(tvx::platform::loadIniText(ini()).text, QStringLiteral("Associations")).isEmpty());
}

TEST_F(PreferencesWindowTest, NoBackupIsWrittenOverASettingsFileThatCannotBeRead) {
  const QByteArray list = "[Default Applications]\ntext/plain=gedit.desktop;\n";
  testsupport::writeAll(path("xdg/config/mimeapps.list"), list);
  const QString config = path("xdg/config/doublecmd/doublecmd.xml");
  const QByteArray fixture =
      testsupport::readAll(QStringLiteral(TAVRINOX_SOURCE_DATA_DIR "/../tests/associations/fixtures/doublecmd.xml"));
  testsupport::writeAll(config, fixture);
  Open("text");
  testsupport::writeAll(ini(), "[Setup]\r\nTextCode=0\r\nIsSaveBak=-1\r\n\r\n[RecentFiles]\r\n/d/a.txt|-1|0|0\r\n");
  const QByteArray before = testsupport::readAll(ini());
  const size_t shownBefore = dialogs_.shown().size();
  {
    testsupport::UnreadableFile unreadable(ini());
    ASSERT_TRUE(unreadable.binds());
    // Taking a type over keeps the user's choice in the settings file first.
    dialogs_.answerMessage(MsgResult::Ok);
    TakeOverTextFilesInVain();
    // So does making the program the file manager's viewer.
    dialogs_.answerMessage(MsgResult::Ok);
    Settings([&](SettingsDialog& d) { Click(d, "fileManagerViewer"); });
  }
  std::vector<ShownBox> errors;
  for (size_t i = shownBefore; i < dialogs_.shown().size(); ++i)
    if (dialogs_.shown()[i].kind == ShownBox::Kind::Message) errors.push_back(dialogs_.shown()[i]);
  ASSERT_EQ(errors.size(), 2u);
  for (const ShownBox& box : errors) {
    EXPECT_EQ(box.icon, tvx::platform::MsgIcon::Error);
    EXPECT_TRUE(box.text.contains(ini())) << box.text.toStdString();
  }
  EXPECT_EQ(testsupport::readAll(ini()), before);
  EXPECT_EQ(testsupport::readAll(path("xdg/config/mimeapps.list")), list);
  EXPECT_EQ(testsupport::readAll(config), fixture);
}

TEST_F(PreferencesWindowTest, TickedLanguagesBecomeTheLanguageGroups) {
  Open("text");
  int ticked = 0;
  Settings([&](SettingsDialog& d) {
    auto* list = Find<QListWidget>(d, "Locales");
    ASSERT_GT(list->count(), 1);
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toInt() == 1058) {
        list->item(i)->setCheckState(Qt::Checked);
        ticked = 1058;
      }
    Click(d, "okButton");
  });
  ASSERT_EQ(ticked, 1058);
  const QStringList locales = Setup("Locales").split(u';');
  EXPECT_TRUE(locales.contains(QStringLiteral("1058"))) << Setup("Locales").toStdString();
  const std::vector<int>& groups = w->context().process().encoding.languageGroups;
  EXPECT_NE(std::find(groups.begin(), groups.end(), 1058), groups.end());
}

TEST_F(PreferencesWindowTest, TheAboutBoxShowsEveryLabelWhole) {
  Open("текст");
  // The size of a desktop's usual text, larger than the offscreen default.
  const QFont before = QApplication::font();
  QFont desktop = before;
  desktop.setPointSize(11);
  QApplication::setFont(desktop);
  bool seen = false;
  dialogs_.answerWindow([&seen](QDialog& d) {
    seen = true;
    QRect taken;
    for (const char* name : {"version", "description", "siteLink", "mailLink"}) {
      auto* label = Find<QLabel>(d, name);
      if (!label) continue;
      const QRect at = label->geometry();
      EXPECT_TRUE(d.rect().contains(at)) << name << " lies partly outside the box";
      // Nothing cut off: as wide and as high as its text needs.
      const QSize need = label->wordWrap() ? QSize(1, label->heightForWidth(at.width())) : label->sizeHint();
      EXPECT_GE(at.width(), need.width()) << name;
      EXPECT_GE(at.height(), need.height()) << name;
      if (label->objectName().endsWith(QLatin1String("Link"))) {
        EXPECT_FALSE(taken.intersects(at)) << "the two links overlap";
        taken = taken.united(at);
      }
    }
  });
  Trigger("mnu_Help(3)");
  QApplication::setFont(before);
  EXPECT_TRUE(seen);
}

}  // namespace
