// The spelling rules over word lists in memory and over the installed dictionaries:
// what is an error, where it lies in the text, and what is proposed instead.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "platform/Spelling.h"
#include "textops/SpellCheck.h"

using tvx::platform::FakeSpelling;
using tvx::platform::SpellDictionary;
using tvx::textops::SpellChecker;
using tvx::textops::SpellRange;

namespace {

// Gives every test a checker over two small in-memory word lists, one Russian and one English. The
// fixture owns both dictionaries through the unique_ptr members, and checker_ only points at them.
class SpellCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Москва" is listed with a capital, "ёлка", "всё" and "ещё" with ё, and "северо-запад" as a
    // hyphenated compound; the case, ё and hyphen cases below rely on exactly these entries.
    spelling_.languages["ru_RU"] = {"привет", "мир", "ёлка", "всё", "кто", "что", "северо-запад", "диван",
                                    "кровать", "Москва", "ещё"};
    spelling_.languages["en_US"] = {"hello", "world"};
    // nullptr means no report of where the dictionary was looked for; the installed-dictionary
    // fixture passes a string instead and prints it when opening fails.
    russian_ = spelling_.open("ru_RU", nullptr);
    english_ = spelling_.open("en_US", nullptr);
    checker_.russian = russian_.get();
    checker_.english = english_.get();
  }
  bool Correct(const QString& word) { return tvx::textops::IsWordCorrect(checker_, word); }

  FakeSpelling spelling_;
  std::unique_ptr<SpellDictionary> russian_, english_;
  SpellChecker checker_;
};

