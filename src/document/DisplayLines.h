#pragma once
// Display lines of a wrapped document: how many lines each paragraph (block) takes, read
// from the blocks' own layouts and summed in leaves of a few hundred blocks, so that the
// line of a position and the position of a line cost a binary search plus one leaf.
//
// Counts are taken only from finished layouts: a block that is not laid out yet is laid
// out first (the document layout lays out everything before it too). A change marks its
// blocks unknown; a new page width or font marks everything unknown.
#include <QTextBlock>
#include <vector>

class QTextDocument;

namespace tvx::document {

class DisplayLines {
 public:
  explicit DisplayLines(QTextDocument* document) : doc_(document) {}

  // Every block unknown, as many as the document has.
  void reset();
  // After the document changed at pos with added characters; oldBlockCount is the block
  // count before the change.
  void contentsChanged(int pos, int added, int oldBlockCount);

  int lineOfPosition(int pos);   // display line holding pos
  int lineStart(int line);       // first position of the line; -1 past the last line
  int lineCount();
  // The block and its line holding the given display line; false past the last line.
  bool locateLine(int line, QTextBlock& block, int& lineInBlock);

 private:
  static constexpr int kLeafSize = 256;
  struct Leaf {
    std::vector<int> lines;  // per block; 0 = unknown
    int sum = 0;
    bool sumValid = false;
  };

  QString geometryKey() const;
  void checkGeometry();
  void rebuildBlockIndex();
  int countOf(const QTextBlock& block);
  void ensureLeafCounts(int leaf);
  int firstLineOfLeaf(int leaf);
  void leafOfBlock(int blockNumber, int& leaf, int& index);

  QTextDocument* doc_;
  std::vector<Leaf> leaves_;
  std::vector<int> leafFirstBlock_;   // size leaves_ + 1
  bool blockIndexDirty_ = true;
  std::vector<int> leafFirstLine_;    // valid for [0, linePrefixValid_]
  int linePrefixValid_ = 0;
  QString geometryKey_;  // page width, font, margin, tabs and wrap mode the counts hold for
};

}  // namespace tvx::document
