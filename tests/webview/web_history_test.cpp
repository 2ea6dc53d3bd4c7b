// The view's history counted beside the recent list. Each scenario drives the recent list
// (open a document, select an item) with a model of the engine's history beside it, and
// checks after every move that the count matches the engine: the place counted is the
// engine's, and every item's place holds that item's page.
#include <gtest/gtest.h>

#include <vector>

#include "webview/WebHistory.h"

using tvx::webview::BaseItem;
using tvx::webview::RecentSteps;
using tvx::webview::WebHistory;

namespace {

// The engine: its entries and the one on show. Loading the address on show replaces it.
struct Engine {
  std::vector<QString> entries;
  int index = -1;
  int loads = 0;
  void stepTo(int place) {
    if (place > 0) index = std::min(place, int(entries.size())) - 1;
  }
  void load(const QString& url) {
    ++loads;
    if (index >= 0 && entries[size_t(index)] == url) return;
    entries.resize(size_t(index + 1));
    entries.push_back(url);
    index = int(entries.size()) - 1;
  }
  QString shown() const { return index >= 0 ? entries[size_t(index)] : QString(); }
};

// The window: the recent list, the count and the engine, moved as the module moves them.
struct Session {
  RecentSteps list;
  int current = -1;
  WebHistory history;
  Engine engine;

