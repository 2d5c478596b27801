/*
 * Checks how UIScrollView moves its content offset, in code or by touches sent through a window,
 * and which delegate calls that brings. RecordingDelegate keeps offsets and event names in two
 * lists, so a test can check the path taken as well as the order of events. The fixtures go from a
 * lone paging strip to a page nested in a strip, and then to a page holding a button and a plain
 * view, where the question is who gets the touch. The nested ones use a virtual clock, because a
 * press is held back for a while before a view inside hears of it.
 */
#include <KGRuntime/Clock.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

class RecordingDelegate : public UIScrollViewDelegate {
 public:
  void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override {
    offsets.push_back(scrollView->contentOffset());
  }
  void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>&) override {
    events.push_back("willBeginDragging");
  }
  void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>&, bool decelerate) override {
    events.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
  }
  void scrollViewWillBeginDecelerating(const std::shared_ptr<UIScrollView>&) override {
    events.push_back("willBeginDecelerating");
  }
  void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>&) override {
    events.push_back("didEndDecelerating");
  }
  void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>&) override {
    events.push_back("didEndScrollingAnimation");
  }
  std::vector<CGPoint> offsets;
  std::vector<std::string> events;
};

// Three pages of 320 side by side: the largest offset is 960 - 320 = 640, and there is nothing to
// scroll vertically. The caller has to keep the delegate alive, as the strip does not own it.
std::shared_ptr<UIScrollView> makeStrip(const std::shared_ptr<RecordingDelegate>& delegate) {
  auto strip = kg::initWithFrame<UIScrollView>(CGRectMake(0, 0, 320, 100));
  strip->setContentSize({960, 100});
  strip->setDelegate(delegate);
  return strip;
}

struct VisibleCase {
  const char* name;
  CGPoint start;
  CGRect rect;
  bool paging;
  bool animated;
  CGPoint expected;
  std::size_t didScrollCalls;
};

// The nearer edge is brought in, then the offset is kept within 0 to 640. A rectangle from 300 to
// 400 seen from offset 0 needs 400 - 320 = 80; one from 900 to 1100 would need 780 and stops at
// 640. One wider than the view lines up by its left edge, here 100. Paging does not round the
// result: 400 to 500 gives 180.
TEST(ScrollView, ScrollRectToVisibleMovesTheLeastDistanceWithinTheContent) {
  const VisibleCase cases[] = {
      {"inside", {0, 0}, CGRectMake(10, 0, 100, 100), false, false, {0, 0}, 0},
      {"partly outside on the right",
       {0, 0},
       CGRectMake(300, 0, 100, 100),
       false,
       false,
       {80, 0},
       1},
      {"partly outside on the left",
       {320, 0},
       CGRectMake(300, 0, 100, 100),
       false,
       false,
       {300, 0},
       1},
      {"beyond the content's end", {0, 0}, CGRectMake(900, 0, 200, 100), false, false, {640, 0}, 1},
      {"before the content's start",
       {320, 0},
       CGRectMake(-50, -20, 10, 10),
       false,
       false,
       {0, 0},
       1},
      {"larger than the view", {0, 0}, CGRectMake(100, 0, 500, 100), false, false, {100, 0}, 1},
      {"a page, with paging", {0, 0}, CGRectMake(640, 0, 320, 100), true, false, {640, 0}, 1},
      {"between pages, with paging",
       {0, 0},
       CGRectMake(400, 0, 100, 100),
       true,
       false,
       {180, 0},
       1},
      {"far page, with paging",
       {320, 0},
       CGRectMake(320 * 5, 0, 320, 100),
       true,
       false,
       {640, 0},
       1},
      {"animated", {0, 0}, CGRectMake(320, 0, 320, 100), true, true, {320, 0}, 4},
      {"animated, already visible",
       {320, 0},
       CGRectMake(320, 0, 320, 100),
       true,
       true,
       {320, 0},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto delegate = std::make_shared<RecordingDelegate>();
    auto strip = makeStrip(delegate);
    strip->setPagingEnabled(c.paging);
    strip->setContentOffset(c.start);
    // Placing the strip at its start may already have called the delegate; dropping those entries
    // leaves only the calls of scrollRectToVisible to be counted.
    delegate->offsets.clear();
    strip->scrollRectToVisible(c.rect, c.animated);
    EXPECT_EQ(strip->contentOffset(), c.expected);
    EXPECT_EQ(delegate->offsets.size(), c.didScrollCalls);
    if (c.didScrollCalls) {
      EXPECT_EQ(delegate->offsets.back(), c.expected);
    }
    bool ended = !delegate->events.empty() && delegate->events.back() == "didEndScrollingAnimation";
    // The closing event belongs to an animated scroll that moved something; a rectangle already in
    // view brings neither offsets nor this event.
    EXPECT_EQ(ended, c.animated && c.didScrollCalls > 0);
  }
}

TEST(ScrollView, EveryOffsetChangeReachesTheDelegateWhateverCausedIt) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto strip = makeStrip(delegate);
  strip->setContentOffset({10, 0});
  strip->setBounds(CGRectMake(20, 0, 320, 100));
  strip->setContentOffset({20, 0});  // no change, no call
  strip->setContentOffset({40, 0}, true);
  // One call for the first offset, one for the bounds, whose origin is the offset, none for the
  // repeat and four from the animation. Its first step from 20 to 40 lands a quarter of the way,
  // at 25.
  ASSERT_EQ(delegate->offsets.size(), 6u);
  EXPECT_EQ(delegate->offsets[1], CGPointMake(20, 0));
  EXPECT_EQ(delegate->offsets[2], CGPointMake(25, 0)) << "animations pass through the way";
  EXPECT_EQ(delegate->offsets.back(), CGPointMake(40, 0));
}

