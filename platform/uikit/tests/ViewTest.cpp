#include <algorithm>
#include <functional>

#include "TestSupport.h"

namespace {

class CountingView : public UIView {
 public:
  const char* className() const override { return "CountingView"; }
  void layoutSubviews() override { ++layouts; }
  int layouts = 0;
};

TEST(Geometry, RectanglesMeetAndContainAsOnThePhone) {
  CGRect r = CGRectMake(10, 20, 100, 50);
  EXPECT_EQ(CGRectGetMaxX(r), 110);
  EXPECT_EQ(CGRectGetMidY(r), 45);
  EXPECT_TRUE(CGRectContainsPoint(r, {10, 20}));
  EXPECT_FALSE(CGRectContainsPoint(r, {110, 20}));
  EXPECT_EQ(CGRectIntersection(r, CGRectMake(100, 0, 50, 30)), CGRectMake(100, 20, 10, 10));
  EXPECT_EQ(CGRectIntersection(r, CGRectMake(200, 0, 5, 5)), CGRectZero);
  EXPECT_EQ(CGRectStandardize(CGRectMake(10, 10, -5, -5)), CGRectMake(5, 5, 5, 5));
  EXPECT_EQ(UIEdgeInsetsInsetRect(r, UIEdgeInsetsMake(1, 2, 3, 4)), CGRectMake(12, 21, 94, 46));
  EXPECT_EQ(NSStringFromCGRect(CGRectMake(1, 2.5, 3, 4)), "{{1, 2.5}, {3, 4}}");
}

TEST(View, FrameBoundsAndCentreStayConsistent) {
  auto view = kg::initWithFrame<UIView>(CGRectMake(10, 20, 100, 60));
  EXPECT_EQ(view->center(), CGPointMake(60, 50));
  view->setCenter({160, 30});
  EXPECT_EQ(view->frame(), CGRectMake(110, 0, 100, 60));
  view->setBounds(CGRectMake(5, 5, 50, 20));
  EXPECT_EQ(view->center(), CGPointMake(160, 30));
  EXPECT_EQ(view->frame(), CGRectMake(135, 20, 50, 20));
  EXPECT_EQ(view->bounds().origin, CGPointMake(5, 5));
  EXPECT_EQ(kg::plainInit<UIView>()->frame(), CGRectZero);
}

TEST(View, AddingTakesTheViewFromItsOldParentAndKeepsDrawingOrder) {
  auto a = kg::plainInit<UIView>(), b = kg::plainInit<UIView>();
  auto x = kg::plainInit<UIView>(), y = kg::plainInit<UIView>(), z = kg::plainInit<UIView>();
  a->addSubview(x);
  a->addSubview(y);
  b->addSubview(x);
  ASSERT_EQ(a->subviews().size(), 1u);
  EXPECT_EQ(a->subviews()[0], y);
  EXPECT_EQ(x->superview(), b);
  a->insertSubview(z, 0);
  a->insertSubview(x, 1);
  EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<UIView>>{z, x, y}));
  a->addSubview(z);  // re-adding moves it on top
  EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<UIView>>{x, y, z}));
  a->insertSubview(y, 99);
  EXPECT_EQ(a->subviews().back(), y);
  y->removeFromSuperview();
  EXPECT_EQ(y->superview(), nullptr);
  EXPECT_EQ(a->subviews().size(), 2u);
  a->addSubview(a);  // a view is never its own subview
  EXPECT_EQ(a->subviews().size(), 2u);
}

