/*
 * Reads and edits INI text line by line, leaving every other line, its layout and its line ends
 * untouched, and reads and writes INI files through a process-wide cache. The text functions scan
 * with LineCursor and parseLine and match names without regard to case; only the first section of
 * a name and the first key of a name in it are used. File reads go through a mutex-guarded cache
 * of decoded files keyed by absolute path, revalidated by a stat identity and not reused when read
 * too close to a change; section headers and keys are indexed lazily, up to a cap. Writes run
 * under a FileLock: they take the text from the cache, apply a change and encode the text as the
 * file was (UTF-8, UTF-8 with BOM, or Windows-1251 falling back to UTF-8 when lossy), then replace
 * the file atomically.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileLock.h"
#include "platform/IcuConvert.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringView>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace tvx::platform {
namespace {

// Values returned by iniGetValue and iniReadString are cut to this many UTF-16 units.
constexpr qsizetype kMaxValueLength = kIniValueMaxChars;  // a 255-character buffer with its terminator
// The size limit in bytes handed to ReadRegularFile.
constexpr qint64 kMaxFileSize = qint64(256) << 20;
constexpr int kIndexCap = 4096;            // names indexed per file or section
// The cache holds at most four files and 128 Mi characters in total, except that the newest file
// always stays.
constexpr int kCacheFiles = 4;
constexpr qsizetype kCacheChars = qsizetype(128) << 20;
// File times advance in coarse ticks: a file changed within this window of our read may
// carry the same time stamp after another change, so such a read is not trusted later.
constexpr qint64 kRacyWindowNs = 50'000'000;
// Used for every file that is not valid UTF-8.
const int kWindows1251 = 1251;

// ---- lines --------------------------------------------------------------------------

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// For the last line of a text without a final break, end and next both equal the text size.
struct LineRef {
  qsizetype begin = 0;  // first character
  qsizetype end = 0;    // the line break (or the end of the text)
  qsizetype next = 0;   // first character after the line break
};

// Walks lines ending in CR LF, LF or CR; the character searches run over the whole text
// once, whatever the line lengths.
class LineCursor {
 public:
  // A nonzero start lets cached scans resume at a line start inside the text.
  explicit LineCursor(QStringView text, qsizetype from = 0) : t_(text), pos_(from) {}

  bool next(LineRef& line) {
    const qsizetype n = t_.size();
    if (pos_ >= n) return false;
    // The next CR and LF positions are kept and searched again only once the cursor has passed
    // them, so each character is searched for each kind at most once; a missing one becomes the
    // text size.
    if (cr_ < pos_) cr_ = found(t_.indexOf(u'\r', pos_));
    if (lf_ < pos_) lf_ = found(t_.indexOf(u'\n', pos_));
    // The earlier break ends the line. In "a\r\nb" the CR at 1 ends "a", and because an LF
    // follows, the next line starts at 3.
    const qsizetype e = std::min(cr_, lf_);
    line.begin = pos_;
    line.end = e;
    if (e == n) line.next = n;
    else if (t_[e] == u'\r' && e + 1 < n && t_[e + 1] == u'\n') line.next = e + 2;
    else line.next = e + 1;
    pos_ = line.next;
    return true;
  }

 private:
  qsizetype found(qsizetype at) const { return at < 0 ? t_.size() : at; }

  QStringView t_;
  qsizetype pos_;
  qsizetype cr_ = -1;
  qsizetype lf_ = -1;
};

// Other covers lines without '=', lines whose name is empty, and every non-header, non-comment
// line when only headers are parsed.
enum class LineKind { Blank, Comment, Header, Key, Other };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  qsizetype nameBegin = 0, nameEnd = 0;    // section or key name, trimmed
  qsizetype valueBegin = 0, valueEnd = 0;  // trimmed, matching quotes dropped
  QStringView name(QStringView t) const { return t.sliced(nameBegin, nameEnd - nameBegin); }
};

void trimBlanks(QStringView t, qsizetype& b, qsizetype& e) {
  while (b < e && isBlank(t[b])) ++b;
  while (e > b && isBlank(t[e - 1])) --e;
}

// headersOnly: outside the wanted section only headers matter; skip the key search.
ParsedLine parseLine(QStringView t, const LineRef& l, bool headersOnly = false) {
  ParsedLine p;
  qsizetype i = l.begin;
  while (i < l.end && isBlank(t[i])) ++i;
  if (i == l.end) {
    p.kind = LineKind::Blank;
    return p;
  }
  if (t[i] == u'[') {
    // An unclosed "[name" takes the rest of the line as its name; text after ']' is ignored.
    const qsizetype close = t.sliced(i + 1, l.end - i - 1).indexOf(u']');
    p.nameBegin = i + 1;
    p.nameEnd = close < 0 ? l.end : i + 1 + close;
    trimBlanks(t, p.nameBegin, p.nameEnd);
    p.kind = LineKind::Header;
    return p;
  }
  // Only ';' starts a comment; a line such as "#x=1" parses as the key "#x".
  if (t[i] == u';') {
    p.kind = LineKind::Comment;
    return p;
  }
  if (headersOnly) return p;
  // The name ends at the first '=', so "a=b=c" has the name "a" and the value "b=c".
  const qsizetype eq = t.sliced(i, l.end - i).indexOf(u'=');
  if (eq < 0) return p;
  p.nameBegin = i;
  p.nameEnd = i + eq;
  trimBlanks(t, p.nameBegin, p.nameEnd);
  if (p.nameBegin == p.nameEnd) return p;
  p.valueBegin = i + eq + 1;
  p.valueEnd = l.end;
  trimBlanks(t, p.valueBegin, p.valueEnd);
  // Quotes are dropped only when the same kind opens and closes: "\"x\"" gives x, while "\"x'" and
  // a lone "\"" stay as written.
  if (p.valueEnd - p.valueBegin >= 2) {
    const QChar q = t[p.valueBegin];
    if ((q == u'"' || q == u'\'') && t[p.valueEnd - 1] == q) {
      ++p.valueBegin;
      --p.valueEnd;
    }
  }
  p.kind = LineKind::Key;
  return p;
}

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString folded(QStringView name) { return name.toString().toCaseFolded(); }

void foldInto(QString& out, QStringView name) {
  out.resize(name.size());
  std::copy(name.begin(), name.end(), out.begin());
  out = std::move(out).toCaseFolded();
}

// CR LF is replaced first so that it becomes one space, not two.
QString oneLine(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String(" "));
  s.replace(u'\r', u' ');
  s.replace(u'\n', u' ');
  return s;
}

// "  Main\r\n" becomes "Main"; a name of only blanks becomes empty, and every caller refuses an
// empty name.
QString cleanName(const QString& name) {
  QString s = oneLine(name);
  qsizetype b = 0, e = s.size();
  trimBlanks(s, b, e);
  return s.sliced(b, e - b);
}

QString cutValue(QStringView v) {
  qsizetype n = std::min(v.size(), kMaxValueLength);
  // If the last kept unit is a high surrogate, it is dropped so that no surrogate pair is split.
  if (n < v.size() && n > 0 && v[n - 1].isHighSurrogate()) --n;
  return v.first(n).toString();
}

// ---- reading a text -----------------------------------------------------------------

bool findValue(QStringView t, QStringView section, QStringView key, ParsedLine& hit) {
  // Only the first section of the name is searched; a later header ends the search, even one
  // repeating the name.
  LineCursor cursor(t);
  LineRef l;
  bool inSection = false;
  while (cursor.next(l)) {
    const ParsedLine p = parseLine(t, l, !inSection);
    if (p.kind == LineKind::Header) {
      if (inSection) return false;
      inSection = sameName(p.name(t), section);
    } else if (inSection && p.kind == LineKind::Key && sameName(p.name(t), key)) {
      hit = p;
      return true;
    }
  }
  return false;
}

QStringList keysOf(QStringView t, QStringView section) {
  QStringList keys;
  QSet<QString> seen;
  LineCursor cursor(t);
  LineRef l;
  bool inSection = false;
  while (cursor.next(l)) {
    const ParsedLine p = parseLine(t, l, !inSection);
    if (p.kind == LineKind::Header) {
      if (inSection) break;
      inSection = sameName(p.name(t), section);
    } else if (inSection && p.kind == LineKind::Key) {
      // Keys are deduplicated by folded name, and the spelling of the first occurrence is
      // returned.
      const QString name = folded(p.name(t));
      if (!seen.contains(name)) {
        seen.insert(name);
        keys << p.name(t).toString();
      }
    }
  }
  return keys;
}

bool endsWithBreak(QStringView t) {
  return !t.isEmpty() && (t.back() == u'\n' || t.back() == u'\r');
}

// For a text ending in a line break: is the line before that break blank?
bool lastLineBlank(QStringView t) {
  // The final break is skipped, then the scan walks back over blanks. "a\r\n\r\n" is blank (it
  // meets the LF at 2), "a\r\n" is not, and "\n" alone is.
  qsizetype e = t.size();
  if (e >= 2 && t[e - 2] == u'\r' && t[e - 1] == u'\n') e -= 2;
  else --e;
  for (qsizetype i = e - 1; i >= 0; --i) {
    if (t[i] == u'\r' || t[i] == u'\n') return true;
    if (!isBlank(t[i])) return false;
  }
  return true;
}

// section and key are clean and not empty; returns false when the text stays as it is.
bool setValueIn(QString& text, const QString& section, const QString& key, const QString& value) {
  // t views text, which is changed only just before returning, so t never reads a modified buffer.
  const QStringView t(text);
  LineCursor cursor(t);
  LineRef l, lastSolid;
  bool inSection = false;
  while (cursor.next(l)) {
    const ParsedLine p = parseLine(t, l, !inSection);
    if (p.kind == LineKind::Header) {
      if (inSection) break;
      if (sameName(p.name(t), section)) {
        inSection = true;
        lastSolid = l;
      }
      continue;
    }
    if (!inSection) continue;
    if (p.kind == LineKind::Key && sameName(p.name(t), key)) {
      // The existing spelling of the name is kept and blanks around '=' go: "Size = 10" set to 12
      // becomes "Size=12".
      const QString line = p.name(t).toString() + u'=' + value;
      // Returns false when the line already reads exactly so, leaving the text unchanged.
      if (t.sliced(l.begin, l.end - l.begin) == line) return false;
      text.replace(l.begin, l.end - l.begin, line);
      return true;
    }
    // lastSolid is the header or the last non-blank line of the section, so a new key lands before
    // the blank lines that separate the section from the next one.
    if (p.kind != LineKind::Blank) lastSolid = l;
  }
  const QString entry = key + u'=' + value + QLatin1String("\r\n");
  if (inSection) {
    // When that line has no break (it ends the text), CR LF is added first.
    if (lastSolid.next == lastSolid.end) text.insert(lastSolid.end, QLatin1String("\r\n") + entry);
    else text.insert(lastSolid.next, entry);
    return true;
  }
  // A new section is separated by one blank line: "[a]\r\nx=1" plus b/k=v becomes
  // "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n".
  if (!text.isEmpty()) {
    if (!endsWithBreak(text)) text += QLatin1String("\r\n");
    if (!lastLineBlank(text)) text += QLatin1String("\r\n");
  }
  text += u'[' + section + QLatin1String("]\r\n") + entry;
  return true;
}

// ---- files --------------------------------------------------------------------------

enum class LoadStatus { Missing, Ok, Unreadable };

// A file counts as unchanged only when its device, inode, size and both time stamps match to the
// nanosecond.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};

  static FileId of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  }
  bool operator==(const FileId& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
  // Used with nowNs to tell whether a read happened within the racy window of the last change.
  qint64 latestChangeNs() const {
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return std::max(ns(mtime), ns(ctime));
  }
};

qint64 nowNs() {
  timespec t{};
  // CLOCK_REALTIME is the clock file time stamps come from, so the two can be compared.
  clock_gettime(CLOCK_REALTIME, &t);
  return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

QString describe(const QString& path, int err) {
  return path + QStringLiteral(": ") + qt_error_string(err);
}

// Reads a regular file whole; devices, pipes and folders are refused before they are
// opened, so nothing blocks or reads forever.
LoadStatus readFile(const QString& path, QByteArray& bytes, FileId& id, QString& error) {
  int err = 0;
  struct stat st;
  if (!ReadRegularFile(path, kMaxFileSize, bytes, err, &st)) {
    error = err == EINVAL ? path + QStringLiteral(": not a regular file") : describe(path, err);
    // A missing file, or a path through something that is not a folder, counts as Missing; every
    // other failure counts as Unreadable and keeps its message.
    return err == ENOENT || err == ENOTDIR ? LoadStatus::Missing : LoadStatus::Unreadable;
  }
  id = FileId::of(st);
  return LoadStatus::Ok;
}

IniText decodeIni(const QByteArray& bytes) {
  IniText out;
  out.existed = true;
  // Valid UTF-8, pure ASCII included, is read as UTF-8, and the BOM is remembered for writing
  // back. Anything else is decoded as Windows-1251, or as Latin-1 if that decode yields nothing.
  if (isValidUtf8(bytes)) {
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    out.encoding = bom ? IniEncoding::Utf8Bom : IniEncoding::Utf8;
    out.text = bom ? QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3)
                   : QString::fromUtf8(bytes);
    return out;
  }
  out.encoding = IniEncoding::Windows1251;
  out.text = decodeCodePage(bytes, kWindows1251);
  if (out.text.isEmpty() && !bytes.isEmpty()) out.text = QString::fromLatin1(bytes);
  return out;
}

// ---- cache --------------------------------------------------------------------------

// First occurrences of names, up to kIndexCap of them; names that did not fit are found
// by scanning from overflowFrom. Answers found by scanning are kept too.
struct SectionIndex {
  // bodyEnd is the start of the next header or the text end; overflowFrom is the line start of the
  // first key left out of the index, -1 when none was.
  qsizetype bodyEnd = 0;
  qsizetype overflowFrom = -1;
  // A range of {-1, -1} records a key known to be missing.
  QHash<QString, std::pair<qsizetype, qsizetype>> values;  // folded key → value range
};

struct CachedFile {
  QString path;
  FileId id;
  // Set when the file was read within kRacyWindowNs of its last change; acquire never reuses such
  // an entry and reads the file again.
  bool racy = false;
  IniText text;
  quint64 lastUse = 0;

  // Headers before headerResume are all in bodyStart (first occurrences), unless the cap
  // was reached; names looked up later are added with their answer.
  qsizetype headerResume = 0;
  bool headerCapReached = false;
  QHash<QString, qsizetype> bodyStart;  // folded section name → body start, -1 missing
  QHash<QString, SectionIndex> sections;

  // name must already be folded. The scan resumes at headerResume and indexes each new header
  // until name is found. Once the cap is reached, lookups compare names directly, and headerResume
  // no longer advances.
  qsizetype findSection(const QString& name) {
    const auto it = bodyStart.constFind(name);
    if (it != bodyStart.constEnd()) return *it;
    const QStringView t(text.text);
    LineCursor cursor(t, headerResume);
    LineRef l;
    qsizetype body = -1;
    QString seen;  // reused, so indexing repeated headers allocates nothing
    while (body < 0 && cursor.next(l)) {
      const ParsedLine p = parseLine(t, l, true);
      if (p.kind != LineKind::Header) continue;
      if (headerCapReached) {
        if (sameName(p.name(t), name)) body = l.next;
        continue;
      }
      foldInto(seen, p.name(t));
      if (!bodyStart.contains(seen)) {
        if (bodyStart.size() >= kIndexCap) {
          headerCapReached = true;
          if (sameName(p.name(t), name)) body = l.next;
          continue;
        }
        bodyStart.insert(seen, l.next);
        if (seen == name) body = l.next;
      }
      headerResume = l.next;
    }
    // A miss that scanned to the end has indexed every header, so later misses for other names
    // need no rescan.
    if (body < 0 && !headerCapReached) headerResume = t.size();
    // Misses are stored as -1, so each name is looked up by scanning at most once.
    bodyStart.insert(name, body);
    return body;
  }

  // Indexes a section's keys from its body start up to the next header. When a new key would
  // exceed the cap, overflowFrom is set at that key and later lines are parsed for headers only,
  // just to find bodyEnd.
  SectionIndex& indexSection(const QString& name, qsizetype body) {
    auto it = sections.find(name);
    if (it != sections.end()) return *it;
    SectionIndex& s = sections[name];
    const QStringView t(text.text);
    LineCursor cursor(t, body);
    LineRef l;
    QString key;
    s.bodyEnd = t.size();
    while (cursor.next(l)) {
      const ParsedLine p = parseLine(t, l, s.overflowFrom >= 0);
      if (p.kind == LineKind::Header) {
        s.bodyEnd = l.begin;
        break;
      }
      if (p.kind != LineKind::Key) continue;
      foldInto(key, p.name(t));
      if (s.values.contains(key)) continue;
      if (s.values.size() >= kIndexCap) s.overflowFrom = l.begin;
      else s.values.insert(key, {p.valueBegin, p.valueEnd});
    }
    return s;
  }

  bool value(const QString& section, const QString& key, QStringView& out) {
    const QString sectionName = folded(section);
    const qsizetype body = findSection(sectionName);
    if (body < 0) return false;
    SectionIndex& s = indexSection(sectionName, body);
    const QString keyName = folded(key);
    auto it = s.values.constFind(keyName);
    if (it == s.values.constEnd()) {
      std::pair<qsizetype, qsizetype> range{-1, -1};
      if (s.overflowFrom >= 0) {
        // The overflow scan covers only this section's body, and its answer, a miss included,
        // joins the index.
        const QStringView t = QStringView(text.text).first(s.bodyEnd);
        LineCursor cursor(t, s.overflowFrom);
        LineRef l;
        while (cursor.next(l)) {
          const ParsedLine p = parseLine(t, l);
          if (p.kind == LineKind::Key && sameName(p.name(t), keyName)) {
            range = {p.valueBegin, p.valueEnd};
            break;
          }
        }
      }
      it = s.values.insert(keyName, range);
    }
    if (it->first < 0) return false;
    // The view points into the cached text and stays valid only while the entry does, so callers
    // copy it before releasing the mutex.
    out = QStringView(text.text).sliced(it->first, it->second - it->first);
    return true;
  }
};

// Shared by all threads; every access holds mutex. lastUse comes from a counter and drives
// eviction of the least recently used file.
struct IniCache {
  QMutex mutex;
  std::vector<std::unique_ptr<CachedFile>> files;
  quint64 clock = 0;

  CachedFile* find(const QString& path) {
    for (auto& f : files)
      if (f->path == path) {
        f->lastUse = ++clock;
        return f.get();
      }
    return nullptr;
  }

  void drop(const QString& path) {
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const auto& f) { return f->path == path; }),
                files.end());
  }

  CachedFile* put(std::unique_ptr<CachedFile> file) {
    drop(file->path);
    file->lastUse = ++clock;
    files.push_back(std::move(file));
    const auto total = [this] {
      qsizetype n = 0;
      for (const auto& f : files) n += f->text.text.size();
      return n;
    };
    // The file just added has the highest lastUse and at least one other file remains, so it is
    // never the one evicted and back() still points to it.
    while (files.size() > 1 && (files.size() > size_t(kCacheFiles) || total() > kCacheChars)) {
      files.erase(std::min_element(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a->lastUse < b->lastUse;
      }));
    }
    return files.back().get();
  }
};

IniCache& cache() {
  static IniCache instance;
  return instance;
}

// Relative and absolute spellings of one path share one cache entry.
QString cacheKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

struct Acquired {
  LoadStatus status = LoadStatus::Missing;
  CachedFile* file = nullptr;  // set when status is Ok
  QString error;
};

// The caller holds the cache mutex.
Acquired acquire(IniCache& c, const QString& path) {
  Acquired a;
  // An empty path counts as Missing, with no error.
  if (path.isEmpty()) return a;
  const QString key = cacheKey(path);
  struct stat st;
  if (::stat(QFile::encodeName(key).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
    CachedFile* f = c.find(key);
    // An entry is reused only when it is not racy and a fresh stat still shows the same identity.
    if (f && !f->racy && f->id == FileId::of(st)) {
      a.status = LoadStatus::Ok;
      a.file = f;
      return a;
    }
  }
  // Any stale entry goes before the read, so a failed read leaves no entry behind.
  c.drop(key);
  const qint64 start = nowNs();
  QByteArray bytes;
  FileId id;
  a.status = readFile(key, bytes, id, a.error);
  if (a.status != LoadStatus::Ok) return a;
  auto file = std::make_unique<CachedFile>();
  file->path = key;
  file->id = id;
  // start is taken before the read. A change stamped at start − 20 ms counts as racy; one at start
  // − 80 ms is trusted.
  file->racy = id.latestChangeNs() >= start - kRacyWindowNs;
  file->text = decodeIni(bytes);
  a.file = c.put(std::move(file));
  return a;
}

// Encodes the text as it was read and writes it atomically, then caches the written text under the
// new file identity.
bool storeLocked(IniCache& c, const QString& path, const IniText& text, QString* error) {
  IniText stored = text;
  stored.existed = true;
  QByteArray bytes;
  switch (text.encoding) {
    case IniEncoding::Utf8:
      bytes = text.text.toUtf8();
      break;
    case IniEncoding::Utf8Bom:
      bytes = "\xEF\xBB\xBF" + text.text.toUtf8();
      break;
    case IniEncoding::Windows1251: {
      bool lossless = false;
      bytes = encodeCodePage(text.text, kWindows1251, &lossless);
      // When Windows-1251 cannot hold every character, the whole file is written as UTF-8, and the
      // cached encoding records that, so later writes stay UTF-8.
      if (!lossless) {
        stored.encoding = IniEncoding::Utf8;
        bytes = text.text.toUtf8();
      }
      break;
    }
  }
  const QString key = cacheKey(path);
  // The entry is dropped before writing, so a failed write leaves nothing that claims the new
  // text.
  c.drop(key);
  const qint64 start = nowNs();
  if (!writeFileAtomically(path, bytes, error)) return false;
  struct stat st;
  // The file is stat'ed again to cache its new identity; if that fails, nothing is cached and the
  // next read loads the file.
  if (::stat(QFile::encodeName(key).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
    auto file = std::make_unique<CachedFile>();
    file->path = key;
    file->id = FileId::of(st);
    file->racy = file->id.latestChangeNs() >= start - kRacyWindowNs;
    file->text = std::move(stored);
    c.put(std::move(file));
  }
  return true;
}

}  // namespace

IniText loadIniText(const QString& path, QString* error) {
  IniCache& c = cache();
  QMutexLocker lock(&c.mutex);
  const Acquired a = acquire(c, path);
  // A missing file gives an empty error and a default IniText.
  if (error) *error = a.status == LoadStatus::Unreadable ? a.error : QString();
  return a.file ? a.file->text : IniText{};
}

bool updateIniText(const QString& path, const std::function<bool(IniText&)>& change, QString* error) {
  // Another process, or another thread of ours, may be replacing the same file: the whole
  // read, change and write happen under its lock.
  const FileLock fileLock(path);
  IniCache& c = cache();
  IniText text;
  {
    QMutexLocker lock(&c.mutex);
    const Acquired a = acquire(c, path);
    if (a.status == LoadStatus::Unreadable) {
      if (error) *error = a.error;
      return false;
    }
    // The copy is taken under the mutex, and change runs outside it.
    if (a.file) text = a.file->text;
  }
  const IniText before = text;
  // If change returns false, nothing is written and error is left as it was.
  if (!change(text)) return false;
  // Setting a key to its current value ends here: nothing is written and the call succeeds.
  if (text.text == before.text && text.encoding == before.encoding) {
    if (error) error->clear();
    return true;
  }
  QMutexLocker lock(&c.mutex);
  return storeLocked(c, path, text, error);
}

QString iniGetValue(const QString& text, const QString& section, const QString& key, bool* found) {
  if (found) *found = false;
  const QString s = cleanName(section), k = cleanName(key);
  if (s.isEmpty() || k.isEmpty()) return {};
  ParsedLine hit;
  if (!findValue(text, s, k, hit)) return {};
  if (found) *found = true;
  // The value is trimmed, stripped of matching quotes and cut to kMaxValueLength.
  return cutValue(QStringView(text).sliced(hit.valueBegin, hit.valueEnd - hit.valueBegin));
}

QString iniSetValue(const QString& text, const QString& section, const QString& key,
                    const QString& value) {
  const QString s = cleanName(section), k = cleanName(key);
  if (s.isEmpty() || k.isEmpty()) return text;
  QString out = text;
  // Line breaks in the value become spaces, so the entry stays on one line.
  setValueIn(out, s, k, oneLine(value));
  return out;
}

QStringList iniKeys(const QString& text, const QString& section) {
  const QString s = cleanName(section);
  if (s.isEmpty()) return {};
  return keysOf(text, s);
}

QString iniReadString(const QString& path, const QString& section, const QString& key) {
  const QString s = cleanName(section), k = cleanName(key);
  if (s.isEmpty() || k.isEmpty()) return {};
  IniCache& c = cache();
  QMutexLocker lock(&c.mutex);
  const Acquired a = acquire(c, path);
  QStringView value;
  // A missing file, section or key all give "".
  if (!a.file || !a.file->value(s, k, value)) return {};
  return cutValue(value);
}

QStringList iniReadKeys(const QString& path, const QString& section) {
  IniCache& c = cache();
  QMutexLocker lock(&c.mutex);
  const Acquired a = acquire(c, path);
  // Scans the cached text directly; the cached key index is not used here.
  return a.file ? iniKeys(a.file->text.text, section) : QStringList{};
}

bool iniWriteString(const QString& path, const QString& section, const QString& key,
                    const QString& value, QString* error) {
  const QString s = cleanName(section), k = cleanName(key);
  if (s.isEmpty() || k.isEmpty()) {
    if (error) *error = path + QStringLiteral(": empty section or key name");
    return false;
  }
  return updateIniText(
      path, [&](IniText& text) { setValueIn(text.text, s, k, oneLine(value)); return true; }, error);
}

// ---- Whole values and removal ----

namespace {

struct KeyLines {
  bool found = false;
  LineRef header, key;
  qsizetype sectionEnd = 0;  // start of the next header, or the end of the text
  // Comments, other keys and later lines repeating the key all count.
  bool othersInSection = false;  // lines other than blanks, besides the key's
  qsizetype valueBegin = 0, valueEnd = 0;
};

KeyLines locateKey(QStringView t, const QString& section, const QString& key) {
  KeyLines k;
  LineCursor cursor(t);
  LineRef l;
  bool inSection = false;
  k.sectionEnd = t.size();
  while (cursor.next(l)) {
    const ParsedLine p = parseLine(t, l, !inSection);
    if (p.kind == LineKind::Header) {
      if (inSection) {
        k.sectionEnd = l.begin;
        break;
      }
      inSection = sameName(p.name(t), section);
      if (inSection) k.header = l;
      continue;
    }
    if (!inSection || p.kind == LineKind::Blank) continue;
    if (!k.found && p.kind == LineKind::Key && sameName(p.name(t), key)) {
      k.found = true;
      k.key = l;
      // The range is only trimmed: quotes stay and nothing is cut, so "k = 'x'" gives 'x' with its
      // quotes.
      qsizetype b = t.sliced(l.begin, l.end - l.begin).indexOf(u'=') + l.begin + 1, e = l.end;
      trimBlanks(t, b, e);
      k.valueBegin = b;
      k.valueEnd = e;
    } else {
      k.othersInSection = true;
    }
  }
  return k;
}

}  // namespace

QString iniGetWholeValue(const QString& text, const QString& section, const QString& key, bool* found) {
  if (found) *found = false;
  const QString s = cleanName(section), k = cleanName(key);
  if (s.isEmpty() || k.isEmpty()) return {};
  const KeyLines lines = locateKey(text, s, k);
  if (!lines.found) return {};
  if (found) *found = true;
  return text.sliced(lines.valueBegin, lines.valueEnd - lines.valueBegin);
}

QString iniRemoveKey(const QString& text, const QString& section, const QString& key) {
  const QString s = cleanName(section), k = cleanName(key);
  if (s.isEmpty() || k.isEmpty()) return text;
  const KeyLines lines = locateKey(text, s, k);
  if (!lines.found) return text;
  QString out = text;
  // Only the key's line and its line break are removed.
  if (lines.othersInSection) {
    out.remove(lines.key.begin, lines.key.next - lines.key.begin);
  } else {
    // The section held nothing else: it goes, with the blank lines that separated it; as
    // the last section, with the blank lines before it too, as a write that added it left them.
    qsizetype begin = lines.header.begin;
    // Blank lines before the last section are taken too, stopping at a non-blank line or at the
    // first line of the text. Removing k from "[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n" leaves
    // "[a]\r\nx=1\r\n", reversing what setValueIn added.
    if (lines.sectionEnd == text.size()) {
      while (begin > 0) {
        qsizetype prev = begin - 1;  // the line break that ends the line before
        if (prev > 0 && text[prev] == u'\n' && text[prev - 1] == u'\r') --prev;
        qsizetype lineBegin = prev;
        while (lineBegin > 0 && text[lineBegin - 1] != u'\n' && text[lineBegin - 1] != u'\r') --lineBegin;
        bool blank = true;
        for (qsizetype i = lineBegin; i < prev && blank; ++i) blank = isBlank(text[i]);
        if (!blank || lineBegin == 0) break;
        begin = lineBegin;
      }
    }
    out.remove(begin, lines.sectionEnd - begin);
  }
  return out;
}

}  // namespace tvx::platform