TEST(ScrollView, DelegateIsNotOwned) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto strip = makeStrip(delegate);
  delegate.reset();
  EXPECT_EQ(strip->delegate(), nullptr);
  strip->setContentOffset({5, 0});  // nothing to call, nothing breaks
}

// Puts the paging strip in a window, since the drags are sent to the window. Pages are 320 wide,
// so a drag has to pass 160 to reach the next one.
class PagingDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    window = kg::test::makeWindow();
    delegate = std::make_shared<RecordingDelegate>();
    strip = makeStrip(delegate);
    strip->setPagingEnabled(true);
    window->addSubview(strip);
  }
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<RecordingDelegate> delegate;
  std::shared_ptr<UIScrollView> strip;
};

TEST_F(PagingDrag, LessThanHalfAPageSettlesBack) {
  kg::ui::drag(*window, {250, 50}, {110, 50}, 7);  // 140 < 160
  EXPECT_EQ(strip->contentOffset(), CGPointMake(0, 0));
  EXPECT_FALSE(strip->isDragging());
  // Settling back counts as decelerating too, though the strip ends where it began.
  EXPECT_EQ(delegate->events,
            (std::vector<std::string>{"willBeginDragging", "didEndDragging decelerate",
                                      "willBeginDecelerating", "didEndDecelerating"}));
  double furthest = 0;
  for (auto p : delegate->offsets) furthest = std::max(furthest, p.x);
  // The content follows the finger point for point, 250 - 110 = 140, with nothing lost to the
  // distance needed to recognise the drag.
  EXPECT_EQ(furthest, 140);
}

TEST_F(PagingDrag, MoreThanHalfAPageSettlesOnTheNextPageThroughTheWay) {
  kg::ui::drag(*window, {300, 50}, {100, 50}, 10);  // 200 > 160
  EXPECT_EQ(strip->contentOffset(), CGPointMake(320, 0));
  auto settle = std::find(delegate->offsets.begin(), delegate->offsets.end(), CGPointMake(200, 0));
  ASSERT_NE(settle, delegate->offsets.end());
  EXPECT_GT(delegate->offsets.end() - settle, 2) << "the settle passes intermediate offsets";
  // 320 - 190 leaves the strip at 130, below 160, so it settles on the first page.
  kg::ui::drag(*window, {100, 50}, {290, 50}, 10);  // back by 190
  EXPECT_EQ(strip->contentOffset(), CGPointMake(0, 0));
}

TEST_F(PagingDrag, BouncingGoesPastTheEdgeAndSpringsBack) {
  // From offset 0 a drag of 100 to the right pulls the content past its start by the full 100,
  // without resistance, before it springs back.
  kg::ui::drag(*window, {50, 50}, {150, 50}, 4);
  double lowest = 0;
  for (auto p : delegate->offsets) lowest = std::min(lowest, p.x);
  EXPECT_EQ(lowest, -100);
  EXPECT_EQ(strip->contentOffset(), CGPointMake(0, 0));

  delegate->offsets.clear();
  strip->setBounces(false);
  kg::ui::drag(*window, {50, 50}, {150, 50}, 4);
  EXPECT_TRUE(delegate->offsets.empty()) << "without bouncing the offset never leaves 0";
  EXPECT_EQ(strip->contentOffset(), CGPointMake(0, 0));
}

