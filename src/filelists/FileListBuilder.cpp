/*
 * Gathers the file manager's entries, orders them and turns them into menu items. ListFolder reads
 * a folder, or FilterByPatterns narrows a list of paths, and SortEntries then orders the result,
 * moving optional tags in step. BuildListMenu makes at most kListMenuItems items plus an overflow
 * item and works out which item is checked, and SteppingTips words the four stepping buttons. All
 * matching goes through one wildcard matcher, Wild. For folder masks it folds case, and for
 * history and favorites it takes "#" and "[...]" on lower-cased text. Name and extension orders
 * compare ICU collation sort keys.
 */
#include "filelists/FileListBuilder.h"

#include <QDateTime>
#include <QTimeZone>
#include <QDirIterator>
#include <QFileInfo>

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>
#include <numeric>

namespace tvx::filelists {

namespace {

// Case folding is used only for folder masks; the pattern side lower-cases both texts beforehand.
bool SameChar(QChar a, QChar b, bool fold) { return a == b || (fold && a.toCaseFolded() == b.toCaseFolded()); }

// One pattern element against one character; i moves past the element.
bool ElementMatches(QStringView p, qsizetype& i, QChar c, bool rich, bool fold) {
  const QChar e = p[i];
  if (e == u'?') {
    ++i;
    return true;
  }
  // "#" and a "[...]" set each take several pattern characters but match exactly one text
  // character.
  if (rich && e == u'#') {
    ++i;
    return c.isDigit();
  }
  // A "[" with no later "]" falls through and is matched as a literal "[".
  if (rich && e == u'[') {
    const qsizetype close = p.indexOf(u']', i + 1);
    if (close > i) {
      qsizetype from = i + 1;
      // A leading "!" negates the set. "[!]" leaves an empty set, so it matches any one character,
      // while "[]" matches none.
      const bool negate = from < close && p[from] == u'!';
      if (negate) ++from;
      // The set holds plain characters with no ranges, so in "[a-c]" the "-" is one more
      // character.
      const bool in = p.sliced(from, close - from).contains(c);
      i = close + 1;
      return in != negate;
    }
  }
  ++i;
  return SameChar(e, c, fold);
}

// "*" any run; the other elements one character each.
bool Wild(QStringView p, QStringView s, bool rich, bool fold) {
  // starP is the pattern position just past the last "*" and starS the text position that star was
  // last tried at. On a mismatch the star takes one more character and matching resumes from
  // starP. Example: "*b" against "abb" first fails at "a", and the star then takes "a", then "ab",
  // before "b" matches the end.
  qsizetype pi = 0, si = 0, starP = -1, starS = 0;
  while (si < s.size()) {
    if (pi < p.size() && p[pi] == u'*') {
      starP = ++pi;
      starS = si;
      continue;
    }
    if (pi < p.size()) {
      qsizetype next = pi;
      if (ElementMatches(p, next, s[si], rich, fold)) {
        pi = next;
        ++si;
        continue;
      }
    }
    // With no earlier "*" to fall back on, one mismatch settles the answer.
    if (starP < 0) return false;
    pi = starP;
    si = ++starS;
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  return pi == p.size();
}

bool EndsWithExt(const QString& mask, QStringView ext) {
  return mask.endsWith(ext, Qt::CaseInsensitive);
}

// Sort keys of the Russian collation, case ignored: compared bytewise they give the order.
class Collation {
 public:
  // Secondary strength ignores case differences but keeps accent differences. If ICU cannot open
  // the collation, coll_ stays null and Key falls back to case-folded bytes.
  Collation() {
    UErrorCode status = U_ZERO_ERROR;
    coll_ = ucol_open("ru", &status);
    if (U_FAILURE(status)) coll_ = nullptr;
    if (!coll_) return;
    ucol_setStrength(coll_, UCOL_SECONDARY);
    // Russian letters keep their own order (ё beside е), but Latin names come first, as
    // in the system's file lists.
    const int32_t none = UCOL_REORDER_CODE_NONE;
    ucol_setReorderCodes(coll_, &none, 1, &status);
  }
  ~Collation() {
    if (coll_) ucol_close(coll_);
  }
  QByteArray Key(const QString& text) const {
    if (!coll_) return text.toCaseFolded().toUtf8();
    const auto* s = reinterpret_cast<const UChar*>(text.utf16());
    // The first call gets a 64-byte buffer. ucol_getSortKey returns the full length it needs, zero
    // included, so a longer key is fetched again into a buffer of exactly that size.
    QByteArray key(64, Qt::Uninitialized);
    int32_t n = ucol_getSortKey(coll_, s, int32_t(text.size()), reinterpret_cast<uint8_t*>(key.data()),
                                int32_t(key.size()));
    if (n > key.size()) {
      key.resize(n);
      n = ucol_getSortKey(coll_, s, int32_t(text.size()), reinterpret_cast<uint8_t*>(key.data()), n);
    }
    // n of 0 leaves an empty key instead of a negative size.
    key.resize(std::max(0, n - 1));  // without the terminating zero
    return key;
  }

 private:
  UCollator* coll_ = nullptr;
};

// "report.txt" gives "txt*report", so sorting on this key groups files by extension and then by
// name. A name without "." is keyed by itself.
QString ExtensionKey(const QString& entry) {
  const qsizetype dot = entry.lastIndexOf(u'.');
  if (dot < 0) return entry;
  return entry.mid(dot + 1) + u'*' + entry.left(dot);
}

// entries and tags are permuted by the same order; tags must hold at least as many values as
// entries.
void Reorder(QStringList& entries, std::vector<int>* tags, const std::vector<int>& order) {
  QStringList sorted;
  sorted.reserve(entries.size());
  std::vector<int> sortedTags;
  for (int i : order) {
    sorted << entries[i];
    if (tags) sortedTags.push_back((*tags)[size_t(i)]);
  }
  entries = std::move(sorted);
  if (tags) *tags = std::move(sortedTags);
}

}  // namespace

bool FolderMaskMatches(const QString& mask, const QString& name) {
  // "*" and "*.*" take every name, including names without a ".".
  if (mask == u"*" || mask == u"*.*") return true;
  // A mask ending in "." takes only names without a dot: "read*." matches "readme" but not
  // "readme.txt".
  if (mask.endsWith(u'.')) return !name.contains(u'.') && Wild(QStringView(mask).chopped(1), name, false, true);
  if (Wild(mask, name, false, true)) return true;
  // The short name of "a.html" is "A~1.HTM": a three-letter extension takes longer ones.
  const qsizetype md = mask.lastIndexOf(u'.');
  // Only a literal three-letter extension qualifies. For mask "*.htm" and name "page.html", the
  // name is cut three characters past its dot to "page.htm", which matches.
  if (md < 0 || mask.size() - md - 1 != 3 || mask.indexOf(u'*', md) >= 0) return false;
  const qsizetype nd = name.lastIndexOf(u'.');
  if (nd < 0 || name.size() - nd - 1 <= 3) return false;
  return Wild(mask, QStringView(name).first(nd + 4), false, true);
}

bool PatternMatches(const QString& pattern, const QString& text) {
  return Wild(pattern.toLower(), text.toLower(), true, false);
}

QStringList ListFolder(const QString& folder, const QStringList& masks) {
  QStringList names;
  // QDirIterator gives no particular order; SortEntries orders the names afterwards.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    names << it.fileName();
  }
  bool hasHtm = false;
  for (const QString& m : masks) hasHtm = hasHtm || EndsWithExt(m, u".htm");
  QStringList out;
  out.reserve(names.size());
  // A name is added once for each mask it matches, in mask order, so "*.txt;a*" lists "a.txt"
  // twice.
  for (const QString& m : masks) {
    if (hasHtm && EndsWithExt(m, u".html")) continue;  // "*.htm" has taken them already
    if (m == u"*" || m == u"*.*") {
      out << names;
      continue;
    }
    for (const QString& n : names)
      if (FolderMaskMatches(m, n)) out << n;
  }
  return out;
}

// Texts are lower-cased once, and each mask is lower-cased as it comes. keep records indices into
// texts, so values that belong to each text can follow it.
QStringList FilterByPatterns(const QStringList& texts, const QStringList& masks, std::vector<int>* keep) {
  QStringList out;
  if (keep) keep->clear();
  QStringList lowered;
  lowered.reserve(texts.size());
  for (const QString& t : texts) lowered << t.toLower();
  for (const QString& m : masks) {
    const QString lm = m.toLower();
    for (qsizetype i = 0; i < texts.size(); ++i)
      if (Wild(lm, lowered[i], true, false)) {
        out << texts[i];
        if (keep) keep->push_back(int(i));
      }
  }
  return out;
}

void SortEntries(QStringList& entries, ListOrder order, ListView view, const QString& folder,
                 std::vector<int>* tags) {
  std::vector<int> idx(size_t(entries.size()));
  std::iota(idx.begin(), idx.end(), 0);
  // Date order returns before the duplicate step, so it keeps every entry.
  if (order == ListOrder::Date) {
    if (view == ListView::Folder) {
      std::vector<qint64> times;
      times.reserve(idx.size());
      for (const QString& e : entries)
        times.push_back(QFileInfo(folder + u'/' + e).lastModified().toMSecsSinceEpoch());
      // The stable sort keeps the listing order for files with equal modification times.
      std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return times[size_t(a)] > times[size_t(b)]; });
    } else {
      std::reverse(idx.begin(), idx.end());
    }
    Reorder(entries, tags, idx);
    return;
  }
  // A collator is opened for each sort and closed when coll goes out of scope.
  const Collation coll;
  std::vector<QByteArray> keys;
  keys.reserve(idx.size());
  for (const QString& e : entries) keys.push_back(coll.Key(order == ListOrder::Extension ? ExtensionKey(e) : e));
  // Keys compare bytewise; equal keys keep the earlier order because the sort is stable.
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
  Reorder(entries, tags, idx);
  if (view == ListView::Folder) return;
  // A path opened many times is listed once.
  QStringList unique;
  std::vector<int> uniqueTags;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    // Equal strings have equal keys and sit together after the sort, so one look at the previous
    // entry is enough. The first copy's tag is the one kept.
    if (i > 0 && entries[i] == entries[i - 1]) continue;
    unique << entries[i];
    if (tags) uniqueTags.push_back((*tags)[size_t(i)]);
  }
  entries = std::move(unique);
  if (tags) *tags = std::move(uniqueTags);
}

