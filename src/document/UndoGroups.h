#pragma once
// Program undo groups over the document's own undo stack: everything done between
// BeginUndoGroup and EndUndoGroup comes back with one Undo and goes again with one Redo.
//
// A group is kept as the range of the document's undo items it added (its count of
// available undo steps before and after). Counting items rather than undoCommandAdded
// signals keeps a group exact when Qt merges typing into an earlier item or joins an edit
// block to the previous one. Qt's edit blocks are not used for groups: layout stays stale
// inside them, and the commands run in a group ask for display lines.
#include <vector>

namespace tvx::document {

class UndoGroups {
 public:
  void reset();
  // avail: the document's available undo items at that moment.
  void begin(int avail);
  void end(int avail);
  bool grouping() const { return grouping_; }
  // A change added undo items: the redo side it discarded takes its groups along.
  void changeAdded(int avail);
  // Item count an Undo must go back to, or -1 when the top step is not a group.
  int undoTarget(int avail) const;
  // Item count a Redo must go forward to, or -1 when the next step is not a group.
  int redoTarget(int avail) const;
  // After an undo or redo: the state the next change starts from.
  void settled(int avail) { known_ = avail; }

 private:
  struct Range {
    int begin;
    int end;
  };
  void dropFrom(int avail);

  std::vector<Range> ranges_;
  bool grouping_ = false;
  int openBegin_ = 0;
  int known_ = 0;
};

}  // namespace tvx::document
