/*
 * Presses controls at window points and checks which target actions fire, in what order, and what
 * state the control is left in. Recorder turns each action into a word in a log, so a test
 * compares the whole sequence and not just single calls. The Controls fixture puts one button on a
 * page in a window and wires three of its events to a recorder. The remaining tests build their
 * own button, page dots or spinner and check how values fall back, clamp and follow each other.
 */
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

// Only down takes the sender, so the fixture registers both shapes of action, with and without an
// argument, through the same addTarget.
struct Recorder : NSObject {
  void down(const id& sender) {
    log.push_back("down");
    senders.push_back(sender);
  }
  void up() { log.push_back("up"); }
  void changed() { log.push_back("changed"); }
  void cancelled() { log.push_back("cancel"); }
  std::vector<std::string> log;
  std::vector<id> senders;
};

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    window = kg::test::makeWindow();
    page = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 90));
    window->addSubview(page);
    button = UIButton::buttonWithType(UIButtonTypeCustom);
    // Covers x 7 to 67 and y 10 to 66. The page sits at the window's origin, so the tests' (30,
    // 30) is inside the button and (200, 30) is outside.
    button->setFrame(CGRectMake(7, 10, 60, 56));
    page->addSubview(button);
    recorder = std::make_shared<Recorder>();
    button->addTarget(recorder, &Recorder::down, UIControlEventTouchDown);
    button->addTarget(recorder, &Recorder::up, UIControlEventTouchUpInside);
    button->addTarget(recorder, &Recorder::cancelled, UIControlEventTouchCancel);
  }
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIView> page;
  std::shared_ptr<UIButton> button;
  // The fixture has to hold this: a button does not keep its targets alive, so a recorder local to
  // SetUp would be gone before the first touch.
  std::shared_ptr<Recorder> recorder;
};

TEST_F(Controls, TouchDownFiresOnPressBeforeTheRelease) {
  window->touchesBegan({30, 30});
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"down"}));
  EXPECT_TRUE(button->isHighlighted());
  ASSERT_EQ(recorder->senders.size(), 1u);
  EXPECT_EQ(recorder->senders[0], button);
  window->touchesEnded({30, 30});
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(button->isHighlighted());
}

TEST_F(Controls, ReleaseOutsideIsNoTouchUpInside) {
  window->touchesBegan({30, 30});
  // 133 points past the button's right edge. The highlight drops while the finger is still down,
  // and the lift logs neither "up" nor "cancel".
  window->touchesMoved({200, 30});
  EXPECT_FALSE(button->isHighlighted());
  window->touchesEnded({200, 30});
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"down"}));
}

TEST_F(Controls, DisabledButtonFiresNothing) {
  button->setEnabled(false);
  kg::ui::tap(*window, {30, 30});
  EXPECT_TRUE(recorder->log.empty());
  EXPECT_FALSE(button->isHighlighted());
  // Enabling again shows that the silence came from the disabled state and not from lost targets.
  button->setEnabled(true);
  kg::ui::tap(*window, {30, 30});
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Controls, AButtonCoveredByAHiddenViewStillReceivesItsTouch) {
  auto cover = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 90));
  // Added after the button, so it lies above it and covers the whole page.
  page->addSubview(cover);
  kg::ui::tap(*window, {30, 30});
  EXPECT_TRUE(recorder->log.empty()) << "a visible cover takes the touch";
  cover->setHidden(true);
  kg::ui::tap(*window, {30, 30});
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(Controls, TargetsAreNotOwnedAndCanBeRemoved) {
  std::weak_ptr<Recorder> weak = recorder;
  recorder.reset();
  EXPECT_TRUE(weak.expired());
  kg::ui::tap(*window, {30, 30});  // the actions of a gone target are skipped

  auto second = std::make_shared<Recorder>();
  // Registered for the whole mask, then one event is taken out. The tap's press is silent and its
  // lift gives the single "changed".
  button->addTarget(second, &Recorder::changed, UIControlEventAllTouchEvents);
  button->removeTarget(second, UIControlEventTouchDown);
  kg::ui::tap(*window, {30, 30});
  EXPECT_EQ(second->log, (std::vector<std::string>{"changed"}));
}