ListMenu BuildListMenu(const QStringList& entries, int position, ListView view,
                       const std::function<bool(const QString&)>& names,
                       const std::function<bool(const QString&)>& exists, const QString& emptyCaption,
                       const QString& othersCaption) {
  ListMenu menu;
  const int n = int(entries.size());
  // An empty list gives one disabled, unchecked item with emptyCaption and position -1.
  if (n == 0) {
    menu.items.push_back({emptyCaption, false, false});
    return menu;
  }
  // A known position is dropped when it lies past the end or no longer names the shown document,
  // and it is looked for again below.
  if (position >= 0 && (position >= n || !names(entries[position]))) position = -1;
  const int shown = std::min(n, kListMenuItems);
  for (int i = 0; i < shown; ++i) {
    ListMenuItem item;
    item.caption = entries[i];
    // Folder entries are always enabled; history and favorites entries only when exists says so.
    item.enabled = view == ListView::Folder || exists(entries[i]);
    if (position < 0 && names(entries[i])) position = i;
    item.checked = i == position;
    menu.items.push_back(item);
  }
  if (n > kListMenuItems) {
    ListMenuItem others{othersCaption, true, false};
    // With no match among the first 64 entries, the position becomes 64, the overflow item.
    // Example: 70 entries with no match give position 64, and that item is checked.
    if (position < 0) position = kListMenuItems;
    others.checked = position >= kListMenuItems;
    menu.items.push_back(others);
  }
  menu.position = position;
  return menu;
}

QStringList SteppingTips(const QStringList& entries, int position, const QStringList& captions,
                         const QString& openText, const QString& beginText, const QString& endText) {
  const int n = int(entries.size());
  if (position < 0 || n == 0) return captions;
  // The tip fills "%1" with a 1-based number and "%2" with the count, then puts the entry on the
  // next line. The entry index is clamped, because position may be 64, the overflow item.
  const auto tip = [&](int number, int entry) {
    return QString(openText).replace(QStringLiteral("%1"), QString::number(number)).replace(QStringLiteral("%2"), QString::number(n)) +
           QStringLiteral(" :\r\n") + entries[std::clamp(entry, 0, n - 1)];
  };
  QStringList tips;
  tips << tip(1, 0);
  // Example with 5 entries and position 2: previous reads number 2 with entry 1, next reads number
  // 4 with entry 3, and last reads 5 with entry 4. At position 0 beginText stands instead.
  tips << (position == 0 ? beginText : tip(position, position - 1));
  tips << (position >= n - 1 ? endText : tip(position + 2, position + 1));
  tips << tip(n, n - 1);
  return tips;
}

}  // namespace tvx::filelists
