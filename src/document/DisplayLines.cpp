/*
 * Counts the display lines of a QTextDocument, where a wrapped block may show as several, and maps
 * positions and line numbers to each other while laying out no more than a query needs. Per-block
 * counts sit in leaves of blocks, with 0 meaning not counted yet, and each leaf caches its sum.
 * leafFirstBlock_ and leafFirstLine_ give each leaf's first block and first line; the latter is
 * valid only up to linePrefixValid_ and is extended on demand. contentsChanged must follow each
 * edit, given the block count from before it, and a change of width, font, margin, tabs or
 * wrapping discards every count.
 */
#include "document/DisplayLines.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace tvx::document {

// Every count starts unknown, and the last leaf holds the remainder: 2*kLeafSize+1 blocks give
// three leaves, the last with one entry. Only leaf 0's first line, 0, is known.
void DisplayLines::reset() {
  leaves_.clear();
  const int blocks = doc_->blockCount();
  for (int first = 0; first < blocks; first += kLeafSize) {
    Leaf leaf;
    leaf.lines.assign(std::min(kLeafSize, blocks - first), 0);
    leaves_.push_back(std::move(leaf));
  }
  blockIndexDirty_ = true;
  leafFirstLine_.assign(1, 0);
  linePrefixValid_ = 0;
  geometryKey_ = geometryKey();
}

// Any difference in this string means Qt has laid the document out again; the font key stands for
// the whole default font.
QString DisplayLines::geometryKey() const {
  const QTextOption option = doc_->defaultTextOption();
  // The plain-text layout keeps its width to itself; wrapped, its document is as wide.
  const bool plain = qobject_cast<QPlainTextDocumentLayout*>(doc_->documentLayout());
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(plain ? doc_->documentLayout()->documentSize().width() : doc_->pageSize().width())
      .arg(doc_->documentMargin())
      .arg(option.tabStopDistance())
      .arg(int(option.wrapMode()))
      .arg(doc_->defaultFont().key());
}

// Qt lays the whole document out again for a new page width, font, margin, tab width or
// wrap mode; the counts then mean nothing.
void DisplayLines::checkGeometry() {
  if (geometryKey() != geometryKey_) reset();
}

void DisplayLines::rebuildBlockIndex() {
  if (!blockIndexDirty_) return;
  // There is one entry more than there are leaves: the last is the total block count, which
  // contentsChanged uses as the end of the known range.
  leafFirstBlock_.resize(leaves_.size() + 1);
  int first = 0;
  for (size_t i = 0; i < leaves_.size(); ++i) {
    leafFirstBlock_[i] = first;
    first += int(leaves_[i].lines.size());
  }
  leafFirstBlock_[leaves_.size()] = first;
  blockIndexDirty_ = false;
}

void DisplayLines::leafOfBlock(int blockNumber, int& leaf, int& index) {
  rebuildBlockIndex();
  // Searching all entries but the total finds the leaf whose first block is at or below
  // blockNumber. Example: with first blocks {0,100,200} and a total of 250, block 150 gives leaf
  // 1, index 50, and a block at 260 falls in the last leaf at index 60.
  auto it = std::upper_bound(leafFirstBlock_.begin(), leafFirstBlock_.end() - 1, blockNumber);
  leaf = int(it - leafFirstBlock_.begin()) - 1;
  leaf = std::clamp(leaf, 0, int(leaves_.size()) - 1);
  index = blockNumber - leafFirstBlock_[leaf];
}

