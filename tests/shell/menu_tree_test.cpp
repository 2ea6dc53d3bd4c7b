/*
 * Builds the menu bar of a plain QMainWindow with BuildMenuBar and checks it against a
 * hand-written tree: Walk turns the built actions into name|caption|shortcut|flags lines, which
 * are compared with the tree's lines one by one. Other tests use the returned MenuBarItems, which
 * finds actions and menus by object name, to check the top-level order, the checkable toggles and
 * that every (N) array has an element 0. Captions are checked for accidental mnemonics, with
 * MenuText doubling an ampersand. Key events sent to a focused widget must fire only the real
 * shortcuts of visible, enabled items, and the builder keeps the first of two equal shortcuts and
 * reports the rest in shortcutProblems.
 */
#include "shell/MenuBar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include "messages/Catalogs.h"

namespace {

using tvx::shell::BuildMenuBar;
using tvx::messages::CatalogEntry;
using tvx::shell::MenuBarItems;
using tvx::shell::MenuRow;
using tvx::host::MenuText;

// The whole menu bar as the user meets it: name|caption|shortcut|flags, each level
// indented two blanks more than its menu. Flags: sep, runtime (caption filled in later),
// disabled, hidden, checked. Kept apart from the builder's table on purpose.
constexpr char kExpectedTree[] = R"tree(
    mnu_File|Файл||
      mnu_New|Новый|Ctrl+N|
      mnu_Open|Открыть ...|Ctrl+O|
      mnu_ReLoadIni|Переоткрыть|Ctrl+R|
      mnu_history|Последние||
        mnu_FileLasted(0)|||runtime,disabled
        mnu_t15|||sep
        mnu_FileLast|Назад    [Alt + Стрелка вверх]||disabled
        mnu_FileNext|Вперед  [Alt + Стрелка вниз]||disabled
        mnu_historyMsg|Посмотреть всю историю открытий ...||
      mnu_t13|||sep
      mnu_Save|Сохранить      [F2]|Ctrl+S|disabled
      mnu_SaveAs|Сохранить как ...|Shift+F2|
      mnu_t5|||sep
      mnu_printConfig|Настройка печати||
        mnu_printSetup|Настройка принтера   [Ctrl+Shift+P]||
        mnu_printPage|Макет страницы          [Alt+P]||
        mnu_printPreview|Предварительный просмотр||disabled
      mnu_print|Печать|Ctrl+P|
      mnu_t14|||sep
      mnu_Run|Открыть в ... [F8]||
        mnu_RunFile(0)|По умолчанию  [Alt+F8]||
      mnu_Prop|Свойства|Ctrl+F9|
      mnu_t16|||sep
      mnu_Quit|Выход            [Esc]||
    mnu_Work|Правка||
      mnu_Undo|Отменить|Ctrl+Z|
      mnu_Redo|Вернуть     [Ctrl+Shift+Z]||
      mnu_t4|||sep
      mnu_Cut|Вырезать|Ctrl+X|
      mnu_copy|Копировать|Ctrl+C|
      mnu_Paste|Вставить|Ctrl+V|
      mnu_t7|||sep
      mnu_SelectAll|Выделить все|Ctrl+A|
      mnu_GotoPos|Перейти на||
        mnu_GotoPosSim(0)|Cимвол в строке  [Alt+Shift+1]||
        mnu_GotoPosSim(1)|Символ в тексте  [Alt+Shift+2]||
        mnu_GotoPosSim(2)|Строку в тексте    [Alt+Shift+3]||
        mnu_t1|||sep
        mnu_GotoPosBeg(0)|Начало текста      [Ctrl+Home]||
        mnu_GotoPosBeg(1)|Конец текста        [Ctrl+End]||
      mnu_FindRepls|Поиск, замена||
        mnu_FindRepl|Найти ...|Ctrl+F|
        mnu_ReplFind|Заменить ...|Ctrl+H|
        mnu_sep100|||sep
        mnu_Finding(0)|Искать вниз по тексту|F3|
        mnu_Finding(1)|Искать вверх по тексту|Shift+F3|
        mnu_Finding(2)|Искать вниз с начала текста|Ctrl+F3|
        mnu_Finding(3)|Искать вверх с конца текста|Ctrl+Shift+F3|
      mnu_Str|Строки (абзацы)||
        mnu_StrEdit(0)|Выделить предыдущую                 [Shift+Alt+Вверх]||
        mnu_StrEdit(1)|Выделить текущую и следующие  [Shift+Alt+Вниз]||
        mnu_StrEdit(2)|||sep
        mnu_StrEdit(3)|Удалить                                    [Ctrl+Y]||
        mnu_StrEdit(4)|Удалить только пустые          [Ctrl+Shift+Y]||
        mnu_StrEdit(5)|||sep
        mnu_StrEdit(6)|Увеличить отступ слева          [Tab]||
        mnu_StrEdit(7)|Уменьшить отступ слева         [Shift+Tab]||
        mnu_StrEdit(8)|Отступать TAB-ом или Пробелом [Ctrl+Shift+Tab]||
        mnu_StrEdit(9)|Убрать отступ слева                       [Alt+1]||
        mnu_StrEdit(10)|Убрать пробелы и Tabs справа      [Alt+2]||
        mnu_StrEdit(11)|||sep
        mnu_StrEdit(12)|Вставить текст в начало          [Alt+3]||
        mnu_StrEdit(13)|Удалить текст в начале           [Alt+4]||
        mnu_StrEdit(14)|Вставить текст в конец||
        mnu_StrEdit(15)|Удалить текст в конце||
        mnu_StrEdit(16)|||sep
        mnu_StrEdit(17)|С заглавной буквы                         [Alt+5]||
        mnu_StrEdit(18)|||sep
        mnu_StrEdit(19)|Сортировка строк (текст)             [Alt+6]||
        mnu_StrEdit(20)|Сортировка строк (точная)           [Alt+7]||
        mnu_StrEdit(21)|Сортировка без дублей (текст)     [Alt+8]||
        mnu_StrEdit(22)|Сортировка без дублей (точная)   [Alt+9]||
      mnu_EdFile|Файловые операции||
        mnu_EdS(0)|Вставить текст из файла|Shift+F8|
        mnu_EdS(1)|Сохранить текст в файле|Ctrl+F8|
        mnu_EdS(2)|Добавить в конец файла|Ctrl+Shift+F8|
        mnu_EdS(3)|Добавить в конец файла (+CR)|Ctrl+Shift+F9|
      mnu_Other|Преобразовать текст||
        mnu_OtherS(0)|маленькие буквы|Ctrl+T|
        mnu_OtherS(1)|БОЛЬШИЕ буквы|Ctrl+G|
        mnu_OtherS(2)|Заглавные буквы|Ctrl+U|
        mnu_OtherS(3)|иНВЕРСИЯ регистра|Ctrl+J|
        mnu_OtherS(4)|Инверсия раскладки|Ctrl+I|
      mnu_MultiRepl|Мульти-замена  [Alt+R]||
        mnu_MultiReplS(0)|||runtime,disabled
        mnu_tt1|||sep
        mnu_MultiReplEd|Правка списка||
          mnu_MultiReplEdS(0)|Добавить||
          mnu_MultiReplEdS(1)|Изменить||
            mnu_MultiReplEdEdS(0)|||runtime
          mnu_MultiReplEdS(2)|Переименовать||
            mnu_MultiReplEdNameS(0)|||runtime
          mnu_MultiReplEdS(3)|Удалить||
            mnu_MultiReplEdDelS(0)|||runtime
      mnu_EdExec|Выполнить текст как ...||
        mnu_ExecSel(0)|Командная строка    [Alt+Shift+Enter]||
        mnu_ExecSel(1)|Файл в новом окне    [Alt+Enter]||
      mnu_ConvCode|Перекодировка [Shift+F6]||
        mnu_ConvSel(0)|||runtime
      mnu_t18|||sep
      mnu_ListSubString|Список подстановок||
        mnu_ListSubStr|||runtime
        mnu_ListSubStrRe|Обновить                  [Ctrl+R]||disabled
        mnu_ListSubStrSave|Сохранить                [Ctrl+S]||disabled
        mnu_t19|||sep
        mnu_ListSubStrAdd|Добавить строку     [Insert]||disabled
        mnu_ListSubStrEdit|Заменить строку      [Shift+Insert]||disabled
        mnu_ListSubStrEditS|Правка строки         [Ctrl+Insert]||disabled
        mnu_ListSubStrDel|Удалить строку       [Delete]||disabled
        mnu_ListSubStrDelAll|Удалить все             [Shift+Delete]||disabled
        mnu_t190|||sep
        mnu_ListSubStrPut|Вставить строку      [Enter], [Пробел]||disabled
      mnu_OrfoGram|Правописание||
        mnu_OrfoScan|Проверка на ошибки|F7|
        mnu_OrfoScan_Next|Вперед по ошибкам|Shift+F7|
        mnu_OrfoScan_Prev|Назад по ошибкам|Ctrl+F7|
        mnu_OrfoScan_Stat|Результат проверки|Ctrl+Shift+F7|
        mnu_t30|||sep
        mnu_Orfo|Проверка орфографии||
        mnu_Gram|Проверка грамматики||
      mnu_EditAlso|Дополнительно||
        mnu_PasteAuto(0)|Режим авто-вставки из буфера обмена        [Ctrl+Shift+C]||
        mnu_PasteAuto(1)|Вставка большого текста из буфера обмена  [Ctrl+Shift+V]||
    mnu_view|Вид||
      mnu_Edit|Редактирование|Ctrl+E|checked
      mnu_WrapText|Перенос строк текста|Ctrl+W|
      mnu_IsQuickFiles|Менеджер файлов|Shift+F9|
      mnu_t12|||sep
      mnu_Code|Кодировка текста  [F6]||
        mnu_CodeText(0)|||runtime
        mnu_CodeLng|||runtime
          mnu_CodeLngS(0)|||runtime
          mnu_CodeLngSL(0)|||sep
          mnu_CodeLngSL(1)|Настройка списка||
        mnu_t81|||sep
        mnu_AutoScanedCode|Авто-определить кодировку   [Ctrl+\]||
      mnu_Fnt|Шрифт и фон текста  [Alt+B]||
        mnu_Font|Текущий шрифт     [Ctrl+B]||
        mnu_bColorM(0)|||runtime
        mnu_bColorM(1)|||runtime
        mnu_t24|||sep
        mnu_FontS(0)|||runtime
        mnu_t240|||sep
        mnu_Scheme|Правка списка       [Ctrl+Shift+B]||
          mnu_SchemeAdd|Добавить||
          mnu_SchemeRepl|Заменить||
            mnu_SchemeReplS(0)|||runtime
          mnu_SchemeDel|Удалить||
            mnu_SchemeDelS(0)|||runtime
            mnu_t68|||sep
            mnu_SchemeDelAll|Весь список||
          mnu_SchemeName|Переименовать||
            mnu_SchemeNameS(0)|||runtime
      mnu_SetupIEPicters|Просмотр файлов-картинок||hidden
        mnu_SetupIEPictersWidth|Вписать картинку по ширине окна  [1]||
        mnu_SetupIEPictersHeight|Вписать картинку по высоте окна   [2]||
      mnu_ToolBarS|Панели инструментов||
        mnu_Tlbs(0)|Стандартная||
        mnu_Tlbs(1)|Поиск - замена||
        mnu_Tlbs(2)|Стандартная WEB||
        mnu_Tlbs(3)|Состояние||
        mnu_t63|||sep
        mnu_ToolBarSetup|Настройка||
          mnu_SetupStatusBar_PozS(0)|Отображать тек.позицию в строке, строку в тексте||checked
          mnu_SetupStatusBar_PozS(1)|Отображать текущую позицию в тексте||
          mnu_SetupStatusBar_Poz(0)|||sep
          mnu_SetupStatusBar_Poz(1)|Отображать Dec-код тек.символа||
          mnu_SetupStatusBar_Poz(2)|Отображать Hex-код тек.символа||
      mnu_Tool|Настройки программы|Ctrl+F1|
      mnu_t35|||sep
      mnu_FontSetDef|Обновить|F5|
    mnu_Window|Окно||
      mnu_NewWindow|Новое                   [Ctrl+Shift+N]||
      mnu_OpenNew|Открыть в новом         [Alt+F5]||
      mnu_t31|||sep
      mnu_WinIconic|Свернуть текущее  [Shift+Esc]||
      mnu_WinIconicAll|Свернуть все окна||
      mnu_WinClose|Закрыть все кроме текущего||
      mnu_WinCloseAll|Закрыть все окна        [Ctrl+Q]||
      mnu_t32|||sep
      mnu_WinCase|Перейти на другое   [Ctrl+Tab]||
      mnu_ListWin|Список окон                      [F9]||
        mnu_ListWind(0)|||runtime
      mnu_WinApp|Настройка||
        mnu_FullScreen|Во весь экран|F4|
        mnu_WinApp_Eqv|Точно над другим||
        mnu_WinApp_StoreClose|Запоминать при закрытии||
        mnu_t21|||sep
        mnu_WinApp_Save|Запомнить позицию|Shift+F4|
        mnu_WinApp_Def|Сбросить позицию|Ctrl+F4|
    mnu_Hlp|?||
      mnu_Help(0)|Справка|F1|
      mnu_Help(1)|Readme.txt||
      mnu_Help(3)|О программе|Shift+F1|
    mnu_ListFiles|||runtime,hidden
      mnu_CaseDir(0)|Файлы в текущей папке|Shift+F11|checked
      mnu_CaseDir(1)|История открытий файлов|Ctrl+F11|
      mnu_CaseDir(2)|Избранное|Ctrl+Shift+F11|
      mnu_t23|||sep
      mnu_FilesFilter(0)|||runtime
      mnu_t22|||sep
      mnu_ListSort(0)|Сорт-ка по имени файла||
      mnu_ListSort(1)|Сорт-ка по расширению||
      mnu_ListSort(2)|Сорт-ка по дате файла||
      mnu_t26|||sep
      mnu_CurIni|||runtime
        mnu_CurIniM(0)|||runtime
      mnu_OpenHotKeys|Действия||
        mnu_OpenAsShow|Настройки менеджера файлов|F11|
        mnu_ListFilesS|Список файлов              [F12]||
          mnu_Favor(0)|Избранное: Файл||hidden
            mnu_FavorEdit(0)|Добавить|Shift+F12|
            mnu_FavorEdit(1)|Удалить||
              mnu_FavorDelAll|Весь список||
              mnu_t92|||sep
              mnu_FavorDel(0)|||runtime
            mnu_FavorEdit(2)|Переместить в группу||
              mnu_FavorMove(0)|||runtime
          mnu_Favor(1)|||runtime,hidden
            mnu_FavorGrp(0)|Все файлы||checked
            mnu_t91|||sep
            mnu_FavorGrpS(0)|Новая группа||
            mnu_FavorGrpS(1)|Переименовать||
            mnu_FavorGrpS(2)|Удалить||
          mnu_t90|||sep
          mnu_ListFile(0)|||runtime
        mnu_t58|||sep
        mnu_OpenBtn(0)|Открыть первый           [Alt+Home]||
        mnu_OpenBtn(1)|Открыть предыдущий  [Alt+PageUp]||
        mnu_OpenBtn(2)|Открыть следующий    [Alt+PageDown]||
        mnu_OpenBtn(3)|Открыть последний      [Alt+End]||
        mnu_SlideShow|Слайд-шоу                     [Alt+(Shift)+S]||
        mnu_t61|||sep
        mnu_MakeRpt|Создать отчет|Ctrl+Shift+F12|
    mnu_FileList|Файлы||hidden
    mnu_GotoMenu|g||hidden
      mnu_GotoMenuM(0)|Начало||
      mnu_GotoMenuM(1)|Середина||
      mnu_GotoMenuM(2)|Конец||
      mnu_t2|||sep
      mnu_GotoMenuP|Позиция||
)tree";

