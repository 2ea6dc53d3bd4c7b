// The text's font and colours through the window: the font and colour dialogs (scripted),
// the keys that grow and shrink the font, the font schemes' menu and questions, the
// pseudo-graphics font of DOS texts and the refresh command's colours.
#include <gtest/gtest.h>

#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTimer>
#include <QMenu>
#include <QTextCursor>

#include "../document/EditorTestSupport.h"
#include "../textops/TextOpsWindow.h"
#include "appearance/AppearanceCommands.h"
#include "encodings/EncodingTable.h"
#include "host/WindowContext.h"
#include "platform/QtDialogs.h"
#include "platform/IcuConvert.h"
#include "settings/Settings.h"

namespace {

using textopstest::MsgResult;
using tvx::platform::FontChoice;
using tvx::platform::ShownBox;

class AppearanceWindowTest : public textopstest::TextOpsWindowTest {
 protected:
  // The editor's font and colours as the user sees them.
  QFont ViewFont() { return edit().RichEdithWnd()->font(); }
  QColor ViewText() { return edit().RichEdithWnd()->palette().color(QPalette::Text); }
  QColor ViewBack() { return edit().RichEdithWnd()->palette().color(QPalette::Base); }
  QString FontKey(const char* key) { return tvx::settings::ReadIniString("Font", key, ini()); }
  QString SchemeKey(int k) { return tvx::settings::ReadIniString("FontsList", QString::number(k), ini()); }
  tvx::appearance::AppearanceCommands& looks() { return w->appearanceCommands(); }
  QString Caption(const QString& item) {
    QAction* a = w->menuItem(item);
    return a ? a->text() : QStringLiteral("(none)");
  }
  // The text is as it was and nothing was added to Undo.
  void ExpectDocumentUntouched() {
    EXPECT_FALSE(w->documentCommands().IsModified());
    EXPECT_FALSE(edit().CanUndo());
  }
  void PressCtrlKeypad(int key) {
    editortest::pressKey(edit(), key, Qt::ControlModifier | Qt::KeypadModifier, {},
                         key == Qt::Key_Plus ? 78 + 8 : 74 + 8);
  }
  int EncodingRowOfKind(int kind) { return tvx::encodings::FindRowByKind(process_->encoding, kind); }
};

TEST_F(AppearanceWindowTest, ChosenFontAppliesAndIsTheFontOfTheNextWindow) {
  Open("Первая строка\nвторая");
  // Nothing stored: the defaults.
  EXPECT_EQ(looks().current().fontName, QStringLiteral("Courier New"));
  EXPECT_EQ(ViewFont().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(ViewFont().pointSize(), 10);

  // Cancelled: nothing changes, nothing is written.
  dialogs_.answerFont(std::nullopt);
  Trigger("mnu_Font");
  ASSERT_EQ(dialogs_.shown().back().kind, ShownBox::Kind::Font);
  // Courier New is not installed: the dialog opens on the family that stands in for it.
  EXPECT_EQ(dialogs_.shown().back().initialFont.family, QFontInfo(ViewFont()).family());
  EXPECT_EQ(dialogs_.shown().back().initialFont.pointSize, 10);
  EXPECT_EQ(FontKey("Name"), QString());

  dialogs_.answerFont(FontChoice{"DejaVu Serif", 14, true, false, true, false});
  Trigger("mnu_Font");
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(ViewFont().pointSize(), 14);
  EXPECT_TRUE(ViewFont().bold());
  EXPECT_TRUE(ViewFont().underline());
  ExpectDocumentUntouched();
  // The substitution list wears the same font.
  auto* list = w->findChild<QWidget*>(QStringLiteral("List1"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(list->font().pointSize(), 14);
  // Only the keys that changed.
  EXPECT_EQ(FontKey("Name"), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(FontKey("Size"), QStringLiteral("14"));
  EXPECT_EQ(FontKey("Bold"), QStringLiteral("-1"));
  EXPECT_EQ(FontKey("Italic"), QString());
  EXPECT_EQ(FontKey("CharSet"), QString());
  EXPECT_EQ(FontKey("Color"), QString());

  Close();
  Open("другой текст");
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(ViewFont().pointSize(), 14);
  EXPECT_TRUE(ViewFont().bold());
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(AppearanceWindowTest, EachModeHasItsOwnColoursAndTheMenuSaysWhich) {
  Open("текст");
  const QColor systemText = QGuiApplication::palette().color(QPalette::Text);
  const QColor systemBack = QGuiApplication::palette().color(QPalette::Base);
  EXPECT_EQ(ViewText(), systemText);
  EXPECT_EQ(ViewBack(), systemBack);

  const struct {
    bool editMode;
    int item;
    QColor chosen;
    const char* key;
    const char* caption;
  } cases[] = {
      {true, 0, QColor(0x10, 0x20, 0x30), "BackColor1", "Цвет фона (режим правки)        [Alt+Shift+B]"},
      {true, 1, QColor(0xF0, 0xE0, 0xD0), "Color", "Цвет текста (режим правки)      [Alt+Ctrl+B]"},
      {false, 0, QColor(0x01, 0x02, 0x03), "BackColor2", "Цвет фона (режим просмотра)        [Alt+Shift+B]"},
      {false, 1, QColor(0xA0, 0xB0, 0xC0), "Color2", "Цвет текста (режим просмотра)      [Alt+Ctrl+B]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    if (w->document().editMode != c.editMode) Trigger("mnu_Edit");
    ASSERT_EQ(w->document().editMode, c.editMode);
    const QString item = QStringLiteral("mnu_bColorM(%1)").arg(c.item);
    EXPECT_EQ(Caption(item), QString::fromUtf8(c.caption));
    dialogs_.answerColour(c.chosen);
    Trigger(item);
    EXPECT_EQ(c.item == 0 ? ViewBack() : ViewText(), c.chosen);
    const qint64 number = c.chosen.red() | (c.chosen.green() << 8) | (c.chosen.blue() << 16);
    EXPECT_EQ(FontKey(c.key), QString::number(number));
    ExpectDocumentUntouched();
  }
  // Each mode shows its own pair again.
  Trigger("mnu_Edit");
  ASSERT_TRUE(w->document().editMode);
  EXPECT_EQ(ViewBack(), QColor(0x10, 0x20, 0x30));
  EXPECT_EQ(ViewText(), QColor(0xF0, 0xE0, 0xD0));
  // The list takes the edit-mode pair.
  auto* list = w->findChild<QWidget*>(QStringLiteral("List1"));
  EXPECT_EQ(list->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
  Trigger("mnu_Edit");
  EXPECT_EQ(ViewBack(), QColor(0x01, 0x02, 0x03));
  EXPECT_EQ(ViewText(), QColor(0xA0, 0xB0, 0xC0));
  // A cancelled colour dialog changes nothing.
  dialogs_.answerColour(std::nullopt);
  Trigger("mnu_bColorM(0)");
  EXPECT_EQ(dialogs_.shown().back().initialColour, QColor(0x01, 0x02, 0x03));
  EXPECT_EQ(ViewBack(), QColor(0x01, 0x02, 0x03));
  EXPECT_EQ(FontKey("BackColor2"), QString::number(0x030201));
}

TEST_F(AppearanceWindowTest, RefreshGivesTheWholeTextTheColoursOfTheMode) {
  Open("раз два три");
  dialogs_.answerColour(QColor(0x33, 0x66, 0x99));
  Trigger("mnu_bColorM(0)");
  // A colour left on some characters, as a search trace leaves it.
  Select(4, 7);
  edit().SetSelBackColor(Qt::yellow);
  edit().SetDefaultColours(Qt::red, Qt::green);
  const bool wasModified = w->documentCommands().IsModified();
  Trigger("mnu_FontSetDef");
  EXPECT_EQ(ViewBack(), QColor(0x33, 0x66, 0x99));
  EXPECT_EQ(ViewText(), QGuiApplication::palette().color(QPalette::Text));
  QTextCursor c(edit().findChild<QTextDocument*>());
  c.setPosition(5);
  EXPECT_NE(c.charFormat().background().color(), QColor(Qt::yellow));
  EXPECT_EQ(w->documentCommands().IsModified(), wasModified);
}

TEST_F(AppearanceWindowTest, KeypadPlusAndMinusStepTheSizeAndStopAtOnePoint) {
  testsupport::writeAll(ini(), "[Font]\r\nSize=2\r\n");
  Open("текст");
  EXPECT_EQ(ViewFont().pointSize(), 2);
  PressCtrlKeypad(Qt::Key_Minus);
  EXPECT_EQ(ViewFont().pointSize(), 1);
  EXPECT_EQ(FontKey("Size"), QStringLiteral("1"));  // written at once
  PressCtrlKeypad(Qt::Key_Minus);
  EXPECT_EQ(ViewFont().pointSize(), 1);
  EXPECT_EQ(FontKey("Size"), QStringLiteral("1"));
  PressCtrlKeypad(Qt::Key_Plus);
  PressCtrlKeypad(Qt::Key_Plus);
  EXPECT_EQ(ViewFont().pointSize(), 3);
  EXPECT_EQ(FontKey("Size"), QStringLiteral("3"));
  EXPECT_EQ(Text(), QStringLiteral("текст"));
  ExpectDocumentUntouched();
}

TEST_F(AppearanceWindowTest, SchemesAreAddedUpToTenAndChosenByKey) {
  Open("текст");
  EXPECT_EQ(Caption("mnu_FontS(0)"), QStringLiteral("Список пуст"));
  EXPECT_FALSE(w->menuItem("mnu_FontS(0)")->isEnabled());
  EXPECT_FALSE(w->menuItem("mnu_SchemeDelAll")->isEnabled());

  // The proposed name is the font and its size.
  dialogs_.answerInput(std::nullopt);
  Trigger("mnu_SchemeAdd");
  EXPECT_EQ(dialogs_.shown().back().title, QStringLiteral("Правка списка установок шрифта и фона"));
  EXPECT_EQ(dialogs_.shown().back().initialText, QStringLiteral("Courier New (10)"));
  EXPECT_EQ(SchemeKey(1), QString());

  // Eleven schemes, each with its own size.
  for (int i = 1; i <= 11; ++i) {
    dialogs_.answerFont(FontChoice{"DejaVu Sans", 10 + i, false, false, false, false});
    Trigger("mnu_Font");
    dialogs_.answerInput(QStringLiteral("S%1").arg(i));
    Trigger("mnu_SchemeAdd");
  }
  EXPECT_EQ(looks().schemes().size(), 10u);
  // The oldest has gone; the others moved up and the new one is the tenth.
  EXPECT_EQ(Caption("mnu_FontS(0)"), QStringLiteral("S2   [Ctrl+Shift+1]"));
  EXPECT_EQ(Caption("mnu_FontS(8)"), QStringLiteral("S10   [Ctrl+Shift+9]"));
  EXPECT_EQ(Caption("mnu_FontS(9)"), QStringLiteral("S11   [Ctrl+Shift+0]"));
  EXPECT_EQ(w->menuItem("mnu_FontS(10)"), nullptr);
  EXPECT_EQ(SchemeKey(1).section(u';', 0, 2), QStringLiteral("S2;DejaVu Sans;12"));
  EXPECT_EQ(SchemeKey(10).section(u';', 0, 2), QStringLiteral("S11;DejaVu Sans;21"));
  EXPECT_EQ(Caption("mnu_SchemeDelS(9)"), QStringLiteral("S11   [Ctrl+Shift+0]"));
  EXPECT_TRUE(w->menuItem("mnu_SchemeDelAll")->isEnabled());

  // Ctrl+Shift+1 is the first scheme, Ctrl+Shift+0 the tenth.
  editortest::pressKey(edit(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, {}, 2 + 8);
  EXPECT_EQ(ViewFont().pointSize(), 12);
  EXPECT_EQ(FontKey("Size"), QStringLiteral("12"));
  editortest::pressKey(edit(), Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier, {}, 11 + 8);
  EXPECT_EQ(ViewFont().pointSize(), 21);
  ExpectDocumentUntouched();

  // The next window reads the same ten.
  Close();
  Open("текст");
  EXPECT_EQ(looks().schemes().size(), 10u);
  EXPECT_EQ(Caption("mnu_FontS(9)"), QStringLiteral("S11   [Ctrl+Shift+0]"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(AppearanceWindowTest, SchemesAreReplacedRenamedAndDeletedAfterAQuestion) {
  testsupport::writeAll(ini(),
                        "[FontsList]\r\n1=Один;Arial;11;0;0;1;255;0;0;255\r\n2=Два;Verdana;12\r\n3=Три;Serif;13\r\n");
  Open("текст");
  ASSERT_EQ(looks().schemes().size(), 3u);

  // Replace: No keeps it, Yes stores the current look under the same name.
  dialogs_.answerMessage(MsgResult::No);
  Trigger("mnu_SchemeReplS(1)");
  EXPECT_EQ(dialogs_.shown().back().text,
            QStringLiteral("Запомнить текущие настройки шрифта и фона для существующей строки 'Два   [Ctrl+Shift+2]' списка?"));
  EXPECT_EQ(SchemeKey(2), QStringLiteral("Два;Verdana;12"));
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_SchemeReplS(1)");
  EXPECT_EQ(SchemeKey(2), QStringLiteral("Два;Courier New;10;0;0;1;-2147483640;-2147483643;-2147483643;-2147483640"));

  // Rename: the current name is offered; an empty answer keeps it.
  dialogs_.answerInput(QStringLiteral("  "));
  Trigger("mnu_SchemeNameS(2)");
  EXPECT_EQ(dialogs_.shown().back().initialText, QStringLiteral("Три"));
  EXPECT_EQ(dialogs_.shown().back().text, QStringLiteral("Смените наименование текущей строки списка"));
  dialogs_.answerInput(QStringLiteral("Третий"));
  Trigger("mnu_SchemeNameS(2)");
  EXPECT_EQ(SchemeKey(3), QStringLiteral("Третий;Serif;13;0;0;1;-2147483640;-2147483643;-2147483643;-2147483640"));
  EXPECT_EQ(Caption("mnu_FontS(2)"), QStringLiteral("Третий   [Ctrl+Shift+3]"));

  // Delete the first: the others move down a key and the highest key is emptied.
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_SchemeDelS(0)");
  EXPECT_EQ(dialogs_.shown().back().text, QStringLiteral("Удалить строку 'Один   [Ctrl+Shift+1]' из списка?"));
  EXPECT_TRUE(SchemeKey(1).startsWith(QStringLiteral("Два;Courier New")));
  EXPECT_TRUE(SchemeKey(2).startsWith(QStringLiteral("Третий;Serif")));
  EXPECT_EQ(SchemeKey(3), QString());
  EXPECT_EQ(Caption("mnu_FontS(1)"), QStringLiteral("Третий   [Ctrl+Shift+2]"));
  EXPECT_EQ(w->menuItem("mnu_FontS(2)"), nullptr);
  EXPECT_EQ(w->menuItem("mnu_SchemeDelS(2)"), nullptr);

  // Delete all: No keeps them; Yes empties the list and the menu.
  dialogs_.answerMessage(MsgResult::No);
  Trigger("mnu_SchemeDelAll");
  EXPECT_EQ(looks().schemes().size(), 2u);
  dialogs_.answerMessage(MsgResult::Yes);
  Trigger("mnu_SchemeDelAll");
  EXPECT_EQ(dialogs_.shown().back().text, QStringLiteral("Удалить все строки списка?"));
  EXPECT_EQ(SchemeKey(1), QString());
  EXPECT_EQ(SchemeKey(2), QString());
  EXPECT_EQ(Caption("mnu_FontS(0)"), QStringLiteral("Список пуст"));
  EXPECT_FALSE(w->menuItem("mnu_FontS(0)")->isEnabled());
  EXPECT_EQ(w->menuItem("mnu_FontS(1)"), nullptr);
  // A key for a scheme that is not there does nothing.
  editortest::pressKey(edit(), Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, {}, 2 + 8);
  EXPECT_EQ(ViewFont().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

TEST_F(AppearanceWindowTest, AChosenSchemeSetsFontAndColoursOfBothModes) {
  testsupport::writeAll(ini(), "[FontsList]\r\n1=Ночь;DejaVu Sans;16;-1;-1;204;16777215;0;2105376;65280\r\n");
  Open("текст");
  Trigger("mnu_FontS(0)");
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Sans"));
  EXPECT_EQ(ViewFont().pointSize(), 16);
  EXPECT_TRUE(ViewFont().italic());
  EXPECT_EQ(ViewText(), QColor(Qt::white));
  EXPECT_EQ(ViewBack(), QColor(Qt::black));
  EXPECT_EQ(FontKey("CharSet"), QStringLiteral("204"));
  EXPECT_EQ(FontKey("BackColor2"), QStringLiteral("2105376"));
  ExpectDocumentUntouched();
  Trigger("mnu_Edit");
  EXPECT_EQ(ViewText(), QColor(0, 0xFF, 0));
  EXPECT_EQ(ViewBack(), QColor(0x20, 0x20, 0x20));
}

// Stored values that make no sense: each falls back to its default, and the window works.
TEST_F(AppearanceWindowTest, BadStoredValuesTakeTheirDefaults) {
  testsupport::writeAll(ini(),
                        "[Font]\r\nName=\r\nSize=0\r\nCharSet=999\r\nColor=16777216\r\nBackColor1=-5\r\n"
                        "Color2=255\r\n");
  Open("текст");
  EXPECT_EQ(looks().current().fontName, QStringLiteral("Courier New"));
  EXPECT_EQ(ViewFont().pointSize(), 10);
  EXPECT_EQ(looks().current().charSet, 1);
  EXPECT_EQ(ViewText(), QGuiApplication::palette().color(QPalette::Text));
  EXPECT_EQ(ViewBack(), QGuiApplication::palette().color(QPalette::Base));
  Trigger("mnu_Edit");
  EXPECT_EQ(ViewText(), QColor(255, 0, 0));
  // Nothing is written back by itself.
  EXPECT_EQ(FontKey("Size"), QStringLiteral("0"));
}

TEST_F(AppearanceWindowTest, AFontTheSystemLacksFallsBackToAMonospacedOne) {
  testsupport::writeAll(ini(), "[Font]\r\nName=No Such Font Anywhere\r\nSize=12\r\n");
  Open("текст");
  EXPECT_EQ(looks().current().fontName, QStringLiteral("No Such Font Anywhere"));
  EXPECT_EQ(ViewFont().pointSize(), 12);
  // Every character as wide as every other.
  const QFontMetrics metrics(ViewFont());
  EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'W'))
      << QFontInfo(ViewFont()).family().toStdString();
  EXPECT_EQ(metrics.horizontalAdvance(u'.'), metrics.horizontalAdvance(u'Ж'));
  // The name stays the user's: another system may have it.
  dialogs_.answerColour(QColor(1, 1, 1));
  Trigger("mnu_bColorM(1)");
  EXPECT_EQ(FontKey("Name"), QStringLiteral("No Such Font Anywhere"));
}

// A text detected as DOS is shown in a font with the box-drawing characters until another
// encoding is used; the user's font is never replaced in the settings by it.
TEST_F(AppearanceWindowTest, ADosTextWearsThePseudoGraphicsFontUntilAnotherEncoding) {
  testsupport::writeAll(ini(), "[Setup]\r\nScanCode=-1\r\nScanDOSt=-1\r\n\r\n[Font]\r\nName=DejaVu Serif\r\nCharSet=204\r\n");
  const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю.\n");
  const QString box = QStringLiteral("╔══════╗\n║ Итог ║\n╚══════╝\n");
  testsupport::writeAll(path("work/dos.txt"), tvx::platform::encodeCodePage(russian + box + russian, 866));
  testsupport::writeAll(path("work/win.txt"), tvx::platform::encodeCodePage(russian + russian, 1251));

  w = start({"/edit", path("work/dos.txt")});
  const int dosPlus = EncodingRowOfKind(tvx::encodings::kKindDosPlus);
  ASSERT_GE(dosPlus, 6);
  ASSERT_EQ(process_->encoding.currentEncoding, dosPlus);
  EXPECT_TRUE(Text().contains(QStringLiteral("║ Итог ║")));
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_TRUE(looks().pseudoGraphicsFontOn());
  EXPECT_EQ(FontKey("Name"), QStringLiteral("DejaVu Serif"));
  ExpectDocumentUntouched();

  // Another encoding chosen for the same file: the user's font is back.
  const int win = EncodingRowOfKind(tvx::encodings::kKindWin);
  ASSERT_TRUE(w->context().RunCommand(QStringLiteral("mnu_CodeText(%1)").arg(win)));
  ASSERT_EQ(process_->encoding.currentEncoding, win);
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(looks().current().charSet, 204);
  EXPECT_FALSE(looks().pseudoGraphicsFontOn());

  // Detected again on opening; then a Windows text puts the user's font back.
  w->documentCommands().FileOpen(path("work/dos.txt"), tvx::encodings::kRowAutomatic);
  ASSERT_EQ(process_->encoding.currentEncoding, dosPlus);
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Sans Mono"));
  w->documentCommands().FileOpen(path("work/win.txt"), tvx::encodings::kRowAutomatic);
  ASSERT_EQ(process_->encoding.currentEncoding, win);
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(FontKey("Name"), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(FontKey("CharSet"), QStringLiteral("204"));
  EXPECT_EQ(dialogs_.unanswered(), 0);
}

// Each settings group has its own look and schemes: a switch reads them from the new file,
// and later changes go there.
TEST_F(AppearanceWindowTest, ASettingsGroupSwitchReadsTheLookOfTheNewFile) {
  testsupport::writeAll(ini(), "[IniFiles]\r\nGroups=Web\r\nWeb.Item=Веб\r\nWeb.File=web.ini\r\nWeb.Mask=htm\r\n"
                               "[Font]\r\nName=DejaVu Serif\r\nSize=11\r\n");
  testsupport::writeAll(path("web.ini"), "[Font]\r\nSize=17\r\nBackColor1=255\r\n[FontsList]\r\n1=Веб;DejaVu Sans\r\n");
  Open("текст");
  EXPECT_EQ(ViewFont().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_TRUE(looks().schemes().empty());
  w->menuItem("mnu_CurIniM(1)")->trigger();
  ASSERT_EQ(process_->settings.currentPath, path("web.ini"));
  EXPECT_EQ(ViewFont().family(), QStringLiteral("Courier New"));
  EXPECT_EQ(ViewFont().pointSize(), 17);
  EXPECT_EQ(ViewBack(), QColor(255, 0, 0));
  ASSERT_EQ(looks().schemes().size(), 1u);
  EXPECT_EQ(Caption("mnu_FontS(0)"), QStringLiteral("Веб   [Ctrl+Shift+1]"));
  PressCtrlKeypad(Qt::Key_Plus);
  EXPECT_EQ(tvx::settings::ReadIniString("Font", "Size", path("web.ini")), QStringLiteral("18"));
  EXPECT_EQ(FontKey("Size"), QStringLiteral("11"));
}

TEST_F(AppearanceWindowTest, TheRealFontDialogOpensOnTheFontTheTextIsShownIn) {
  tvx::platform::QtDialogs real;
  testsupport::writeAll(path("work/doc.txt"), "текст");
  auto win = start({"/edit", path("work/doc.txt")}, real);
  QWidget* view = win->TextCmd()->RichEdithWnd();
  const QString shown = QFontInfo(view->font()).family();
  QString offered;
  int offeredSize = 0;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    offered = dialog->currentFont().family();
    offeredSize = dialog->currentFont().pointSize();
    dialog->accept();  // OK without a change
  });
  poll.start();
  win->menuItem("mnu_Font")->trigger();
  EXPECT_EQ(offered, shown);
  EXPECT_EQ(offeredSize, 10);
  // Nothing was changed, so nothing changes.
  EXPECT_EQ(QFontInfo(view->font()).family(), shown);
  EXPECT_EQ(win->appearanceCommands().current().fontName, QStringLiteral("Courier New"));
  EXPECT_EQ(FontKey("Name"), QString());
  EXPECT_TRUE(win->close());
}

}  // namespace