void DisplayLines::contentsChanged(int pos, int added, int oldBlockCount) {
  if (leaves_.empty()) {
    reset();
    return;
  }
  const int newBlockCount = doc_->blockCount();
  // characterCount includes the final paragraph separator, so characterCount - 1 is the last
  // position inside a block.
  const int end = std::min(pos + added, doc_->characterCount() - 1);
  const int b0 = doc_->findBlock(pos).blockNumber();
  const int b1 = doc_->findBlock(std::max(end, pos)).blockNumber();
  const int newCount = b1 - b0 + 1;
  // The edit replaced oldCount blocks with newCount. Example: typing a newline inside block 5
  // gives b0 = 5, b1 = 6 and one more block, so one old count becomes two unknown ones.
  const int oldCount = newCount - (newBlockCount - oldBlockCount);
  rebuildBlockIndex();
  // A range outside the known blocks cannot be patched, so every count is dropped instead.
  if (b0 < 0 || oldCount < 1 || b0 + oldCount > leafFirstBlock_.back()) {
    reset();
    return;
  }
  int leaf = 0, index = 0;
  leafOfBlock(b0, leaf, index);
  // Take the old entries out leaf by leaf, then put unknown ones in at the first leaf.
  int toRemove = oldCount;
  int l = leaf, i = index;
  while (toRemove > 0 && l < int(leaves_.size())) {
    auto& lines = leaves_[l].lines;
    const int n = std::min(toRemove, int(lines.size()) - i);
    lines.erase(lines.begin() + i, lines.begin() + i + n);
    leaves_[l].sumValid = false;
    toRemove -= n;
    ++l;
    i = 0;
  }
  auto& target = leaves_[leaf].lines;
  // The new entries are 0 and are counted when first needed; putting them into the first touched
  // leaf keeps the block order.
  target.insert(target.begin() + std::min(index, int(target.size())), newCount, 0);
  leaves_[leaf].sumValid = false;
  // Keep leaves near their size: split big ones, drop empty ones.
  std::vector<Leaf> rebuilt;
  bool reshaped = false;
  // Only the leaves the edit touched can be empty or oversized. l is one past the last leaf that
  // lost an entry.
  for (int k = leaf; k < l || k == leaf; ++k) {
    if (leaves_[k].lines.empty() || int(leaves_[k].lines.size()) > 2 * kLeafSize) reshaped = true;
  }
  if (reshaped) {
    rebuilt.reserve(leaves_.size() + 1);
    for (int k = 0; k < int(leaves_.size()); ++k) {
      Leaf& cur = leaves_[k];
      if (cur.lines.empty()) continue;
      if (int(cur.lines.size()) <= 2 * kLeafSize) {
        rebuilt.push_back(std::move(cur));
        continue;
      }
      // An oversized leaf is cut into pieces of kLeafSize entries, the last piece possibly
      // shorter.
      for (size_t from = 0; from < cur.lines.size(); from += kLeafSize) {
        Leaf part;
        const size_t to = std::min(cur.lines.size(), from + kLeafSize);
        part.lines.assign(cur.lines.begin() + from, cur.lines.begin() + to);
        rebuilt.push_back(std::move(part));
      }
    }
    // At least one leaf is kept, holding one unknown count, so that lookups always have a leaf to
    // land in.
    if (rebuilt.empty()) rebuilt.push_back(Leaf{{0}, 0, false});
    leaves_ = std::move(rebuilt);
  }
  blockIndexDirty_ = true;
  // Leaves before the first touched one keep their first lines, unless reshaping renumbered the
  // leaves; then every prefix is recomputed.
  linePrefixValid_ = std::min(linePrefixValid_, reshaped ? 0 : leaf);
  leafFirstLine_.resize(linePrefixValid_ + 1);
}

int DisplayLines::countOf(const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  int n = layout ? layout->lineCount() : 0;
  if (n == 0) {
    // Not laid out yet: have the document layout catch up to this block.
    doc_->documentLayout()->blockBoundingRect(block);
    n = block.layout() ? block.layout()->lineCount() : 0;
  }
  // A block the layout cannot reach (no page size yet) shows as one line.
  return std::max(n, 1);
}

void DisplayLines::ensureLeafCounts(int leaf) {
  Leaf& cur = leaves_[leaf];
  if (cur.sumValid) return;
  rebuildBlockIndex();
  bool anyUnknown = false;
  for (int n : cur.lines) anyUnknown |= (n == 0);
  if (anyUnknown) {
    QTextBlock block = doc_->findBlockByNumber(leafFirstBlock_[leaf]);
    // One call lays out the whole leaf when the lazy layout has not got there yet.
    const QTextBlock last = doc_->findBlockByNumber(leafFirstBlock_[leaf] + int(cur.lines.size()) - 1);
    if (last.isValid()) doc_->documentLayout()->blockBoundingRect(last);
    for (int& n : cur.lines) {
      if (n == 0 && block.isValid()) n = countOf(block);
      // An invalid block still counts as one line, so that no entry stays unknown once the sum is
      // valid.
      if (n == 0) n = 1;
      block = block.next();
    }
  }
  int sum = 0;
  for (int n : cur.lines) sum += n;
  cur.sum = sum;
  cur.sumValid = true;
}