  void load(const QString& path) {
    history.Loaded(engine.shown() == path);
    engine.load(path);
  }
  // A document opened anew (a dialog, a link); web: shown as a page. The place the view
  // stepped to first (0: none).
  int open(const QString& path, bool web) {
    int stepTo = 0;
    if (web) {
      stepTo = history.FreshNavigation(list, current);
      engine.stepTo(stepTo);
      load(path);
    }
    list.paths.resize(size_t(current + 1));
    list.steps.resize(size_t(current + 1));
    list.paths.push_back(path);
    list.steps.push_back(web ? history.position() : 0);
    current = int(list.paths.size()) - 1;
    return stepTo;
  }
  // Back, Forward or an item of the menu; web: the item is shown as a page.
  WebHistory::ListStep select(int target, bool web) {
    WebHistory::ListStep step;
    if (web) {
      step = history.ListNavigation(list, target);
      engine.stepTo(step.stepTo);
      if (step.navigate) {
        load(list.paths[size_t(target)]);
        list.steps[size_t(target)] = history.position();
      }
    }
    current = target;
    return step;
  }
  // The count is the engine's, and each item with a place finds its page there.
  void expectInStep() const {
    EXPECT_EQ(history.position(), engine.index + 1);
    for (size_t i = 0; i < list.steps.size(); ++i) {
      const int place = list.steps[i];
      if (place == 0) continue;
      ASSERT_LE(place, int(engine.entries.size())) << "item " << i;
      EXPECT_EQ(engine.entries[size_t(place - 1)].toStdString(), list.paths[i].toStdString()) << "item " << i;
    }
  }
};

TEST(WebHistoryTest, TheBaseIsTheFirstItemWithTheLargestStep) {
  const struct {
    std::vector<int> steps;
    int last;
    int index, step;
  } cases[] = {
      {{}, 0, -1, 0},          {{0, 0, 0}, 2, -1, 0}, {{1, 2, 0}, 2, 1, 2},
      {{1, 2, 0, 3}, 2, 1, 2}, {{2, 1, 2}, 2, 0, 2},  {{1, 2, 3}, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const auto base = BaseItem(c.steps, c.last);
    EXPECT_EQ(base.index, c.index) << testing::PrintToString(c.steps) << " up to " << c.last;
    EXPECT_EQ(base.step, c.step) << testing::PrintToString(c.steps) << " up to " << c.last;
  }
}

TEST(WebHistoryTest, BackAndForwardBetweenPagesStepTheViewByOne) {
  Session s;
  EXPECT_EQ(s.open("/a.htm", true), 0);
  EXPECT_EQ(s.open("/b.htm", true), 0);
  EXPECT_EQ(s.list.steps, (std::vector<int>{1, 2}));
  s.expectInStep();

  const auto back = s.select(0, true);
  EXPECT_EQ(back.stepTo, 1);
  EXPECT_FALSE(back.navigate) << "the page is in the view's history: no new load";
  s.expectInStep();
  const auto forward = s.select(1, true);
  EXPECT_EQ(forward.stepTo, 2);
  EXPECT_FALSE(forward.navigate);
  // The item on show again: nothing to do.
  const auto same = s.select(1, true);
  EXPECT_EQ(same.stepTo, 0);
  EXPECT_FALSE(same.navigate);
  EXPECT_EQ(s.engine.loads, 2);
  s.expectInStep();
}

TEST(WebHistoryTest, APageOpenedFromABackPlaceFollowsTheFurthestPageBeforeIt) {
  // A and B are pages, T a text; back to A, then T chosen, then page C opened: the view
  // first goes forward to B's place, and C takes the next place.
  Session s;
  s.open("/a.htm", true);
  s.open("/b.htm", true);
  s.open("/t.txt", false);
  EXPECT_EQ(s.list.steps, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(s.select(1, true).stepTo, 0) << "T left the view on B";
  EXPECT_EQ(s.select(0, true).stepTo, 1);
  s.select(2, false);
  EXPECT_EQ(s.open("/c.htm", true), 2);
  EXPECT_EQ(s.list.steps, (std::vector<int>{1, 2, 0, 3}));
  s.expectInStep();
  EXPECT_EQ(s.engine.entries, (std::vector<QString>{"/a.htm", "/b.htm", "/c.htm"}));
}

TEST(WebHistoryTest, ThePageOnShowOpenedAgainKeepsItsPlace) {
  Session s;
  s.open("/a.htm", true);
  s.open("/t.txt", false);
  EXPECT_EQ(s.open("/a.htm", true), 0);
  EXPECT_EQ(s.list.steps, (std::vector<int>{1, 0, 1}));
  s.open("/b.htm", true);
  EXPECT_EQ(s.list.steps.back(), 2);
  s.expectInStep();
}

TEST(WebHistoryTest, AnItemWithoutAPlaceIsLoadedAfterTheFurthestPage) {
  // C was read as text first (edit mode): shown as a page later it is loaded after the
  // furthest page and gets the next place; then the list steps between them.
  Session s;
  s.open("/a.htm", true);
  s.open("/b.htm", true);
  s.open("/c.htm", false);
  EXPECT_EQ(s.select(0, true).stepTo, 1);
  const auto shown = s.select(2, true);
  EXPECT_TRUE(shown.navigate);
  EXPECT_EQ(shown.stepTo, 2);
  EXPECT_EQ(s.list.steps, (std::vector<int>{1, 2, 3}));
  s.expectInStep();
  EXPECT_EQ(s.select(1, true).stepTo, 2);
  const auto again = s.select(2, true);
  EXPECT_EQ(again.stepTo, 3);
  EXPECT_FALSE(again.navigate);
  s.expectInStep();
}

TEST(WebHistoryTest, ASavedOrRenamedItemIsLoadedAnewAfterTheFurthestPlace) {
  Session s;
  s.open("/a.htm", true);
  s.open("/b.htm", true);
  s.select(0, true);
  // A is renamed: the furthest place is remembered, its step goes, the list selects it.
  s.history.Renamed(s.list);
  s.list.paths[0] = "/renamed.htm";
  s.list.steps[0] = 0;
  const auto step = s.select(0, true);
  EXPECT_TRUE(step.navigate);
  EXPECT_EQ(step.stepTo, 2);
  EXPECT_EQ(s.list.steps[0], 3);
  s.expectInStep();
  // B was saved (its step cleared) and is shown again: loaded anew, after the furthest.
  s.select(1, true);
  s.list.steps[1] = 0;
  EXPECT_TRUE(s.select(1, true).navigate);
  s.expectInStep();
}

TEST(WebHistoryTest, AnItemRecordedWhereTheViewWentByItselfKeepsThatPlace) {
  Session s;
  s.open("/a.htm", true);
  s.open("/b.htm", true);
  // The page's own Back key: the view stands at place 1 and the list records A there.
  s.engine.stepTo(1);
  s.history.ViewAt(1);
  s.list.paths.push_back("/a.htm");
  s.list.steps.push_back(s.history.position());
  s.current = 2;
  s.expectInStep();
  EXPECT_EQ(s.open("/c.htm", true), 2) << "forward to the furthest place first";
  EXPECT_EQ(s.list.steps.back(), 3);
  s.expectInStep();
}

}  // namespace