// Each tree line starts with four blanks of layout inside the raw string before its depth indent.
constexpr int kTreeIndent = 4;

// The raw string starts and ends with a newline, so blank pieces are dropped; the four-blank
// margin is cut, e.g. "      mnu_New|Новый|Ctrl+N|" becomes "  mnu_New|Новый|Ctrl+N|".
QStringList ExpectedLines() {
  QStringList lines;
  for (const QString& line : QString::fromUtf8(kExpectedTree).split(QLatin1Char('\n'))) {
    if (!line.trimmed().isEmpty()) lines << line.mid(kTreeIndent);
  }
  return lines;
}

// Qt reports a hidden action as disabled; what counts is the state it shows with.
bool EnabledOnceShown(QAction* a) {
  if (a->isVisible()) return a->isEnabled();
  // The action is shown only long enough to read its enabled state and is hidden again, so Walk's
  // later visibility check sees it as it was.
  a->setVisible(true);
  const bool enabled = a->isEnabled();
  a->setVisible(false);
  return enabled;
}

// Describes the built bar in the format of kExpectedTree.
void Walk(const QList<QAction*>& actions, int depth, QStringList& out) {
  for (QAction* a : actions) {
    QStringList flags;
    // A separator gets "sep" and any other item with an empty caption gets "runtime"; flags are
    // added in the tree's order, giving strings such as "runtime,disabled".
    if (a->isSeparator()) flags << QStringLiteral("sep");
    else if (a->text().isEmpty()) flags << QStringLiteral("runtime");
    if (!EnabledOnceShown(a)) flags << QStringLiteral("disabled");
    if (!a->isVisible()) flags << QStringLiteral("hidden");
    if (a->isChecked()) flags << QStringLiteral("checked");
    // Two blanks per depth, and the shortcut in PortableText, so it reads "Ctrl+N" whatever the
    // locale; mnu_FileLasted(0) at depth 2 becomes "    mnu_FileLasted(0)|||runtime,disabled".
    out << QString(depth * 2, QLatin1Char(' ')) +
               QStringList{a->objectName(), a->text(), a->shortcut().toString(QKeySequence::PortableText),
                           flags.join(QLatin1Char(','))}
                   .join(QLatin1Char('|'));
    if (QMenu* menu = a->menu()) {
      EXPECT_EQ(menu->objectName(), a->objectName()) << "submenu and its item must share the name";
      // Submenu items follow their parent at once, one level deeper, which keeps the output in the
      // same order as the tree.
      Walk(menu->actions(), depth + 1, out);
    }
  }
}

