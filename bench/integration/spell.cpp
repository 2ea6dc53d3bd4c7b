// SpellMark1MB: marking the misspelt words of 1 MB of Russian text in the editor, against
// hunspell(1) listing them for the same text. The text is made here from the dictionary's
// own words, one in ten spoilt by a changed letter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <random>

#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
#include "platform/Spelling.h"
#include "textops/SpellCheck.h"

namespace {

// One MiB, counted as UTF-16: each word adds size * 2 plus 2 for its separator.
constexpr qsizetype kTextBytes = 1 << 20;

// Returns an empty string when the ru_RU dictionary is missing, which makes every benchmark here
// skip.
QString RussianText() {
  QFile dic(QStringLiteral("/usr/share/hunspell/ru_RU.dic"));
  if (!dic.open(QIODevice::ReadOnly)) return {};
  QStringList words;
  dic.readLine();  // the count
  while (!dic.atEnd()) {
    const QString line = QString::fromUtf8(dic.readLine()).trimmed();
    // Drops the affix flags after '/': "слово/AB" gives "слово".
    const QString word = line.section(u'/', 0, 0);
    // Keeps words of two or more letters, all within а..я (0x0430–0x044F); capitals and ё (0x0451)
    // fall outside, so such words are left out.
    bool plain = word.size() > 1;
    for (QChar c : word) plain = plain && c.unicode() >= 0x0430 && c.unicode() <= 0x044F;
    if (plain) words << word;
  }
  // A fixed seed makes the text the same on every run.
  std::mt19937 random(18);
  std::uniform_int_distribution<qsizetype> pick(0, words.size() - 1);
  const QString letters = QStringLiteral("абвгдежзиклмнопрстуфхцчшщыэюя");
  QString text;
  qsizetype bytes = 0;
  for (int n = 1; bytes < kTextBytes; ++n) {
    QString word = words[pick(random)];
    // Words 10, 20, 30… get one random position replaced by a random letter, which can be the same
    // letter.
    if (n % 10 == 0) word[qsizetype(random() % word.size())] = letters[qsizetype(random() % letters.size())];
    // Words 1, 13, 25… open a sentence, since words 12, 24… end with ".\n"; word 60 takes ".\n",
    // as the % 12 test comes first.
    if (n % 12 == 1) word[0] = word[0].toUpper();
    text += word;
    text += n % 12 == 0 ? QStringLiteral(".\n") : (n % 5 == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
    bytes += word.size() * 2 + 2;
  }
  return text;
}

// Built once and shared by all three benchmarks.
const QString& Text() {
  static const QString text = RussianText();
  return text;
}

// With loadDictionaries false both dictionaries are opened once outside the timed loop; with true
// each iteration reopens them inside it.
void Ours(benchmark::State& state, bool loadDictionaries) {
  if (Text().isEmpty()) return state.SkipWithError("no ru_RU dictionary");
  tvx::document::HSRichEdit edit;
  edit.resize(800, 600);
  edit.show();
  edit.SetText(Text());
  // Showing and processing events first keeps the initial layout and paint out of the timing.
  QApplication::processEvents();
  std::unique_ptr<tvx::platform::SpellDictionary> russian, english;
  auto open = [&] {
    russian = tvx::platform::HunspellSpelling().open(QStringLiteral("ru_RU"), nullptr);
    english = tvx::platform::HunspellSpelling().open(QStringLiteral("en_US"), nullptr);
  };
  if (!loadDictionaries) open();
  size_t errors = 0;
  for (auto _ : state) {
    if (loadDictionaries) open();
    // Each run as the first scan of a window: no verdicts kept from before.
    tvx::textops::SpellChecker checker;
    checker.russian = russian.get();
    checker.english = english.get();
    // Checks the editor's own mirror of the text rather than Text().
    const QString text = edit.Mirror().toString();
    const auto found = tvx::textops::FindSpellingErrors(checker, text, 0);
    std::vector<std::pair<int, int>> marks;
    marks.reserve(found.size());
    for (const auto& r : found) marks.emplace_back(r.start, r.end);
    edit.SetProgramMarks(std::move(marks));
    // Processing events puts the repaint of the new marks inside the timed work.
    QApplication::processEvents();
    errors = edit.ProgramMarks().size();
  }
  state.counters["errors"] = double(errors);
}

void BM_SpellMark1MB_ours(benchmark::State& state) { Ours(state, false); }
void BM_SpellMark1MB_ours_with_load(benchmark::State& state) { Ours(state, true); }

void BM_SpellMark1MB_hunspell(benchmark::State& state) {
  if (Text().isEmpty()) return state.SkipWithError("no ru_RU dictionary");
  QTemporaryDir dir;
  const QString input = dir.filePath(QStringLiteral("text.txt"));
  QFile file(input);
  if (!file.open(QIODevice::WriteOnly) || file.write(Text().toUtf8()) < 0) return state.SkipWithError("no temp file");
  file.close();
  qsizetype lines = 0;
  for (auto _ : state) {
    QProcess hunspell;
    hunspell.setStandardInputFile(input);
    hunspell.start(QStringLiteral("hunspell"), {"-d", "ru_RU", "-i", "UTF-8", "-l"});
    // No timeout; a start failure or nonzero exit skips, and the misspelt-word count is the number
    // of output lines.
    if (!hunspell.waitForFinished(-1) || hunspell.exitCode() != 0)
      return state.SkipWithError("hunspell did not run (apt-get install hunspell)");
    lines = hunspell.readAllStandardOutput().count('\n');
  }
  state.counters["errors"] = double(lines);
}

}  // namespace

// Real time, since hunspell runs in another process and the editor's work includes event
// processing.
BENCHMARK(BM_SpellMark1MB_ours)->Name("SpellMark1MB/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpellMark1MB_ours_with_load)
    ->Name("SpellMark1MB/ours_with_load")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SpellMark1MB_hunspell)->Name("SpellMark1MB/hunspell")->Unit(benchmark::kMillisecond)->UseRealTime();
