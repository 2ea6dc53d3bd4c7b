/*
 * Turns the stored option boxes into bits and back through one shared table, and matches typed
 * text against the history without regard to letter case, both to decide storing and to complete.
 */
#include "search/SearchHistory.h"

namespace tvx::search {
namespace {

struct BitOf {
  SearchOption option;
  int bit;
};
// Bits double from 2 upward; the from-start and fragment boxes have no entry, so they never enter
// or leave the stored number.
constexpr BitOf kBits[] = {{kOptMatchCase, 2},  {kOptWholeWord, 4}, {kOptAll, 8},  {kOptConsecutive, 16},
                           {kOptReplace, 32},   {kOptTrace, 64},    {kOptList, 128}};

}  // namespace

int FindSetupBits(const OptionValues& options) {
  int bits = 0;
  for (const BitOf& b : kBits)
    if (options[b.option]) bits += b.bit;
  return bits;
}

void ApplyFindSetupBits(int bits, OptionValues& options) {
  // A negative stored number turns every listed box off.
  if (bits < 0) bits = 0;
  for (const BitOf& b : kBits) options[b.option] = (bits & b.bit) != 0;
}

bool HistoryNeedsText(const QStringList& history, const QString& text) {
  for (const QString& entry : history)
    if (entry.startsWith(text, Qt::CaseInsensitive)) return entry.compare(text, Qt::CaseInsensitive) != 0;
  return true;
}

QString CompleteFromHistory(const QStringList& history, const QString& text) {
  if (text.isEmpty() || history.isEmpty()) return {};
  const qsizetype n = history.size();
  for (qsizetype k = 0; k < n; ++k) {
    // Starts at index 1 and wraps, so index 0 is tried last: three entries are tried in the order
    // 1, 2, 0.
    const QString& entry = history[(k + 1) % n];
    if (entry.startsWith(text, Qt::CaseInsensitive)) return entry;
  }
  return {};
}

}  // namespace tvx::search