// Breadth-first: each menu's actions go to the end of the queue, so the list holds every action,
// top-level entries and separators included.
QList<QAction*> AllActions(QMenuBar* bar) {
  QList<QAction*> all;
  QList<QAction*> pending = bar->actions();
  while (!pending.isEmpty()) {
    QAction* a = pending.takeFirst();
    all << a;
    if (a->menu()) pending << a->menu()->actions();
  }
  return all;
}

// Each test builds a fresh bar in SetUp on its own window, so a test that changes visibility or
// enables an item leaves nothing for the next.
class MenuBarTest : public ::testing::Test {
 protected:
  void SetUp() override { items = BuildMenuBar(window.menuBar()); }

  QMainWindow window;
  MenuBarItems items;
};

TEST_F(MenuBarTest, BuiltBarMatchesTheTreeItemByItem) {
  const QStringList expected = ExpectedLines();
  QStringList actual;
  Walk(window.menuBar()->actions(), 0, actual);
  // Report the first difference: everything after it is shifted anyway.
  for (qsizetype i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "at line " << i;
  }
  EXPECT_EQ(actual.size(), expected.size());
  // The real table must produce no duplicate or unreadable shortcuts; any problems are printed one
  // per line.
  EXPECT_TRUE(items.shortcutProblems.isEmpty()) << items.shortcutProblems.join(QLatin1Char('\n')).toStdString();
}