TEST(View, MovesWithinTheSameParentEndWhereAsked) {
  struct Case {
    const char* name;
    std::function<void(UIView& parent, const std::vector<std::shared_ptr<UIView>>& v)> move;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"up by one", [](UIView& p, auto& v) { p.insertSubview(v[0], 1); }, {1, 0, 2}},
      {"to the top index", [](UIView& p, auto& v) { p.insertSubview(v[0], 2); }, {1, 2, 0}},
      {"down to the bottom", [](UIView& p, auto& v) { p.insertSubview(v[2], 0); }, {2, 0, 1}},
      {"above a later sibling",
       [](UIView& p, auto& v) { p.insertSubviewAboveSubview(v[0], v[1]); },
       {1, 0, 2}},
      {"below an earlier sibling",
       [](UIView& p, auto& v) { p.insertSubviewBelowSubview(v[2], v[1]); },
       {0, 2, 1}},
      {"above itself",
       [](UIView& p, auto& v) { p.insertSubviewAboveSubview(v[1], v[1]); },
       {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = kg::plainInit<UIView>();
    std::vector<std::shared_ptr<UIView>> views;
    for (int i = 0; i < 3; ++i) {
      views.push_back(kg::plainInit<UIView>());
      parent->addSubview(views.back());
    }
    c.move(*parent, views);
    std::vector<int> order;
    for (const auto& subview : parent->subviews()) {
      order.push_back(
          static_cast<int>(std::find(views.begin(), views.end(), subview) - views.begin()));
    }
    EXPECT_EQ(order, c.order);
  }
}

TEST(View, SuperviewIsWeakAndSubviewsAreOwned) {
  std::weak_ptr<UIView> child;
  std::shared_ptr<UIView> orphan = kg::plainInit<UIView>();
  {
    auto parent = kg::plainInit<UIView>();
    auto c = kg::plainInit<UIView>();
    parent->addSubview(c);
    parent->addSubview(orphan);
    child = c;
  }
  EXPECT_TRUE(child.expired());
  EXPECT_EQ(orphan->superview(), nullptr);
}

TEST(View, WindowIsTheRootOfTheTreeAsTheTreeChanges) {
  auto holder = kg::plainInit<UIView>();
  auto middle = kg::plainInit<UIView>();
  auto leaf = kg::plainInit<UIView>();
  holder->addSubview(middle);
  middle->addSubview(leaf);
  EXPECT_EQ(leaf->window(), nullptr);

  auto first = kg::test::makeWindow();
  auto second = kg::test::makeWindow();
  EXPECT_EQ(first->window(), first);
  first->addSubview(holder);
  EXPECT_EQ(leaf->window(), first);
  second->addSubview(holder);
  EXPECT_EQ(leaf->window(), second) << "moved straight from one window to another";
  auto branch = kg::plainInit<UIView>();
  leaf->addSubview(branch);
  middle->removeFromSuperview();
  EXPECT_EQ(branch->window(), nullptr);
  holder->addSubview(middle);
  EXPECT_EQ(branch->window(), second);

  // A window inside another tree belongs to that tree's window, and is its
  // own again once the outer one is gone.
  auto inner = kg::test::makeWindow();
  first->addSubview(inner);
  inner->addSubview(holder);
  EXPECT_EQ(branch->window(), first);
  EXPECT_EQ(inner->window(), first);
  first.reset();
  EXPECT_EQ(branch->window(), inner);
  second.reset();
  inner.reset();
  EXPECT_EQ(branch->window(), nullptr);
}

TEST(View, ViewWithTagSearchesDepthFirstIncludingItself) {
  auto root = kg::plainInit<UIView>();
  auto a = kg::plainInit<UIView>(), a1 = kg::plainInit<UIView>(), b = kg::plainInit<UIView>();
  root->setTag(7);
  a1->setTag(3);
  b->setTag(3);
  root->addSubview(a);
  a->addSubview(a1);
  root->addSubview(b);
  EXPECT_EQ(root->viewWithTag(7), root);
  EXPECT_EQ(root->viewWithTag(3), a1);
  EXPECT_EQ(root->viewWithTag(42), nullptr);
}

TEST(View, ConvertsPointsAndRectsBetweenViewsThroughScrolledBounds) {
  auto window = kg::test::makeWindow();
  auto strip = kg::initWithFrame<UIScrollView>(CGRectMake(1, 0, 320, 100));
  strip->setContentSize({960, 100});
  window->addSubview(strip);
  auto page = kg::initWithFrame<UIView>(CGRectMake(320, 0, 320, 100));
  strip->addSubview(page);
  strip->setContentOffset({320, 0});
  EXPECT_EQ(page->convertPointToView({10, 10}, nullptr), CGPointMake(11, 10));
  EXPECT_EQ(page->convertPointFromView({11, 10}, nullptr), CGPointMake(10, 10));
  auto other = kg::initWithFrame<UIView>(CGRectMake(0, 200, 50, 50));
  window->addSubview(other);
  EXPECT_EQ(page->convertRectToView(CGRectMake(0, 0, 5, 5), other), CGRectMake(1, -200, 5, 5));
  EXPECT_EQ(other->convertRectFromView(CGRectMake(0, 0, 5, 5), page), CGRectMake(1, -200, 5, 5));
}

TEST(View, HitTestingSkipsHiddenTransparentAndInertViewsAndStaysInsideParents) {
  auto root = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 100));
  auto below = kg::initWithFrame<UIView>(CGRectMake(0, 0, 100, 100));
  auto cover = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 100));
  auto outside = kg::initWithFrame<UIView>(CGRectMake(50, 50, 100, 100));
  root->addSubview(below);
  root->addSubview(cover);
  below->addSubview(outside);
  EXPECT_EQ(root->hitTest({10, 10}), cover);
  cover->setHidden(true);
  EXPECT_EQ(root->hitTest({10, 10}), below);
  cover->setHidden(false);
  cover->setAlpha(0);
  EXPECT_EQ(root->hitTest({10, 10}), below);
  cover->setAlpha(1);
  cover->setUserInteractionEnabled(false);
  EXPECT_EQ(root->hitTest({60, 60}), outside);
  // The part of `outside` beyond its parent's bounds is not reached.
  EXPECT_EQ(root->hitTest({120, 60}), root);
  EXPECT_EQ(root->hitTest({400, 10}), nullptr);
}

