#include "document/UndoGroups.h"

namespace tvx::document {

void UndoGroups::reset() {
  ranges_.clear();
  grouping_ = false;
  openBegin_ = 0;
  known_ = 0;
}

void UndoGroups::dropFrom(int avail) {
  while (!ranges_.empty() && ranges_.back().end > avail) ranges_.pop_back();
}

void UndoGroups::begin(int avail) {
  if (grouping_) {
    if (avail == openBegin_) return;  // the open group is still empty: keep it
    end(avail);
  }
  grouping_ = true;
  openBegin_ = avail;
}

void UndoGroups::end(int avail) {
  if (!grouping_) return;
  grouping_ = false;
  if (avail > openBegin_) {
    dropFrom(openBegin_);
    ranges_.push_back({openBegin_, avail});
  }
  known_ = avail;
}

void UndoGroups::changeAdded(int avail) {
  // Items past the state the change started from were on the redo side and are gone.
  dropFrom(known_);
  if (grouping_ && openBegin_ > known_) openBegin_ = known_;
  known_ = avail;
}

int UndoGroups::undoTarget(int avail) const {
  if (grouping_ || ranges_.empty()) return -1;
  for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it) {
    if (it->end == avail) return it->begin;
    if (it->end < avail) break;
  }
  return -1;
}

int UndoGroups::redoTarget(int avail) const {
  if (grouping_) return -1;
  for (const Range& r : ranges_)
    if (r.begin == avail) return r.end;
  return -1;
}

}  // namespace tvx::document
