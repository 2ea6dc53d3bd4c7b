// prototype timings (temporary)
#include <QApplication>
#include <QElapsedTimer>
#include <QTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <random>
#include "document/HSRichEdit.h"
#include "document/TextMirror.h"
using tvx::document::HSRichEdit;

QString MakeText(int occurrences, qsizetype bytes, const QString& word) {
  static const char16_t* const kWords[] = {u"текст", u"строка", u"редактор", u"файл", u"замена", u"окно",
      u"программа", u"документ", u"абзац", u"Москва", u"сохранить", u"открыть", u"и", u"в",
      u"на", u"не", u"что", u"это", u"—", u"«цитата»", u"2024", u"(см.", u"п.", u"3)"};
  std::mt19937 rng(7);
  QString t; t.reserve(bytes);
  qsizetype approxBytes = 0; int placed = 0; int wordsSince = 0;
  // place the word every k words
  const int k = 9;
  while (approxBytes < bytes || placed < occurrences) {
    int len = 40 + rng() % 60; qsizetype ls = t.size();
    while (t.size() - ls < len) {
      if (t.size() > ls) { t += u' '; approxBytes++; }
      QString w;
      if (++wordsSince >= k && placed < occurrences) { w = word; ++placed; wordsSince = 0; }
      else w = QString::fromUtf16(kWords[rng() % 24]);
      t += w; approxBytes += w.toUtf8().size();
    }
    t += u'\n'; approxBytes++;
  }
  return t;
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QString text = MakeText(100000, 10'000'000, QStringLiteral("поиск"));
  std::printf("chars %lld bytes %lld\n", (long long)text.size(), (long long)text.toUtf8().size());
  HSRichEdit edit; edit.resize(800, 600); edit.show(); app.processEvents();
  QElapsedTimer t; t.start();
  edit.SetText(text); app.processEvents();
  std::printf("SetText %lld ms\n", (long long)t.restart());
  QString repl = text; repl.replace(QStringLiteral("поиск"), QStringLiteral("находка"));
  std::printf("QString replace %lld ms\n", (long long)t.restart());
  edit.SetLocked(true);
  edit.BeginUndoGroup();
  int first = edit.FindText(QStringLiteral("поиск"), 5, 0, -1);
  int last = edit.FindText(QStringLiteral("поиск"), 4, edit.Mirror().size(), 0);
  std::printf("first %d last %d find %lld ms\n", first, last, (long long)t.restart());
  int n = 0; for (int p = 0; (p = edit.FindText(QStringLiteral("поиск"), 5, p, -1)) >= 0; p += 5) ++n;
  std::printf("findall %d %lld ms\n", n, (long long)t.restart());
  QString mid = edit.TextInRange(0, edit.Mirror().size());
  std::printf("TextInRange %lld ms\n", (long long)t.restart());
  edit.SetSelection(0, -1);
  std::printf("SetSelection %lld ms\n", (long long)t.restart());
  edit.SetSelText(repl);
  std::printf("SetSelText %lld ms\n", (long long)t.restart());
  edit.EndUndoGroup();
  edit.SetLocked(false);
  app.processEvents();
  std::printf("end+process %lld ms\n", (long long)t.restart());
  edit.Undo(); app.processEvents();
  std::printf("Undo %lld ms  same=%d\n", (long long)t.restart(), edit.Mirror().toString() == QString(text).replace(u'\n', u'\r'));
  // colouring 10000 via SetSelection + SetSelBackColor
  edit.SetLocked(true);
  int c = 0;
  for (int p = 0; c < 10000 && (p = edit.FindText(QStringLiteral("поиск"), 5, p, -1)) >= 0; p += 5, ++c) {
    edit.SetSelection(p, p + 5); edit.SetSelBackColor(QColor(192, 192, 255));
  }
  std::printf("colour %d via selection %lld ms modified=%d\n", c, (long long)t.restart(), edit.Modified());
  edit.SetLocked(false); app.processEvents();
  std::printf("process %lld ms\n", (long long)t.restart());
  return 0;
}