int DisplayLines::firstLineOfLeaf(int leaf) {
  // Extends the known first lines leaf by leaf up to the one asked for, counting each leaf on the
  // way, so asking for a far leaf can lay out much of the document.
  while (linePrefixValid_ < leaf) {
    ensureLeafCounts(linePrefixValid_);
    leafFirstLine_.push_back(leafFirstLine_[linePrefixValid_] + leaves_[linePrefixValid_].sum);
    ++linePrefixValid_;
  }
  return leafFirstLine_[leaf];
}

int DisplayLines::lineOfPosition(int pos) {
  checkGeometry();
  if (leaves_.empty()) reset();
  const QTextBlock block = doc_->findBlock(pos);
  if (!block.isValid()) return 0;
  int leaf = 0, index = 0;
  leafOfBlock(block.blockNumber(), leaf, index);
  ensureLeafCounts(leaf);
  int line = firstLineOfLeaf(leaf);
  const auto& lines = leaves_[leaf].lines;
  // Adds the lines of the blocks before this one in its leaf, then the line within the block.
  for (int k = 0; k < index && k < int(lines.size()); ++k) line += lines[k];
  const QTextLine textLine = block.layout()->lineForTextPosition(pos - block.position());
  if (textLine.isValid()) line += textLine.lineNumber();
  else if (block.layout()->lineCount() > 0) line += block.layout()->lineCount() - 1;
  return line;
}

bool DisplayLines::locateLine(int line, QTextBlock& block, int& lineInBlock) {
  checkGeometry();
  if (leaves_.empty()) reset();
  if (line < 0) return false;
  // Find the leaf: extend the prefix sums until one passes the line.
  int leaf = 0;
  {
    int lo = 0;
    const int count = int(leaves_.size());
    // Known prefix first (binary search), then walk on.
    if (linePrefixValid_ > 0 && leafFirstLine_[linePrefixValid_] > line) {
      auto it = std::upper_bound(leafFirstLine_.begin(), leafFirstLine_.begin() + linePrefixValid_ + 1, line);
      leaf = int(it - leafFirstLine_.begin()) - 1;
    } else {
      lo = linePrefixValid_;
      leaf = lo;
      while (leaf < count) {
        const int first = firstLineOfLeaf(leaf);
        ensureLeafCounts(leaf);
        if (first + leaves_[leaf].sum > line) break;
        ++leaf;
      }
      // The line lies at or past the total count, so there is no such line.
      if (leaf >= count) return false;
    }
  }
  ensureLeafCounts(leaf);
  rebuildBlockIndex();
  int acc = firstLineOfLeaf(leaf);
  const auto& lines = leaves_[leaf].lines;
  for (int k = 0; k < int(lines.size()); ++k) {
    if (acc + lines[k] > line) {
      block = doc_->findBlockByNumber(leafFirstBlock_[leaf] + k);
      lineInBlock = line - acc;
      return block.isValid();
    }
    acc += lines[k];
  }
  return false;
}

int DisplayLines::lineStart(int line) {
  QTextBlock block;
  int k = 0;
  if (!locateLine(line, block, k)) return -1;
  const QTextLine textLine = block.layout()->lineAt(k);
  // Gives the document position of the line's first character, or -1 for a line past the end.
  return block.position() + (textLine.isValid() ? textLine.textStart() : 0);
}

int DisplayLines::lineCount() {
  checkGeometry();
  if (leaves_.empty()) reset();
  const int last = int(leaves_.size()) - 1;
  // Reaching the last leaf counts every block, so the first call after a reset lays out the whole
  // document.
  ensureLeafCounts(last);
  return firstLineOfLeaf(last) + leaves_[last].sum;
}

}  // namespace tvx::document
