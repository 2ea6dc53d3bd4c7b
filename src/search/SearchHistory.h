#pragma once
// What the search bar keeps between runs: the option boxes as stored bits, and the
// texts typed into its fields.
#include <QString>
#include <QStringList>
#include <array>

namespace tvx::search {

// The nine option boxes CheckOpt(0..8).
enum SearchOption {
  kOptMatchCase = 0,    // " Регистр"
  kOptWholeWord = 1,    // " Слово"
  kOptConsecutive = 2,  // " Подряд"
  kOptAll = 3,          // " Все"
  kOptFromStart = 4,    // " С начала"
  kOptFragment = 5,     // " Фрагмент"
  kOptReplace = 6,      // " Замена"
  kOptTrace = 7,        // " След"
  kOptList = 8,         // " Список"
};
using OptionValues = std::array<bool, 9>;

// The stored options as one number, a bit per box (bit 0 unused). Where to start and
// what range to search belong to the moment, so those two boxes are left out.
int FindSetupBits(const OptionValues& options);
void ApplyFindSetupBits(int bits, OptionValues& options);

// Whether a text is new to the history. A text that only starts an older entry is new;
// one that matches the first entry it starts, in any letter case, is not.
bool HistoryNeedsText(const QStringList& history, const QString& text);

// The entry that completes what was typed, "" when none; the most recent entry is
// tried last, so older texts come up first.
QString CompleteFromHistory(const QStringList& history, const QString& text);

}  // namespace tvx::search
