#pragma once
// The view's own history kept in step with the window's recent list. Each item of the
// list that was shown as a page carries its place in the view's history (1-based, 0:
// none); going between two such items steps the view by the difference instead of
// loading the page again. Only counting here: the module steps and loads the view.
#include <QString>
#include <vector>

namespace tvx::webview {

// What the recent list holds, item by item.
struct RecentSteps {
  std::vector<QString> paths;
  std::vector<int> steps;
};

// Among items 0..last, the first one with the largest step; index -1 when every step is 0.
struct WebBase {
  int index = -1;
  int step = 0;
};
WebBase BaseItem(const std::vector<int>& steps, int last);

class WebHistory {
 public:
  // The view's place as counted here (0 before the first page).
  int position() const { return position_; }

  // A document opened anew while item current is on show: the place the view first steps
  // forward to (0: none), so that the new page comes after the furthest page of the
  // items up to current.
  int FreshNavigation(const RecentSteps& list, int current);

  // The list goes to item target. stepTo: the place the view steps to (0: it stays);
  // navigate: the item has no place yet, its page is loaded after that step.
  struct ListStep {
    int stepTo = 0;
    bool navigate = false;
  };
  ListStep ListNavigation(const RecentSteps& list, int target);

  // A page was loaded; overShown: it is the address on show, which the view loads again
  // in its place instead of adding one.
  void Loaded(bool overShown);
  // The view moved by itself (its own back and forward): it stands at place.
  void ViewAt(int place) { position_ = place; }

  // The current document was renamed: the next list navigation to an item without a
  // place starts from the furthest place of all.
  void Renamed(const RecentSteps& list);

 private:
  int position_ = 0;
  int pending_ = -1;  // set by a rename; -1: none
};

}  // namespace tvx::webview