TEST_F(PagingDrag, TinyMovesStayATouch) {
  // Five points across and two down are too few for a drag, so not even willBeginDragging is sent.
  kg::ui::drag(*window, {100, 50}, {95, 52}, 3);
  EXPECT_TRUE(delegate->events.empty());
  EXPECT_EQ(strip->contentOffset(), CGPointMake(0, 0));
}

// A 320 x 90 page scrolling vertically over 320 x 180 inside a horizontal
// strip of two pages, 640 wide.
class NestedScrollViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the virtual clock the hold-back does not depend on how fast the test happens to run.
    kg::useVirtualClock();
    window = kg::test::makeWindow();
    strip = kg::initWithFrame<UIScrollView>(CGRectMake(0, 0, 320, 90));
    strip->setContentSize({640, 90});
    strip->setPagingEnabled(true);
    window->addSubview(strip);
    page = kg::initWithFrame<UIScrollView>(CGRectMake(0, 0, 320, 90));
    page->setContentSize({320, 180});
    page->setPagingEnabled(true);
    page->setBounces(false);
    strip->addSubview(page);
    button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(7, 10, 60, 56));
    page->addSubview(button);
    target = std::make_shared<Target>();
    button->addTarget(target, &Target::down, UIControlEventTouchDown);
    button->addTarget(target, &Target::up, UIControlEventTouchUpInside);
    button->addTarget(target, &Target::cancel, UIControlEventTouchCancel);
  }
  struct Target {
    void down() { log.push_back("down"); }
    void up() { log.push_back("up"); }
    void cancel() { log.push_back("cancel"); }
    std::vector<std::string> log;
  };
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIScrollView> strip, page;
  std::shared_ptr<UIButton> button;
  std::shared_ptr<Target> target;
};

TEST_F(NestedScrollViews, VerticalDragScrollsThePage) {
  // The page turns at half its height, 45, so 60 points up move on to the second row at 90.
  kg::ui::drag(*window, {160, 80}, {160, 20}, 6);
  EXPECT_EQ(page->contentOffset(), CGPointMake(0, 90));
  EXPECT_EQ(strip->contentOffset(), CGPointMake(0, 0));
  kg::ui::drag(*window, {160, 20}, {160, 60}, 4);  // 40 < 45: back to the second row
  EXPECT_EQ(page->contentOffset(), CGPointMake(0, 90));
  kg::ui::drag(*window, {160, 10}, {160, 80}, 7);
  EXPECT_EQ(page->contentOffset(), CGPointMake(0, 0));
}

TEST_F(NestedScrollViews, HorizontalDragScrollsTheStrip) {
  // The page is as wide as its content and cannot scroll sideways, so the strip around it takes
  // the drag.
  kg::ui::drag(*window, {300, 40}, {100, 40}, 8);
  EXPECT_EQ(strip->contentOffset(), CGPointMake(320, 0));
  EXPECT_EQ(page->contentOffset(), CGPointMake(0, 0));
}

TEST_F(NestedScrollViews, VerticalDragStartingOnAButtonScrollsThePageAndFiresNothing) {
  // Each of the five moves covers 11 points, so the drag is recognised while the button's touch is
  // still held back. Advancing the clock afterwards shows that the held touch was dropped and does
  // not arrive late.
  kg::ui::drag(*window, {37, 60}, {37, 5}, 5);
  kg::advanceVirtualClock(1);
  EXPECT_TRUE(target->log.empty());
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(page->contentOffset(), CGPointMake(0, 90));
}

