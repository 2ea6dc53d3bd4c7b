/*
 * An in-memory spelling backend. FakeSpelling::open looks a language up in its languages map and
 * returns a dictionary built from that word list, counting each success in opened. A word is spelt
 * right only if the list holds it exactly. Suggestions are the words within edit distance 2,
 * nearest first.
 */
#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/Spelling.h"

namespace tvx::platform {

namespace {

// Edit distance, stopping early once it is past limit.
int Distance(const QString& a, const QString& b, int limit) {
  // When the lengths differ by more than limit, at least that many edits are needed, so the table
  // is skipped.
  if (std::abs(a.size() - b.size()) > limit) return limit + 1;
  // A single-row Levenshtein table. row holds the distances for the previous prefix of a, and
  // diagonal keeps the old row[j-1] before it is overwritten.
  std::vector<int> row(b.size() + 1);
  for (int j = 0; j <= b.size(); ++j) row[j] = j;
  for (int i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = i;
    int best = row[0];
    for (int j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
      best = std::min(best, row[j]);
    }
    // Row minima never decrease from one row to the next, so once every cell is past limit the
    // final distance is too.
    if (best > limit) return limit + 1;
  }
  return row[b.size()];
}

class FakeDictionary final : public SpellDictionary {
 public:
  explicit FakeDictionary(const QStringList& words) : words_(words.begin(), words.end()) {}
  bool spell(const QString& word) override { return words_.contains(word); }
  // Pairs sort by distance and then by word, so the order is fixed despite QSet's iteration order.
  // For "cat" with the words "cat", "cart" and "bat", the result is cat (0), then bat and cart
  // (1).
  QStringList suggest(const QString& word) override {
    std::vector<std::pair<int, QString>> near;
    for (const QString& w : words_) {
      const int d = Distance(word, w, 2);
      if (d <= 2) near.emplace_back(d, w);
    }
    std::sort(near.begin(), near.end());
    QStringList out;
    for (const auto& n : near) out << n.second;
    return out;
  }
  void add(const QString& word) override { words_.insert(word); }

 private:
  QSet<QString> words_;
};

}  // namespace

// An unknown language returns null and, when error is given, a text built from the language;
// opened counts only successes. Each dictionary gets its own set, so add() on one changes neither
// the others nor the languages map.
std::unique_ptr<SpellDictionary> FakeSpelling::open(const QString& language, QString* error) {
  const auto it = languages.find(language);
  if (it == languages.end()) {
    if (error) *error = language + QStringLiteral(" (fake)");
    return nullptr;
  }
  ++opened;
  return std::make_unique<FakeDictionary>(it->second);
}

}  // namespace tvx::platform