// The first four top menus take their titles from entries 17 to 20 of catalog 1; the others are
// either given directly or hidden.
TEST_F(MenuBarTest, TopMenusInOrderWithCatalogCaptionsAndHiddenOnes) {
  struct Top {
    const char* name;
    int catalogEntry;  // -1: not from catalog 1
    bool visible;
  };
  const Top tops[] = {
      {"mnu_File", 17, true},          {"mnu_Work", 18, true},      {"mnu_view", 19, true},
      {"mnu_Window", 20, true},        {"mnu_Hlp", -1, true},       {"mnu_ListFiles", -1, false},
      {"mnu_FileList", -1, false},     {"mnu_GotoMenu", -1, false},
  };
  const QList<QAction*> bar = window.menuBar()->actions();
  // The bar must hold exactly these eight top-level actions, in this order.
  ASSERT_EQ(bar.size(), qsizetype(std::size(tops)));
  for (size_t i = 0; i < std::size(tops); ++i) {
    SCOPED_TRACE(tops[i].name);
    EXPECT_EQ(bar[qsizetype(i)]->objectName(), QLatin1String(tops[i].name));
    EXPECT_EQ(bar[qsizetype(i)]->isVisible(), tops[i].visible);
    QMenu* menu = items.menu(QLatin1String(tops[i].name));
    ASSERT_NE(menu, nullptr);
    // The menu found by name must be the one behind the bar entry, not a second menu with the same
    // name.
    EXPECT_EQ(menu->menuAction(), bar[qsizetype(i)]);
    if (tops[i].catalogEntry >= 0) {
      EXPECT_FALSE(menu->title().isEmpty());
      EXPECT_EQ(menu->title(), CatalogEntry(1, tops[i].catalogEntry));
    }
  }
  // The actual Russian titles are pinned as well, so an empty or shifted catalog 1 cannot pass by
  // matching itself.
  EXPECT_EQ(items.menu(QStringLiteral("mnu_File"))->title(), QStringLiteral("Файл"));
  EXPECT_EQ(items.menu(QStringLiteral("mnu_Window"))->title(), QStringLiteral("Окно"));
}

