/*
 * Works out how far the view's history should step, from the recent list's per-item steps (0: no
 * place), keeping the counted position and a one-shot rename base between calls.
 */
#include "webview/WebHistory.h"

namespace tvx::webview {

WebBase BaseItem(const std::vector<int>& steps, int last) {
  WebBase base;
  // Strict > keeps the first of equal maxima: with steps {2,5,5} and last 2 the base is index 1,
  // step 5. A last past the end is cut at the size.
  for (int i = 0; i <= last && size_t(i) < steps.size(); ++i)
    if (steps[size_t(i)] > base.step) base = {i, steps[size_t(i)]};
  return base;
}

int WebHistory::FreshNavigation(const RecentSteps& list, int current) {
  const WebBase base = BaseItem(list.steps, current);
  if (base.step <= position_) return 0;
  position_ = base.step;
  return position_;
}

WebHistory::ListStep WebHistory::ListNavigation(const RecentSteps& list, int target) {
  ListStep result;
  const int step = target >= 0 && size_t(target) < list.steps.size() ? list.steps[size_t(target)] : 0;
  if (step != 0) {
    if (step != position_) result.stepTo = step;
    position_ = step;
    return result;
  }
  // A rename's base is used once and cleared; without one, the furthest place of the whole list is
  // taken.
  int from = pending_;
  pending_ = -1;
  if (from < 0) from = BaseItem(list.steps, int(list.steps.size()) - 1).step;
  if (from > position_) {
    result.stepTo = from;
    position_ = from;
  }
  result.navigate = true;
  return result;
}

void WebHistory::Loaded(bool overShown) {
  if (!overShown) ++position_;
}

void WebHistory::Renamed(const RecentSteps& list) {
  pending_ = BaseItem(list.steps, int(list.steps.size()) - 1).step;
}

}  // namespace tvx::webview
