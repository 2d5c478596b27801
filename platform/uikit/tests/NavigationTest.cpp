/*
 * Checks how a navigation stack and its bar drive the screens on it. Screens append the calls they
 * receive to one shared log; a test makes a transition, then takes the log and compares it with
 * the exact order it expects. Taking the log also empties it, so a comparison covers only what
 * happened since the last take. The bar tests work from titles, a text dump and tap counts, and
 * the last one checks the arithmetic of the title's frame without a window.
 */
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A screen that logs its appearance and rotation calls as "name call".
struct Screen : UIViewController {
  Screen(std::string name, Log* log) : name(std::move(name)), log(log) {}
  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return rotates; }
  void willRotateToInterfaceOrientation(UIInterfaceOrientation, double) override {
    note("willRotate");
  }
  void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation o, double) override {
    // Logs the orientation passed in and then the one the controller reports during the call,
    // which shows whether the change has already taken effect at this step.
    note("willAnimateRotation " + std::to_string(o) + " " + std::to_string(interfaceOrientation()));
  }
  void didRotateFromInterfaceOrientation(UIInterfaceOrientation from) override {
    note("didRotate from " + std::to_string(from));
  }
  void note(const std::string& call) { log->push_back(name + " " + call); }
  std::string name;
  // Not owned, so the log has to outlive the screen's last call.
  Log* log;
  // One answer for whichever orientation is asked about.
  bool rotates = true;
};

// A window showing a navigation controller with A at its root; B and C are ready to be pushed. The
// member order matters: the log comes first because the screens take its address, and A comes
// before the navigation controller that is built from it. Members are destroyed in reverse, so the
// log also goes last.
struct Stack {
  Log log;
  std::shared_ptr<UIWindow> window = kg::test::makeWindow();
  std::shared_ptr<Screen> a = std::make_shared<Screen>("A", &log);
  std::shared_ptr<Screen> b = std::make_shared<Screen>("B", &log);
  std::shared_ptr<Screen> c = std::make_shared<Screen>("C", &log);
  std::shared_ptr<UINavigationController> navigation =
      kg::initWith<UINavigationController>(&UINavigationController::initWithRootViewController, a);
  // Gives the stack a window, which is what brings A its load and appearance calls before the test
  // body starts.
  Stack() { window->setRootViewController(navigation); }
  // Leaves an empty vector in the same object, so the pointers held by the screens stay good.
  Log take() { return std::exchange(log, {}); }
};

// One long sequence in which the steps build on the stack left by the step before, so they cannot
// be reordered freely.
TEST(ViewControllerLifeCycle, EachTransitionInThePhonesOrder) {
  Stack s;
  EXPECT_EQ(s.take(), (Log{"A viewDidLoad", "A viewWillAppear", "A viewDidAppear"}));

  s.navigation->pushViewController(s.b, true);
  // The new screen loads before the old one hears that it is leaving, and both "will" calls come
  // before both "did" calls.
  EXPECT_EQ(s.take(), (Log{"B viewDidLoad", "A viewWillDisappear", "B viewWillAppear",
                           "A viewDidDisappear", "B viewDidAppear"}));
  s.navigation->pushViewController(s.c, true);
  // Drops the calls of this push so that the pop below is compared alone.
  s.take();

  EXPECT_EQ(s.navigation->popViewControllerAnimated(true), s.c);
  EXPECT_EQ(s.take(), (Log{"C viewWillDisappear", "B viewWillAppear", "C viewDidDisappear",
                           "B viewDidAppear"}));
  // Puts C back so that the stack is A, B, C and the pop to the root has two screens to remove.
  s.navigation->pushViewController(s.c, false);
  s.take();

  auto popped = s.navigation->popToRootViewControllerAnimated(true);
  // The removed screens come back in stack order, B before C. B gets no calls in the log below
  // because C was covering it.
  EXPECT_EQ(popped, (std::vector<std::shared_ptr<UIViewController>>{s.b, s.c}));
  EXPECT_EQ(s.take(), (Log{"C viewWillDisappear", "A viewWillAppear", "C viewDidDisappear",
                           "A viewDidAppear"}));
  // Only the root is left, and it cannot be popped: the result is null and no screen is called.
  EXPECT_EQ(s.navigation->popViewControllerAnimated(true), nullptr);
  EXPECT_TRUE(s.take().empty());

  auto modal = std::make_shared<Screen>("M", &s.log);
  s.a->presentModalViewController(modal, true);
  EXPECT_EQ(s.take(), (Log{"M viewDidLoad", "A viewWillDisappear", "M viewWillAppear",
                           "A viewDidDisappear", "M viewDidAppear"}));
  // The parent is the screen that presented it, not the navigation controller around that screen,
  // while the view goes straight into the window.
  EXPECT_EQ(modal->parentViewController(), s.a);
  EXPECT_EQ(modal->view()->superview(), s.window);
  // The modal screen is asked to dismiss itself, and the presenter still loses its link to it.
  modal->dismissModalViewControllerAnimated(true);
  EXPECT_EQ(s.take(), (Log{"M viewWillDisappear", "A viewWillAppear", "M viewDidDisappear",
                           "A viewDidAppear"}));
  EXPECT_EQ(modal->view()->superview(), nullptr);
  EXPECT_EQ(s.a->modalViewController(), nullptr);

  s.navigation->pushViewController(s.b, false);
  s.take();
  EXPECT_TRUE(kg::ui::rotate(*s.window, UIInterfaceOrientationLandscapeRight));
  // Only B, the top screen, hears of the turn. The "3 3" means the controller already reports the
  // new orientation while the rotation is being animated; the old one, 1, arrives with the last
  // call.
  EXPECT_EQ(s.take(), (Log{"B willRotate", "B willAnimateRotation 3 3", "B didRotate from 1"}));
  EXPECT_EQ(s.navigation->interfaceOrientation(), UIInterfaceOrientationLandscapeRight);
  // The refusal comes before any rotation call is sent, so the log stays empty.
  s.b->rotates = false;
  EXPECT_FALSE(kg::ui::rotate(*s.window, UIInterfaceOrientationPortrait));
  EXPECT_TRUE(s.take().empty());
}

