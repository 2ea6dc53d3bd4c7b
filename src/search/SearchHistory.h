#pragma once
// The search bar's persistent option bits and the fields' histories.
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

// "FindSetup": 2 case, 4 word, 8 all, 16 consecutive, 32 replace, 64 trace, 128 list.
// " С начала" and " Фрагмент" are not stored (they keep their values).
int FindSetupBits(const OptionValues& options);
void ApplyFindSetupBits(int bits, OptionValues& options);

// Appends text when no entry begins with it, or the first entry that begins with it
// differs from it (without regard to case). True when appended.
bool HistoryNeedsText(const QStringList& history, const QString& text);

// Auto-completion: the first entry, searching from the second round to the first, that
// begins with text (without regard to case); "" when none.
QString CompleteFromHistory(const QStringList& history, const QString& text);

}  // namespace tvx::search