TEST_F(MenuBarTest, LookupHoldsEveryItemAndArraysHaveElementZero) {
  // Splits array names, e.g. "mnu_StrEdit(12)" captures "mnu_StrEdit".
  static const QRegularExpression element(QStringLiteral("^(.*)\\((\\d+)\\)$"));
  QSet<QString> arrays;
  const QList<QAction*> all = AllActions(window.menuBar());
  for (QAction* a : all) {
    SCOPED_TRACE(a->objectName().toStdString());
    // Every action is found under its own name; with the size check below, this means no two
    // actions share a name.
    EXPECT_EQ(items.action(a->objectName()), a);
    if (a->menu()) {
      EXPECT_EQ(items.menu(a->objectName()), a->menu());
    }
    if (const auto m = element.match(a->objectName()); m.hasMatch()) arrays.insert(m.captured(1));
  }
  EXPECT_EQ(items.actions.size(), all.size());
  // mnu_CurIniM sits under the runtime item mnu_CurIni, so this checks that the walk reaches
  // nested arrays.
  EXPECT_TRUE(arrays.contains(QStringLiteral("mnu_CurIniM")));
  for (const QString& array : arrays) {
    // Each array needs its element 0, separators included, e.g. mnu_StrEdit(2) and
    // mnu_SetupStatusBar_Poz(0).
    QAction* first = items.action(array + QStringLiteral("(0)"));
    ASSERT_NE(first, nullptr) << array.toStdString();
    EXPECT_TRUE(all.contains(first));
  }
}