// Checks each word on its own. Lowercase, a leading capital and all capitals are accepted for a
// lowercase entry, but a mixed form such as "пРИВЕТ" is not. "Москва" is rejected in lowercase yet
// accepted in all capitals.
TEST_F(SpellCheckTest, WordsAsARussianReaderJudgesThem) {
  const struct {
    const char* word;
    bool correct;
  } cases[] = {
      {"привет", true},       {"превет", false},       {"Привет", true},  // a capital opens a sentence
      {"ПРИВЕТ", true},       {"ПРЕВЕТ", false},       {"пРИВЕТ", false},
      {"москва", false},      {"МОСКВА", true},        {"Москва", true},
      // е where the dictionary writes ё, and ё where it writes е
      {"елка", true},         {"ЕЛКА", true},          {"все", true},     {"еще", true},
      {"ёлка", true},         {"ёлкa", false},         {"ещё", true},     {"мёр", false},
      // hyphenated: the dictionary's compound, or every part right, or a particle
      {"северо-запад", true}, {"диван-кровать", true}, {"диван-кравать", false},
      {"кто-нибудь", true},   {"кое-что", true},       {"что-ка", true},  {"кто-ньбудь", false},
      {"нибудь-кто", false},
      // Latin words against the English list, mixed scripts never right
      {"hello", true},        {"HELLO", true},         {"helo", false},   {"пpивет", false},
      {"wоrld", false},
      // a stress mark is not a letter of the word; other scripts are not checked
      {"приве\u0301т", true}, {"αβγ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // The literals are UTF-8 char arrays, so they must be decoded with fromUtf8 before being
    // checked.
    EXPECT_EQ(Correct(QString::fromUtf8(c.word)), c.correct);
  }
}

// With no English dictionary, Latin words are not checked at all. A word mixing Latin and Cyrillic
// letters is still an error, so that rule does not depend on the English list.
TEST_F(SpellCheckTest, WithoutAnEnglishDictionaryLatinWordsAreLeftAlone) {
  checker_.english = nullptr;
  EXPECT_TRUE(Correct(QStringLiteral("helo")));
  EXPECT_FALSE(Correct(QStringLiteral("пpивет"))) << "a mixed word is still wrong";
}

TEST_F(SpellCheckTest, ErrorsLieWhereTheWordsAreInTheText) {
  // Digits make a token no word; a hyphen or apostrophe joins only between letters.
  const QString text = QStringLiteral("Превет, мир!\rкто-ньбудь пpивет 2-й abc123 -превет- hello'x 'helo'");
  // The third argument is added to every range, as for a text that begins at that position of a
  // larger one. Ranges are half-open [start, end).
  const std::vector<SpellRange> errors = tvx::textops::FindSpellingErrors(checker_, text, 100);
  // at() maps a piece to its index plus the same base. For example, "Превет" at index 0 gives the
  // range {100, 106}.
  auto at = [&](const QString& piece, int from = 0) { return 100 + int(text.indexOf(piece, from)); };
  // "мир" is right. In "кто-ньбудь" only the bad part is marked, and "2-й" and "abc123" are no
  // words. The hyphens around "-превет-" stay outside the range. "hello'x" is one token of 7
  // letters, while the quotes of "'helo'" are dropped, leaving 4 letters.
  const std::vector<SpellRange> expected = {
      {at("Превет"), at("Превет") + 6},
      {at("ньбудь"), at("ньбудь") + 6},
      {at("пpивет"), at("пpивет") + 6},
      {at("превет-"), at("превет-") + 6},
      {at("hello'x"), at("hello'x") + 7},
      {at("helo'"), at("helo'") + 4},
  };
  EXPECT_EQ(errors, expected);
}

TEST_F(SpellCheckTest, SuggestionsFitTheWord) {
  const struct {
    const char* word;
    const char* first;
  } cases[] = {
      {"превет", "привет"},
      {"ПРЕВЕТ", "ПРИВЕТ"},  // in capitals, as written
      {"пpивет", "привет"},  // the Latin look-alike put right
      {"helo", "hello"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    // The first proposal must be the expected word, in the case the word was written in, and the
    // misspelt word itself must never be proposed.
    const QStringList s = tvx::textops::SpellSuggestions(checker_, QString::fromUtf8(c.word));
    // ASSERT ends this case before first() could be called on an empty list.
    ASSERT_FALSE(s.isEmpty());
    EXPECT_EQ(s.first(), QString::fromUtf8(c.first));
    EXPECT_FALSE(s.contains(QString::fromUtf8(c.word)));
  }
}

// One time limit of 2000 ms covers both the scan and the request for proposals.
TEST_F(SpellCheckTest, AWordOfTenThousandLettersIsOneErrorWithoutProposals) {
  const QString word(10000, QChar(u'а'));
  const QString text = QStringLiteral("мир ") + word + QStringLiteral(" превет");
  QElapsedTimer timer;
  timer.start();
  const auto errors = tvx::textops::FindSpellingErrors(checker_, text, 0);
  EXPECT_TRUE(tvx::textops::SpellSuggestions(checker_, word).isEmpty());
  EXPECT_LT(timer.elapsed(), 2000);
  // "мир " takes positions 0 to 3, so the long word spans 4 to 10004. After one space, "превет"
  // spans 10005 to 10011.
  const std::vector<SpellRange> expected = {{4, 10004}, {10005, 10011}};
  EXPECT_EQ(errors, expected);
}

// A word added in lowercase is also accepted in capitals. The file form has one word per line,
// each ending in a newline, in UTF-8. Parsing trims every line, drops empty ones and accepts both
// CRLF and LF.
TEST_F(SpellCheckTest, PersonalWordsAreAcceptedInEveryCaseForm) {
  EXPECT_FALSE(Correct(QStringLiteral("тавринокс")));
  tvx::textops::AddPersonalWord(checker_, QStringLiteral("тавринокс"));
  EXPECT_TRUE(Correct(QStringLiteral("тавринокс")));
  EXPECT_TRUE(Correct(QStringLiteral("ТАВРИНОКС")));
  const QByteArray file = tvx::textops::PersonalWordsFile(checker_.personal);
  EXPECT_EQ(file, QStringLiteral("тавринокс\n").toUtf8());
  EXPECT_EQ(tvx::textops::ParsePersonalWords("  один \r\n\nдва\n"), (QSet<QString>{"один", "два"}));
}

TEST_F(SpellCheckTest, StopEndsTheSearchKeepingWhatWasFound) {
  QString text;
  for (int i = 0; i < 1000; ++i) text += QStringLiteral("превет ");
  int asked = 0;
  // The callback receives the position reached and the number of errors found so far; returning
  // true ends the search.
  const auto errors = tvx::textops::FindSpellingErrors(checker_, text, 0, [&](int reached, int found) {
    ++asked;
    EXPECT_GT(reached, 0);
    // With 1000 errors in the text, the callback is first asked after 256 errors. Stopping there
    // keeps exactly those 256, as the size check below confirms.
    EXPECT_EQ(found, 256);
    return true;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(errors.size(), 256u);
}

// The dictionaries Debian installs (hunspell-ru, hunspell-en-us).
class InstalledDictionariesTest : public ::testing::Test {
 protected:
  // Opens the system's Hunspell dictionaries. looked receives where they were searched for, which
  // is printed if the ASSERT fails and ends the test.
  void SetUp() override {
    QString looked;
    russian_ = tvx::platform::HunspellSpelling().open("ru_RU", &looked);
    ASSERT_TRUE(russian_) << looked.toStdString();
    english_ = tvx::platform::HunspellSpelling().open("en_US", &looked);
    ASSERT_TRUE(english_) << looked.toStdString();
    checker_.russian = russian_.get();
    checker_.english = english_.get();
  }
  std::unique_ptr<SpellDictionary> russian_, english_;
  SpellChecker checker_;
};

// Only the real dictionaries accept an inflected form ("пароходы") and a compound of two correct
// words. Proposals are checked for containment only, not for first place.
TEST_F(InstalledDictionariesTest, RussianAndEnglishWords) {
  const struct {
    const char* word;
    bool correct;
  } cases[] = {
      {"ёлка", true},       {"елка", true},        {"ещё", true},       {"ПРИВЕТ", true},  {"Привет", true},
      {"превет", false},    {"кто-нибудь", true},  {"северо-запад", true}, {"пpивет", false},
      {"hello", true},      {"HELLO", true},       {"helo", false},     {"пароход", true}, {"пароходы", true},
      {"паровоз-пароход", true}, {"парохот", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(tvx::textops::IsWordCorrect(checker_, QString::fromUtf8(c.word)), c.correct);
  }
  EXPECT_TRUE(tvx::textops::SpellSuggestions(checker_, QStringLiteral("превет")).contains(QStringLiteral("привет")));
  EXPECT_TRUE(tvx::textops::SpellSuggestions(checker_, QStringLiteral("ПРЕВЕТ")).contains(QStringLiteral("ПРИВЕТ")));
  EXPECT_TRUE(tvx::textops::SpellSuggestions(checker_, QStringLiteral("helo")).contains(QStringLiteral("hello")));
}

// A whole text of 10000 letters is a single error {0, 10000} with no proposals, all within 2
// seconds.
TEST_F(InstalledDictionariesTest, AVeryLongWordDoesNotHang) {
  const QString word(10000, QChar(u'ж'));
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(tvx::textops::FindSpellingErrors(checker_, word, 0), (std::vector<SpellRange>{{0, 10000}}));
  EXPECT_TRUE(tvx::textops::SpellSuggestions(checker_, word).isEmpty());
  EXPECT_LT(timer.elapsed(), 2000);
}

}  // namespace