// Without a window the push still changes the stack and links B to its navigation controller, but
// the screens are not even loaded.
TEST(ViewControllerLifeCycle, NoAppearanceCallsWhileTheStackIsOffScreen) {
  Log log;
  auto a = std::make_shared<Screen>("A", &log);
  auto b = std::make_shared<Screen>("B", &log);
  auto navigation =
      kg::initWith<UINavigationController>(&UINavigationController::initWithRootViewController, a);
  navigation->pushViewController(b, false);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(b->navigationController(), navigation);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST(NavigationBar, BackButtonTitleAndButtonsWork) {
  Stack s;
  s.a->setTitle("Kestrelgate Pro");
  s.navigation->pushViewController(s.b, false);
  auto bar = s.navigation->navigationBar();
  // B has no title of its own here: the back button is named after A, the screen below.
  EXPECT_EQ(bar->backButtonTitle(), "Kestrelgate Pro");
  // An explicit back item on A wins over A's title. It is set while B is already on top, so C is
  // pushed and popped to bring B up again before the title is read.
  s.a->navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle("Back", UIBarButtonItemStylePlain));
  s.navigation->pushViewController(s.c, false);
  s.navigation->popViewControllerAnimated(false);
  EXPECT_EQ(bar->backButtonTitle(), "Back");

  struct Target {
    int taps = 0;
    void test() { ++taps; }
  };
  auto target = std::make_shared<Target>();
  auto test =
      UIBarButtonItem::initWithTitle("Test", UIBarButtonItemStyleDone, target, &Target::test);
  s.b->navigationItem()->setRightBarButtonItem(test);
  s.navigation->pushViewController(s.c, false);
  s.navigation->popViewControllerAnimated(false);
  s.window->layoutIfNeeded();
  const std::string text = kg::ui::dumpText(*s.window);
  EXPECT_NE(text.find("back button \"Back\""), std::string::npos) << text;
  EXPECT_NE(text.find("bar button \"Test\" (done)"), std::string::npos) << text;

  // x 300 falls on the right button and x 20, used below, on the back button.
  kg::ui::tap(*s.window, {300, 42});
  EXPECT_EQ(target->taps, 1);
  // A disabled button does not call its target, so the count stays at 1.
  test->setEnabled(false);
  kg::ui::tap(*s.window, {300, 42});
  EXPECT_EQ(target->taps, 1);
  // The back button pops B. Nothing lies below A, so the bar then has no back title.
  kg::ui::tap(*s.window, {20, 42});
  EXPECT_EQ(s.navigation->topViewController(), s.a);
  EXPECT_EQ(bar->backButtonTitle(), "");

  s.a->navigationItem()->setHidesBackButton(true);
  s.navigation->setNavigationBarHidden(true, false);
  EXPECT_EQ(s.a->view()->frame().origin.y, 0);
}

TEST(NavigationBar, TheTitleIsCentredOnTheBarAndMovedOnlyToClearTheButtons) {
  // left and right are the x positions where the free room begins and ends, not the widths of the
  // buttons.
  struct Case {
    double left, right, textWidth;
    CGRect frame;
  };
  for (const Case& c : std::vector<Case>{
           // Room on both sides: centred on the bar, not in the room.
           {70, 250, 100, CGRectMake(110, 0, 100, 44)},
           {10, 250, 100, CGRectMake(110, 0, 100, 44)},
           // A wide back button pushes it right only as far as it must.
           {130, 300, 100, CGRectMake(130, 0, 100, 44)},
           {10, 180, 100, CGRectMake(80, 0, 100, 44)},
           // Wider than the room: the room.
           {70, 250, 300, CGRectMake(70, 0, 180, 44)},
       }) {
    // The bar is 320 wide, so a text of 100 is centred at (320 - 100) / 2 = 110. With left at 130
    // it starts at 130; with right at 180 it would end at 210, so it moves back to 80. A text of
    // 300 does not fit between 70 and 250 and gets that whole room, 180 wide.
    EXPECT_EQ(UINavigationBar::titleFrame(320, 44, c.left, c.right, c.textWidth), c.frame)
        << c.left << " " << c.right << " " << c.textWidth;
  }
}

}  // namespace