// A page with nothing to scroll, as the Power page: a touch-down button in
// the fourth slot and a plain view in the fifth.
class ButtonPageInStrip : public NestedScrollViews {
 protected:
  void SetUp() override {
    NestedScrollViews::SetUp();
    // The content is now just as large as the page, which leaves the scrolling to the strip.
    page->setContentSize({320, 90});
    button->setFrame(CGRectMake(190, 10, 60, 56));
    plain = kg::initWithFrame<TouchRecordingView>(CGRectMake(251, 10, 60, 56));
    // The view writes through a raw pointer into the target's log, so button and view share one
    // record. The target has to live as long as touches can reach the view.
    plain->log = &target->log;
    page->addSubview(plain);
  }
  class TouchRecordingView : public UIView {
   public:
    void touchesBegan(const UITouch&) override { log->push_back("began"); }
    void touchesEnded(const UITouch&) override { log->push_back("ended"); }
    void touchesCancelled(const UITouch&) override { log->push_back("cancelled"); }
    std::vector<std::string>* log = nullptr;
  };
  // Presses at `from`, waits past the hold-back, then drags 200 points left.
  void pressThenDrag(CGPoint from) {
    window->touchesBegan(from);
    // The hold-back ends after 0.1 and by 0.2, as the test of a held press shows, so the view
    // inside has its touch before the first move.
    kg::advanceVirtualClock(0.2);
    for (int step = 1; step <= 10; ++step) window->touchesMoved({from.x - 20 * step, from.y});
    window->touchesEnded({from.x - 200, from.y});
  }
  std::shared_ptr<TouchRecordingView> plain;
};

TEST_F(ButtonPageInStrip, HorizontalDragStartingOnAButtonPagesTheStripAndFiresNothing) {
  kg::ui::drag(*window, {220, 38}, {20, 38}, 40);  // the first move stays under 10 points
  kg::advanceVirtualClock(1);
  EXPECT_TRUE(target->log.empty());
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(strip->contentOffset(), CGPointMake(320, 0));
}

TEST_F(ButtonPageInStrip, TapFiresTouchDownThenTouchUpInside) {
  window->touchesBegan({220, 38});
  EXPECT_TRUE(target->log.empty()) << "held back while it may become a drag";
  window->touchesEnded({220, 38});
  // A release within the hold-back delivers the waiting touch-down first, so a quick tap is not
  // lost.
  EXPECT_EQ(target->log, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(button->isHighlighted());
  kg::advanceVirtualClock(1);
  EXPECT_EQ(target->log.size(), 2u) << "the hold-back ended with the touch";
}

TEST_F(ButtonPageInStrip, PressHeldPastTheDelayFiresTouchDownBeforeTheRelease) {
  window->touchesBegan({220, 38});
  kg::advanceVirtualClock(0.1);
  EXPECT_TRUE(target->log.empty());
  kg::advanceVirtualClock(0.1);
  EXPECT_EQ(target->log, (std::vector<std::string>{"down"}));
  EXPECT_TRUE(button->isHighlighted());
  window->touchesEnded({220, 38});
  EXPECT_EQ(target->log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonPageInStrip, ALaterDragTakesTheTouchOnlyFromWhatMayLoseIt) {
  struct Case {
    const char* name;
    bool onButton;
    bool canCancel;
    std::vector<std::string> log;
    CGPoint offset;
  };
  // Once a view has its touch, the drag takes it only if the strip may cancel and the view is no
  // button. The button logs no "up" either, because the release at x 20 lies outside its 190 to
  // 250.
  const Case cases[] = {
      {"a button keeps its touch", true, true, {"down"}, {0, 0}},
      {"a plain view loses it", false, true, {"began", "cancelled"}, {320, 0}},
      {"a strip that may not cancel leaves it", false, false, {"began", "ended"}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    target->log.clear();
    // The cases share one strip, and the second leaves it on page two; without the reset the third
    // would not press the plain view.
    strip->setContentOffset({0, 0});
    strip->setCanCancelContentTouches(c.canCancel);
    pressThenDrag(c.onButton ? CGPointMake(220, 38) : CGPointMake(281, 38));
    EXPECT_EQ(target->log, c.log);
    EXPECT_EQ(strip->contentOffset(), c.offset);
  }
}

TEST_F(ButtonPageInStrip, WithoutDelayTheButtonSeesThePressAtOnce) {
  // Both scroll views around the button give up the delay. The clock is not advanced, so the press
  // has to arrive within touchesBegan itself.
  strip->setDelaysContentTouches(false);
  page->setDelaysContentTouches(false);
  window->touchesBegan({220, 38});
  EXPECT_EQ(target->log, (std::vector<std::string>{"down"}));
  window->touchesEnded({220, 38});
}

}  // namespace
