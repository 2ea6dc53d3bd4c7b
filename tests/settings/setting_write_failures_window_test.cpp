// Settings the user changes through a command are written at once; when the settings file
// cannot take them, the user is told, as for every other such write.
#include <QMenu>
#include <functional>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "FileAccessOverride.h"
#include "encodings/EncodingTable.h"
#include "encodings/RecodeCommands.h"
#include "messages/Catalogs.h"

namespace {

using textopstest::TextOpsWindowTest;

class SettingWriteFailuresTest : public TextOpsWindowTest {
 protected:
  void F12() {
    editortest::pressKey(edit(), Qt::Key_F12, Qt::NoModifier);
    if (QMenu* m = w->menu("mnu_ListFilesS")) m->hide();
  }
  // The item of the encoding menu whose caption names the code page.
  QAction* EncodingItem(const QString& part) {
    for (QAction* a : w->findChildren<QAction*>())
      if (a->objectName().startsWith(QLatin1String("mnu_CodeText(")) && a->text().contains(part)) return a;
    return nullptr;
  }
};

TEST_F(SettingWriteFailuresTest, AChoiceTheSettingsFileCannotTakeIsReported) {
  struct Case {
    const char* key;
    QByteArray setup;                       // more of [Setup] and the sections after it
    std::function<void()> prepare, change;  // prepare runs while the file is writable
  } cases[] = {
      {"IndexFav", "IsQuickFiles=-1\r\nListCase=2\r\n\r\n[Favourite]\r\n*Work\r\n" + path("work/doc.txt").toUtf8(),
       [&] {
         F12();
         Trigger("mnu_FavorGrp(1)");
       },
       [&] { F12(); }},
      {"RecodeInd", "", [&] { edit().SetSelection(0, 3); },
       [&] {
         // Pair 0 is the default until another is used.
         Q_EMIT w->menu("mnu_ConvCode")->aboutToShow();
         ASSERT_GT(w->recodeCommands().pairs().size(), 1u);
         Trigger("mnu_ConvSel(1)");
       }},
      {"TextCode", "", [] {},
       [&] {
         QAction* item = EncodingItem("866");
         ASSERT_NE(item, nullptr);
         item->trigger();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    testsupport::writeAll(ini(), "[Setup]\r\nTextCode=0\r\nTextLoc=0\r\n" + c.setup + "\r\n");
    Open("abc");
    c.prepare();
    dialogs_ = {};
    const QByteArray before = testsupport::readAll(ini());
    ASSERT_EQ(::chmod(QFile::encodeName(ini()).constData(), 0444), 0);
    {
      testsupport::WithoutFileAccessOverride asUser;
      c.change();
    }
    ::chmod(QFile::encodeName(ini()).constData(), 0644);
    EXPECT_EQ(testsupport::readAll(ini()), before);
    EXPECT_EQ(dialogs_.shown().size(), 1u);
    for (const tvx::platform::ShownBox& box : dialogs_.shown()) {
      EXPECT_EQ(box.icon, tvx::platform::MsgIcon::Error);
      EXPECT_TRUE(box.text.startsWith(tvx::messages::CatalogText(14, 10, {ini()}))) << box.text.toStdString();
    }

    Close();
    dialogs_ = {};
  }
}

}  // namespace