TEST(Button, TitleAndImagePerStateFallBackToNormal) {
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  // 2 by 2 pixels at 4 bytes each: 8 bytes a row, 16 in all.
  auto normal = UIImage::imageWithBitmap(
      std::make_shared<kg::ui::Bitmap>(kg::ui::Bitmap{2, 2, 8, std::vector<std::uint8_t>(16)}), 1);
  button->setImage(normal, UIControlStateNormal);
  button->setTitle("Torch", UIControlStateNormal);
  button->setTitle("Off", UIControlStateDisabled);
  EXPECT_EQ(button->currentImage(), normal);
  EXPECT_EQ(button->currentTitle(), "Torch");
  // The disabled state has its own title but no image, so only the image falls back to the normal
  // one.
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitle(), "Off");
  EXPECT_EQ(button->currentImage(), normal);
  button->setImage(nullptr, UIControlStateNormal);
  EXPECT_EQ(button->currentImage(), nullptr);
  EXPECT_EQ(button->buttonType(), UIButtonTypeCustom);
}

TEST(PageControl, CurrentPageStaysWithinRange) {
  auto dots = kg::initWithFrame<UIPageControl>(CGRectMake(145, 85, 30, 12));
  // With no pages yet, each request ends at 0.
  dots->setCurrentPage(3);
  EXPECT_EQ(dots->currentPage(), 0);
  dots->setNumberOfPages(3);
  dots->setCurrentPage(5);
  EXPECT_EQ(dots->currentPage(), 2);
  dots->setCurrentPage(-1);
  EXPECT_EQ(dots->currentPage(), 0);
  // Lowering the count pulls the current page along: page 2 of three becomes page 1 of two.
  dots->setCurrentPage(2);
  dots->setNumberOfPages(2);
  EXPECT_EQ(dots->currentPage(), 1);
}

TEST(PageControl, HalfTapsStepThePageAndSendValueChanged) {
  auto window = kg::test::makeWindow();
  auto dots = kg::initWithFrame<UIPageControl>(CGRectMake(100, 85, 100, 12));
  dots->setNumberOfPages(3);
  window->addSubview(dots);
  auto recorder = std::make_shared<Recorder>();
  dots->addTarget(recorder, &Recorder::changed, UIControlEventValueChanged);
  struct Step {
    double x;
    int page;
    std::size_t events;
  };
  // The dots span x 100 to 200, so 150 is the divide: 151 steps forward, 149 back. At either end
  // the page stays and nothing is sent, which is why the running event total repeats at 190 and
  // 110.
  for (Step step : {Step{180, 1, 1}, Step{151, 2, 2}, Step{190, 2, 2}, Step{149, 1, 3},
                    Step{101, 0, 4}, Step{110, 0, 4}}) {
    kg::ui::tap(*window, {step.x, 90});
    EXPECT_EQ(dots->currentPage(), step.page) << "tap at x " << step.x;
    EXPECT_EQ(recorder->log.size(), step.events) << "tap at x " << step.x;
  }
}

TEST(ActivityIndicator, SmallWhiteStyleIsHiddenUntilAnimating) {
  // The style alone gives the view its 20 by 20 size. Being hidden then follows the animation both
  // ways.
  auto spinner = kg::initWith<UIActivityIndicatorView>(
      &UIActivityIndicatorView::initWithActivityIndicatorStyle, UIActivityIndicatorViewStyleWhite);
  ASSERT_TRUE(spinner);
  EXPECT_EQ(spinner->frame(), CGRectMake(0, 0, 20, 20));
  EXPECT_TRUE(spinner->isHidden());
  spinner->startAnimating();
  EXPECT_TRUE(spinner->isAnimating());
  EXPECT_FALSE(spinner->isHidden());
  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());
}

}  // namespace