TEST(View, LayoutRunsWhenFirstShownInAWindowAndAfterResizing) {
  auto view = std::make_shared<CountingView>();
  view->initWithFrame(CGRectMake(0, 0, 100, 100));
  auto holder = kg::plainInit<UIView>();
  holder->addSubview(view);
  EXPECT_EQ(view->layouts, 0);
  auto window = kg::test::makeWindow();
  window->addSubview(holder);
  EXPECT_EQ(view->layouts, 1);
  view->setFrame(CGRectMake(50, 50, 100, 100));
  EXPECT_EQ(view->layouts, 1) << "moving keeps the size";
  view->setFrame(CGRectMake(50, 50, 200, 100));
  EXPECT_EQ(view->layouts, 2);
  view->setNeedsLayout();
  EXPECT_EQ(view->layouts, 2);
  window->layoutIfNeeded();
  EXPECT_EQ(view->layouts, 3);
  holder->removeFromSuperview();
  window->addSubview(holder);
  EXPECT_EQ(view->layouts, 3) << "already laid out";
}

TEST(View, SubviewsFollowTheirAutoresizingMasksWhenTheSuperviewResizes) {
  constexpr auto W = UIViewAutoresizingFlexibleWidth, H = UIViewAutoresizingFlexibleHeight,
                 L = UIViewAutoresizingFlexibleLeftMargin,
                 R = UIViewAutoresizingFlexibleRightMargin, T = UIViewAutoresizingFlexibleTopMargin,
                 B = UIViewAutoresizingFlexibleBottomMargin;
  struct Case {
    UIViewAutoresizing mask;
    CGRect after;
  };
  // A 100 x 50 child at (20, 10) in a 320 x 480 parent that becomes 480 x 240.
  for (const Case& c : std::vector<Case>{
           {UIViewAutoresizingNone, CGRectMake(20, 10, 100, 50)},
           {W, CGRectMake(20, 10, 260, 50)},
           {L, CGRectMake(180, 10, 100, 50)},
           {W | H, CGRectMake(20, 10, 260, 0)},
           {T, CGRectMake(20, -230, 100, 50)},
           // Shared in proportion: the margins were 20 and 200 points.
           {L | R, CGRectMake(20 + 160 * 20 / 220.0, 10, 100, 50)},
           {L | W | R | T | H | B, CGRectMake(30, 5, 150, 25)},
       }) {
    auto parent = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 480));
    auto child = kg::initWithFrame<UIView>(CGRectMake(20, 10, 100, 50));
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    parent->setFrame(CGRectMake(0, 0, 480, 240));
    EXPECT_EQ(child->frame(), c.after) << "mask " << c.mask;
  }
  // Turning back restores the frame, and a parent that does not autoresize
  // leaves its subviews alone.
  auto parent = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 480));
  auto child = kg::initWithFrame<UIView>(CGRectMake(20, 10, 100, 50));
  child->setAutoresizingMask(L | W | R);
  parent->addSubview(child);
  parent->setFrame(CGRectMake(0, 0, 480, 320));
  parent->setFrame(CGRectMake(0, 0, 320, 480));
  EXPECT_EQ(child->frame(), CGRectMake(20, 10, 100, 50));
  parent->setAutoresizesSubviews(false);
  parent->setFrame(CGRectMake(0, 0, 480, 320));
  EXPECT_EQ(child->frame(), CGRectMake(20, 10, 100, 50));
}

}  // namespace