TEST_F(MenuBarTest, TogglesAreCheckableAndCommandsAreNot) {
  // Toggles and array elements that are set on and off must be checkable; plain commands must not
  // be.
  const std::pair<const char*, bool> cases[] = {
      {"mnu_Edit", true},         {"mnu_WrapText", true},    {"mnu_IsQuickFiles", true},
      {"mnu_CaseDir(0)", true},   {"mnu_ListSort(2)", true}, {"mnu_Tlbs(1)", true},
      {"mnu_SetupStatusBar_Poz(2)", true}, {"mnu_SetupIEPictersWidth", true},
      {"mnu_FullScreen", true},   {"mnu_WinApp_StoreClose", true}, {"mnu_PasteAuto(0)", true},
      {"mnu_CodeText(0)", true},  {"mnu_CurIniM(0)", true},
      {"mnu_New", false},         {"mnu_PasteAuto(1)", false}, {"mnu_Quit", false}, {"mnu_WinApp_Save", false},
  };
  for (const auto& [name, checkable] : cases) {
    QAction* a = items.action(QLatin1String(name));
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->isCheckable(), checkable) << name;
  }
}

// Qt reads a single "&" as a mnemonic marker and hides it; no caption may lose a character.
TEST_F(MenuBarTest, NoCaptionTurnsIntoAMnemonic) {
  // No built caption may yield a mnemonic, so none has a single "&" that Qt would hide.
  for (QAction* a : AllActions(window.menuBar()))
    EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->objectName().toStdString();
  // The raw caption with one "&" gives a mnemonic; MenuText doubles the ampersand so the caption
  // shows it and gives none.
  EXPECT_FALSE(QKeySequence::mnemonic(QStringLiteral("Поиск &Замена")).isEmpty());
  EXPECT_TRUE(QKeySequence::mnemonic(MenuText(QStringLiteral("Поиск &Замена"))).isEmpty());
  EXPECT_EQ(MenuText(QStringLiteral("a & b")), QStringLiteral("a && b"));
}

