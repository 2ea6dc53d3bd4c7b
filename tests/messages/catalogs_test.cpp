/*
 * Checks the message catalogs: CatalogEntry gives the stored text of an entry by catalog and
 * index, with '|' markers turned into CR LF, and CatalogText also fills the %n placeholders from a
 * list of values. Fill does that filling, replacing only the first occurrence of each placeholder
 * except %3, for which a count says how many leading occurrences to fill. Catalogs are numbered
 * from 1 to 21 and entries from 0; a number outside that range gives an empty text in release
 * builds and stops the program with a message in debug builds.
 */
#include "messages/Catalogs.h"

#include <gtest/gtest.h>

namespace {

using tvx::messages::CatalogEntry;
using tvx::messages::CatalogText;
using tvx::messages::Fill;

// A stored entry and its text, given as UTF-8 and compared exactly, so a single lost blank fails.
struct EntryCase {
  int catalog;
  int index;
  const char* expected;  // UTF-8
};

// First and last entries catch a split that is off by one; the others catch lost blanks,
// markers that were not turned into CR LF, and escaping in the stored texts.
const EntryCase kEntries[] = {
    {1, 0, "Загрузка файла '%1' ..."},
    {1, 1, " <изменен>"},
    {1, 20, "Окно"},
    {2, 1, "Цвет фона (режим правки)        [Alt+Shift+B]"},
    {2, 10, " до конца списка"},
    {3, 0,
     "Искать   - вниз по тексту\r\n + [Ctrl]  - вниз с начала текста\r\n + [Shift] - вверх по тексту\r\n"
     " + [Ctrl+Shift] - вверх с конца текста"},
    {4, 0, "Файл '%1' не найден!"},
    {4, 13, "Закрыть                    [Esc]"},
    {6, 15, "Поиск ошибок в тексте"},
    {8, 3, "Файл на диске:\r\nРазмер:    "},
    {9, 7, "\r\n\r\nДопустимо указание макроподстановок (#...#)."},
    {11, 12, "Выполняется замена текста "},
    {12, 13, "Выполнение операции над строками ..."},
    {13, 0, "Прервана загрузка текста!"},
    {13, 3, "Без названия"},
    {14, 10, " Ошибка при сохранении файла '%1'!"},
    {14, 11, "Перемещение\\переименование файла"},
    {14, 14,
     "Включен режим автоматической вставки содержимого буфера обмена при копировании текста в буфер "
     "из других приложений!"},
    {15, 0, "Удалить файл '%1' из группы '%2' избранного?"},
    {16, 6,
     "Длина вставляемого текста (%1) превышает максимально возможную (%2) для вставки в строку списка "
     "подстановок! Операция отменена."},
    {17, 6, "Мульти-замена"},
    {18, 0, "Запомнить текущие настройки шрифта и фона в новой строке списка с указанным именем?"},
    {19, 0, "Настройки программы "},
    {19, 29, "Восстановить стандартные назначения клавиш [F3],[F4]"},
    {20, 12, "Ассоциация:"},
    {21, 0, "О программе "},
    {21, 1, "Редактор - просмотрщик текстовых и WEB файлов."},
};

TEST(CatalogsTest, EntriesAreStoredTexts) {
  for (const EntryCase& c : kEntries) {
    EXPECT_EQ(CatalogEntry(c.catalog, c.index), QString::fromUtf8(c.expected))
        << "catalog " << c.catalog << " entry " << c.index;
  }
}

// Entry 17/4 is stored with '|' markers: all of them must become CR LF, five in all, and none may
// stay.
TEST(CatalogsTest, EveryMarkerOfALongEntryBecomesALineBreak) {
  const QString entry = CatalogEntry(17, 4);
  EXPECT_TRUE(entry.startsWith(QStringLiteral("\r\n\r\nУкажите здесь содержимое мульти-замены.\r\nФормат:")));
  EXPECT_FALSE(entry.contains(QLatin1Char('|')));
  EXPECT_EQ(entry.count(QStringLiteral("\r\n")), 5);
}

struct FilledCase {
  int catalog;
  int index;
  QStringList values;
  const char* expected;  // UTF-8
};

// Values are used in order: %1 is filled before %2, so a later placeholder can be found inside an
// earlier value; 15/11, with the same values, holds %3 only once.
const FilledCase kFilled[] = {
    {4, 1, {"/home/u/отчет.txt"}, "Сохранить изменения в файле:\r\n\r\n'/home/u/отчет.txt' ?"},
    // The third value stands twice in this one entry.
    {15, 12, {"a.txt", "Работа", "Архив"},
     "Нельзя переместить файл 'a.txt' из группы 'Работа' в группу 'Архив' Избранного!\r\n"
     "Файл уже существует в группе 'Архив'!"},
    {15, 11, {"a.txt", "Работа", "Архив"},
     "Переместить файл 'a.txt' из группы 'Работа' в группу 'Архив' Избранного?"},
    {11, 6, {"кот", "в тексте", "пес", "3"},
     "Замена вхождений строки 'кот' в тексте на строку 'пес' завершена (3)!"},
    // The fill of "%2" takes the first occurrence, which now sits inside the first value.
    {11, 3, {"50%2", "в тексте"}, "Строка '50в тексте' %2 не найдена!"},
    // Missing values leave their placeholders.
    {10, 2, {"/tmp/a"}, "Для файла '/tmp/a'\r\n%2!\r\n\r\nВсе равно сохранить?"},
    {14, 9, {}, "Не удалось прочитать содержимое файла '%1'!"},
    {14, 10, {"/tmp/a"}, " Ошибка при сохранении файла '/tmp/a'!"},
};

TEST(CatalogsTest, CatalogTextFillsValues) {
  for (const FilledCase& c : kFilled) {
    EXPECT_EQ(CatalogText(c.catalog, c.index, c.values), QString::fromUtf8(c.expected))
        << "catalog " << c.catalog << " entry " << c.index;
  }
}

// percent3Count is how many leading %3 occurrences are filled; each other placeholder is filled
// once.
struct FillCase {
  const char* text;
  QStringList values;
  int percent3Count;
  const char* expected;
};

// The search goes on after a value just inserted: "%3-%3" with x%3 and a count of 2 gives x%3-x%3,
// not xx%3-%3. In "[%1]", %1 brings in "%2%3%4", which then become b, c and d.
const FillCase kFill[] = {
    // Only the first occurrence of each placeholder is filled.
    {"%1 %1", {"a"}, 1, "a %1"},
    {"%3 %3 %3", {"a", "b", "c"}, 1, "c %3 %3"},
    {"%3 %3 %3", {"a", "b", "c"}, 2, "c c %3"},
    // A value that contains its own placeholder is not filled again.
    {"%3-%3", {"", "", "x%3"}, 2, "x%3-x%3"},
    // Later placeholders are found in earlier values.
    {"[%1]", {"%2%3%4", "b", "c", "d"}, 1, "[bcd]"},
    // An empty value is still a value.
    {"<%1|%2>", {"", "b"}, 1, "<|b>"},
    {"%2 %1", {"a", "b"}, 1, "b a"},
};

TEST(CatalogsTest, FillReplacesFirstOccurrences) {
  for (const FillCase& c : kFill) {
    EXPECT_EQ(Fill(QString::fromUtf8(c.text), c.values, c.percent3Count), QString::fromUtf8(c.expected))
        << c.text;
  }
}

// The threadsafe death test style runs the test binary again in the child, which keeps the Qt
// state of the parent out of it. In release builds, entry 4 of catalog 13 is out of range, while
// 13/3 is a stored text.
TEST(CatalogsDeathTest, OutOfRangeIsRejected) {
#ifdef QT_NO_DEBUG
  EXPECT_TRUE(CatalogEntry(0, 0).isEmpty());
  EXPECT_TRUE(CatalogEntry(22, 0).isEmpty());
  EXPECT_TRUE(CatalogEntry(21, 2).isEmpty());
  EXPECT_TRUE(CatalogEntry(1, -1).isEmpty());
  EXPECT_TRUE(CatalogText(13, 4, {"x"}).isEmpty());
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(CatalogEntry(0, 0), "no such catalog");
  EXPECT_DEATH(CatalogEntry(22, 0), "no such catalog");
  EXPECT_DEATH(CatalogEntry(21, 2), "no such entry");
  EXPECT_DEATH(CatalogEntry(1, -1), "no such entry");
#endif
}

}  // namespace
