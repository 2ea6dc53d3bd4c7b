/*
 * Checks the words of a text against Russian and English dictionaries held in a SpellChecker, and
 * caches each plain word's verdict in checker.verdicts, keyed by the word as written.
 * FindSpellingErrors splits the text into tokens: runs of word characters joined by single hyphens
 * or apostrophes. It skips tokens that contain digits and hands the rest to CheckToken, which
 * tries a hyphenated compound whole before checking its parts one by one. Verdict picks the
 * dictionary by the letters' script. RussianCorrect widens each lookup with case forms and е/ё
 * readings. Because verdicts depend on the personal list, AddPersonalWord clears the cache.
 */
#include "textops/SpellCheck.h"

#include <algorithm>

namespace tvx::textops {

namespace {

// Combining marks count as word characters, so an accented letter does not split a word.
// WithoutMarks strips the marks again before any dictionary lookup.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }
bool IsHyphen(QChar c) { return c == u'-' || c == u'\u2010'; }
bool IsApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }
// The Cyrillic and Cyrillic Supplement blocks, U+0400 to U+052F.
bool IsCyrillic(QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x052F; }
// Any letter below U+0250, which covers Basic Latin through Latin Extended-B.
bool IsLatin(QChar c) { return c.isLetter() && c.unicode() < 0x0250; }

// Particles and prefixes that are written with a hyphen and are no words of their own.
bool IsRussianParticle(QStringView part, bool first) {
  static const QStringList after = {QStringLiteral("то"),   QStringLiteral("либо"), QStringLiteral("нибудь"),
                                    QStringLiteral("ка"),   QStringLiteral("таки"), QStringLiteral("де"),
                                    QStringLiteral("с")};
  static const QStringList before = {QStringLiteral("кое"), QStringLiteral("кой")};
  // The first part of a compound is tested against the prefixes, every later part against the
  // trailing particles. For "кое-что", "кое" is skipped and only "что" is checked.
  for (const QString& p : first ? before : after)
    if (part.compare(p, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The word as written, then the ordinary forms of a word in capitals or with a capital.
QStringList CaseForms(const QString& word) {
  // The written form always comes first. A lowercase or one-letter word yields only itself.
  // "МОСКВА" yields "МОСКВА", "москва" and "Москва"; "Москва" yields "Москва" and "москва".
  QStringList forms{word};
  if (word.size() < 2 || !word.front().isUpper()) return forms;
  const QString lower = word.toLower();
  if (word == word.toUpper()) {
    forms << lower << lower.front().toUpper() + lower.mid(1);
  } else {
    forms << word.front().toLower() + word.mid(1);
  }
  // Duplicates arise when only the first character is cased: "Ж2" gives "Ж2", "ж2" and "Ж2" again.
  forms.removeDuplicates();
  return forms;
}

// Every way of reading some of the word's е as ё: all of them for up to four е, one at a
// time beyond that.
QStringList YoVariants(const QString& word) {
  // Positions of every е or Е in the word; each of them may stand for ё.
  std::vector<int> at;
  for (int i = 0; i < word.size(); ++i)
    if (word[i] == u'е' || word[i] == u'Е') at.push_back(i);
  QStringList out;
  // Only е or Е reach this lambda, so anything other than е becomes Ё.
  auto yo = [](QChar c) { return c == u'е' ? QChar(u'ё') : QChar(u'Ё'); };
  if (at.size() <= 4) {
    // The mask starts at 1, so the unchanged word is never produced; the caller has already tried
    // it. Four е give at most 15 variants.
    for (unsigned mask = 1; mask < (1u << at.size()); ++mask) {
      QString v = word;
      for (size_t b = 0; b < at.size(); ++b)
        if (mask & (1u << b)) v[at[b]] = yo(v[at[b]]);
      out << v;
    }
  } else {
    // With five or more е the full set would grow as a power of two. Here each е is turned into ё
    // singly instead: six е give six variants.
    for (int i : at) {
      QString v = word;
      v[i] = yo(v[i]);
      out << v;
    }
  }
  return out;
}

// Lookups run in this order: every case form as it is, then for each form the all-е reading of a
// written ё, then its е→ё variants. A ё written where the dictionary has е is accepted, and so is
// the other way round.
bool RussianCorrect(platform::SpellDictionary& dict, const QString& word) {
  const QStringList forms = CaseForms(word);
  for (const QString& f : forms)
    if (dict.spell(f)) return true;
  for (const QString& f : forms) {
    if (f.contains(u'ё') || f.contains(u'Ё')) {
      QString e = f;
      // Every ё is replaced at once; no mixed readings are tried in this direction.
      e.replace(u'ё', u'е').replace(u'Ё', u'Е');
      if (dict.spell(e)) return true;
    }
    for (const QString& v : YoVariants(f))
      if (dict.spell(v)) return true;
  }
  return false;
}

bool EnglishCorrect(platform::SpellDictionary& dict, const QString& word) {
  for (const QString& f : CaseForms(word))
    if (dict.spell(f)) return true;
  return false;
}

// Latin letters that look like Cyrillic ones, as a wrong keyboard layout leaves them.
QString CyrillicLookAlikes(QString word) {
  // The two strings are parallel: the letter at an index of latin becomes the letter at the same
  // index of cyrillic. Both must keep the same length and order.
  static const QString latin = QStringLiteral("aceopxyABCEHKMOPTX");
  static const QString cyrillic = QStringLiteral("асеорхуАВСЕНКМОРТХ");
  for (QChar& c : word) {
    const qsizetype i = latin.indexOf(c);
    // A character that is not in the latin string is left unchanged.
    if (i >= 0) c = cyrillic[i];
  }
  return word;
}

struct Scripts {
  int cyrillic = 0, latin = 0, other = 0;
};

// Only letters are counted. Digits, marks and punctuation add to none of the three counts.
Scripts ScriptsOf(const QString& word) {
  Scripts s;
  for (QChar c : word) {
    if (IsCyrillic(c)) ++s.cyrillic;
    else if (IsLatin(c)) ++s.latin;
    else if (c.isLetter()) ++s.other;
  }
  return s;
}

QString WithoutMarks(QStringView word) {
  QString out;
  out.reserve(word.size());
  for (QChar c : word)
    if (!c.isMark()) out += c;
  return out;
}

bool Verdict(SpellChecker& checker, const QString& word) {
  // The order of these tests matters. An overlong word is wrong. A personal word, written as is or
  // in lowercase, is right even when it mixes scripts. Otherwise a mixed word is wrong. A script
  // whose dictionary is not open is accepted.
  if (word.size() > kMaxSpellWordLength) return false;
  if (checker.personal.contains(word) || checker.personal.contains(word.toLower())) return true;
  const Scripts s = ScriptsOf(word);
  if (s.cyrillic > 0 && s.latin > 0) return false;
  if (s.latin > 0) return !checker.english || EnglishCorrect(*checker.english, word);
  if (s.cyrillic > 0) return !checker.russian || RussianCorrect(*checker.russian, word);
  return true;  // another script: no dictionary for it
}

// One word without hyphens.
bool SimpleWordCorrect(SpellChecker& checker, QStringView word) {
  // The cache key keeps the marks, while the verdict is computed on the word without them. Two
  // spellings that differ only in marks therefore get separate entries.
  QString key = word.toString();
  const auto it = checker.verdicts.constFind(key);
  if (it != checker.verdicts.constEnd()) return *it;
  const bool right = Verdict(checker, WithoutMarks(word));
  checker.verdicts.insert(std::move(key), right);
  return right;
}

// The parts of a hyphenated word, as [start, end) within it.
std::vector<std::pair<int, int>> HyphenParts(QStringView word) {
  // Hyphens at the start or end, and doubled hyphens, leave no empty parts. "как-то" gives [0,3)
  // and [4,6).
  std::vector<std::pair<int, int>> parts;
  int start = 0;
  for (int i = 0; i <= word.size(); ++i) {
    if (i == word.size() || IsHyphen(word[i])) {
      if (i > start) parts.emplace_back(start, i);
      start = i + 1;
    }
  }
  return parts;
}

// The wrong pieces of one word of the text, relative to it.
void CheckToken(SpellChecker& checker, QStringView word, std::vector<std::pair<int, int>>& wrong) {
  const auto parts = HyphenParts(word);
  // A word without hyphen-separated parts is marked over its whole length.
  if (parts.size() <= 1) {
    if (!SimpleWordCorrect(checker, word)) wrong.emplace_back(0, int(word.size()));
    return;
  }
  if (SimpleWordCorrect(checker, word)) return;  // the dictionary knows the compound
  for (size_t i = 0; i < parts.size(); ++i) {
    const QStringView part = word.mid(parts[i].first, parts[i].second - parts[i].first);
    // Particles and prefixes are never marked, even when the dictionary does not know them.
    if (IsRussianParticle(part, i == 0)) continue;
    if (!SimpleWordCorrect(checker, part)) wrong.push_back(parts[i]);
  }
}

}  // namespace

// A hyphenated word is correct when the dictionary knows the whole compound, or when every part
// that is not a particle is correct.
bool IsWordCorrect(SpellChecker& checker, QStringView word) {
  std::vector<std::pair<int, int>> wrong;
  CheckToken(checker, word, wrong);
  return wrong.empty();
}

// Suggestions are chosen by script. A mixed word first has its look-alike letters turned into
// Cyrillic. The fixed word is offered itself if it now passes, and Russian suggestions are asked
// for only if no Latin letter is left. Latin words go to English, Cyrillic words to Russian.
QStringList SpellSuggestions(SpellChecker& checker, const QString& written) {
  const QString word = WithoutMarks(written);
  QStringList out;
  // An empty word or one over the length limit gets no suggestions.
  if (word.isEmpty() || word.size() > kMaxSpellWordLength) return out;
  const Scripts s = ScriptsOf(word);
  if (s.cyrillic > 0 && s.latin > 0) {
    const QString fixed = CyrillicLookAlikes(word);
    if (checker.russian) {
      if (IsWordCorrect(checker, fixed)) out << fixed;
      if (ScriptsOf(fixed).latin == 0) out << checker.russian->suggest(fixed);
    }
  } else if (s.latin > 0) {
    if (checker.english) out << checker.english->suggest(word);
  } else if (s.cyrillic > 0 && checker.russian) {
    const bool capitals = word.size() > 1 && word == word.toUpper();
    if (capitals) {
      // A word in capitals is looked up in lowercase and its proposals are returned in capitals:
      // "МАМА" is sent as "мама".
      for (const QString& w : checker.russian->suggest(word.toLower())) out << w.toUpper();
    } else {
      out << checker.russian->suggest(word);
    }
  }
  out.removeDuplicates();
  // The word itself, without its marks, is never proposed. The list is cut to the first twelve.
  out.removeAll(word);
  if (out.size() > 12) out.resize(12);
  return out;
}

void AddPersonalWord(SpellChecker& checker, const QString& word) {
  // The word is stored without marks, which is the form Verdict looks up. Cached verdicts are
  // dropped because a word cached as wrong may now be right.
  checker.personal.insert(WithoutMarks(word));
  checker.verdicts.clear();
}

std::vector<SpellRange> FindSpellingErrors(SpellChecker& checker, QStringView text, int offset,
                                           const std::function<bool(int reached, int found)>& stop) {
  std::vector<SpellRange> found;
  std::vector<std::pair<int, int>> wrong;
  const int n = int(text.size());
  int words = 0;
  for (int i = 0; i < n;) {
    // Any character that is not a word character is skipped before a token starts.
    if (!IsWordChar(text[i])) {
      ++i;
      continue;
    }
    const int start = i;
    bool digits = false;
    while (i < n) {
      const QChar c = text[i];
      if (IsWordChar(c)) {
        digits = digits || c.isNumber();
        ++i;
      } else if ((IsHyphen(c) || IsApostrophe(c)) && i + 1 < n && IsWordChar(text[i + 1])) {
        ++i;
      } else {
        break;
      }
    }
    // A token with any digit, such as "2х", is skipped whole and is not counted for stop.
    if (digits) continue;
    wrong.clear();
    CheckToken(checker, text.mid(start, i - start), wrong);
    // Ranges relative to the token are turned into positions in the text plus offset.
    for (const auto& [from, to] : wrong) found.push_back({offset + start + from, offset + start + to});
    // stop is consulted only after every 256th checked word, with i relative to text. When it
    // returns true the loop ends, and the errors found so far are returned.
    if (stop && (++words & 255) == 0 && stop(i, int(found.size()))) break;
  }
  return found;
}

QSet<QString> ParsePersonalWords(const QByteArray& data) {
  QSet<QString> words;
  // Lines are split on LF and trimmed, so files with CR LF line ends read the same. Blank lines
  // are dropped and the set merges repeated words.
  for (const QString& line : QString::fromUtf8(data).split(u'\n')) {
    const QString word = line.trimmed();
    if (!word.isEmpty()) words.insert(word);
  }
  return words;
}

QByteArray PersonalWordsFile(const QSet<QString>& words) {
  // The words are sorted by plain case-sensitive comparison, so the same set always produces the
  // same file.
  QStringList sorted(words.begin(), words.end());
  sorted.sort();
  QByteArray out;
  for (const QString& w : sorted) out += w.toUtf8() + '\n';
  return out;
}

}  // namespace tvx::textops