// Polls every 5 ms for up to 3000 ms and returns whether the window became active; the key test
// below needs an active window and asserts on it.
bool ShowActive(QWidget& w) {
  w.show();
  w.activateWindow();
  QElapsedTimer timer;
  timer.start();
  while (!w.isActiveWindow() && timer.elapsed() < 3000) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  return w.isActiveWindow();
}

// Menu accelerators fire from anywhere in the window; keys written in brackets in a
// caption belong to the key handler and must reach the focused widget instead.
TEST_F(MenuBarTest, AcceleratorsFireAndBracketKeysDoNot) {
  // A focusable central widget receives every key event, as the editor would in the real window.
  auto* focus = new QWidget(&window);
  focus->setFocusPolicy(Qt::StrongFocus);
  window.setCentralWidget(focus);
  ASSERT_TRUE(ShowActive(window));
  focus->setFocus();

  QStringList fired;
  // Records the name of every action that fires; the connection lives as long as the window, which
  // outlives each press.
  for (auto it = items.actions.cbegin(); it != items.actions.cend(); ++it) {
    const QString name = it.key();
    QObject::connect(it.value(), &QAction::triggered, &window, [&fired, name] { fired << name; });
  }
  // Clears the record, sends one key press to the focused widget and returns the names that fired,
  // joined by commas, so a shortcut that fired two items would show both.
  const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    fired.clear();
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(focus, &event);
    return fired.join(QLatin1Char(','));
  };

  struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* fires;  // empty: no item
  };
  // Real shortcuts fire their item; keys that appear only in brackets in a caption, or that belong
  // to a disabled or hidden item, must fire nothing.
  const KeyCase cases[] = {
      {Qt::Key_N, Qt::ControlModifier, "mnu_New"},
      {Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier, "mnu_Finding(3)"},
      {Qt::Key_F3, Qt::ShiftModifier, "mnu_Finding(1)"},
      {Qt::Key_F2, Qt::NoModifier, ""},           // "Сохранить      [F2]"
      {Qt::Key_F8, Qt::AltModifier, ""},          // "По умолчанию  [Alt+F8]"
      {Qt::Key_Q, Qt::ControlModifier, ""},       // "Закрыть все окна        [Ctrl+Q]"
      {Qt::Key_S, Qt::ControlModifier, ""},       // mnu_Save starts disabled
      {Qt::Key_F11, Qt::ShiftModifier, ""},       // mnu_CaseDir(0), in the hidden mnu_ListFiles
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(press(c.key, c.modifiers), QLatin1String(c.fires))
        << QKeySequence(c.key | c.modifiers).toString().toStdString();
  }

  // Showing the hidden top menu makes Shift+F11 reach mnu_CaseDir(0), and enabling mnu_Save makes
  // Ctrl+S fire it; so the empty results above came from the hidden and disabled states, not from
  // missing shortcuts.
  items.action(QStringLiteral("mnu_ListFiles"))->setVisible(true);
  EXPECT_EQ(press(Qt::Key_F11, Qt::ShiftModifier), QStringLiteral("mnu_CaseDir(0)"));
  items.action(QStringLiteral("mnu_Save"))->setEnabled(true);
  EXPECT_EQ(press(Qt::Key_S, Qt::ControlModifier), QStringLiteral("mnu_Save"));
}

