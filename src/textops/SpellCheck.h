#pragma once
// Finding misspelt words in a text, as a Russian user expects it: Cyrillic words against
// the Russian dictionary, with е accepted where the dictionary writes ё (and the other way
// round), words in capitals accepted when their ordinary form is, hyphenated words
// accepted whole or part by part, Latin words against the English dictionary (skipped
// when there is none), a word mixing Cyrillic and Latin letters always an error (it is
// nearly always a look-alike letter typed in the wrong layout). Words with digits and
// words of other scripts are not checked.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

#include "platform/Spelling.h"

namespace tvx::textops {

// A word longer than this is no dictionary word; it is marked without asking anyone.
inline constexpr int kMaxSpellWordLength = 100;

// [start, end) of a misspelt word.
struct SpellRange {
  int start = 0;
  int end = 0;
  bool operator==(const SpellRange&) const = default;
};

// The dictionaries and word lists one window checks with.
struct SpellChecker {
  platform::SpellDictionary* russian = nullptr;
  platform::SpellDictionary* english = nullptr;  // none: Latin words are not checked
  QSet<QString> personal;                        // the user's own words, as written
  QHash<QString, bool> verdicts;                 // words seen so far, right or wrong
};

// Whether one word, or a hyphenated compound, is spelt right.
bool IsWordCorrect(SpellChecker& checker, QStringView word);

// The dictionaries' proposals for a misspelt word, best first.
QStringList SpellSuggestions(SpellChecker& checker, const QString& word);

// The user's word from now on (verdicts given before are forgotten).
void AddPersonalWord(SpellChecker& checker, const QString& word);

// Misspelt words of text, in order, with offset added to every position; for a
// hyphenated word, its wrong parts. stop is asked now and then with the position reached
// (relative to text) and the errors found so far, and ends the search when it says so;
// what was found stays.
std::vector<SpellRange> FindSpellingErrors(SpellChecker& checker, QStringView text, int offset,
                                           const std::function<bool(int reached, int found)>& stop = {});

// The personal word list's file: one word a line, UTF-8.
QSet<QString> ParsePersonalWords(const QByteArray& data);
QByteArray PersonalWordsFile(const QSet<QString>& words);

}  // namespace tvx::textops