TEST(MenuBarBuilder, KeepsTheFirstOfTwoEqualShortcutsAndSkipsUnreadableOnes) {
  // Two rows ask for Ctrl+N, one for the unreadable "Ctrl+Nowhere", and one for Ctrl+backslash,
  // which must still be read.
  const MenuRow rows[] = {
      {0, "mnu_A", "A", "", 0, -1},
      {1, "mnu_One", "One", "Ctrl+N", 0, -1},
      {1, "mnu_Two", "Two", "Ctrl+N", 0, -1},
      {1, "mnu_Bad", "Bad", "Ctrl+Nowhere", 0, -1},
      {1, "mnu_Slash", "Slash", "Ctrl+\\", 0, -1},
  };
  QMenuBar bar;
  const MenuBarItems built = BuildMenuBar(&bar, rows);
  // The first row keeps Ctrl+N; the second gets no shortcut, the unreadable one gets none either,
  // and the backslash row keeps its shortcut.
  EXPECT_EQ(built.action(QStringLiteral("mnu_One"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  EXPECT_TRUE(built.action(QStringLiteral("mnu_Two"))->shortcut().isEmpty());
  EXPECT_TRUE(built.action(QStringLiteral("mnu_Bad"))->shortcut().isEmpty());
  EXPECT_EQ(built.action(QStringLiteral("mnu_Slash"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Backslash));
  // Exactly two problems, in row order, each starting with the item's name.
  ASSERT_EQ(built.shortcutProblems.size(), 2);
  EXPECT_TRUE(built.shortcutProblems[0].startsWith(QStringLiteral("mnu_Two")));
  EXPECT_TRUE(built.shortcutProblems[1].startsWith(QStringLiteral("mnu_Bad")));
}

}  // namespace
