/*
 * Checks how touches and shakes travel along the responder chain, and who may be first responder.
 * Logging wraps a responder class so that it records an event and then either stops it or lets the
 * base class pass it on. The fixture builds one chain from such responders with a plain window
 * among them, and the tests compare the shared log with the route they expect. A separate test
 * covers when a controller loads its view.
 */
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A responder of any kind that logs what reaches it, then passes it up the
// chain unless it handles it.
template <class Base>
struct Logging : Base {
  void touchesBegan(const UITouch& touch) override {
    // The base class is what passes the touch to the next responder, so leaving out this call is
    // how a handled touch stops here.
    if (note("touchesBegan")) Base::touchesBegan(touch);
  }
  void touchesEnded(const UITouch& touch) override {
    if (note("touchesEnded")) Base::touchesEnded(touch);
  }
  void motionBegan(UIEventSubtype motion, const UIEvent& event) override {
    // An event of another type is neither logged nor passed on. motionEnded checks the motion
    // subtype instead, so between them the tests cover both values.
    if (event.type() == UIEventTypeMotion && note("motionBegan")) Base::motionBegan(motion, event);
  }
  void motionEnded(UIEventSubtype motion, const UIEvent& event) override {
    if (motion == UIEventSubtypeMotionShake && note("motionEnded")) {
      Base::motionEnded(motion, event);
    }
  }
  bool canBecomeFirstResponder() const override { return canBecome; }
  bool canResignFirstResponder() const override { return canResign; }

  // True when the event goes on up the chain.
  bool note(const char* event) {
    // Without a log the responder stays quiet but still obeys handles.
    if (log) log->push_back(name + " " + event);
    return !handles;
  }
  std::string name;
  Log* log = nullptr;
  bool handles = false;
  bool canBecome = true;
  bool canResign = true;
};

// The log is attached after the responder is built, so nothing that happens during its
// initialisation is recorded. The responder keeps only a pointer, so the log has to outlive it.
template <class T>
std::shared_ptr<Logging<T>> logging(std::string name, Log& log) {
  auto responder = kg::plainInit<Logging<T>>();
  responder->name = std::move(name);
  responder->log = &log;
  return responder;
}

// Counts its loads, so a test can tell a view that was loaded from one that was set.
struct Controller : Logging<UIViewController> {
  void viewDidLoad() override { ++loads; }
  int loads = 0;
};

// window > screen (owned by a controller) > panel > leaf, and an
// application that logs what reaches the end of the chain.
class Responders : public ::testing::Test {
 protected:
  void SetUp() override {
    application = logging<UIApplication>("application", log);
    // The application ends the chain, so it takes whatever reaches it.
    application->handles = true;
    UIApplication::setSharedApplication(application);
    window = kg::test::makeWindow();
    controller = kg::plainInit<Controller>();
    controller->name = "controller";
    controller->log = &log;
    // The view is set before anyone asks for it, so the controller never loads one of its own.
    controller->setView(logging<UIView>("screen", log));
    controller->view()->setFrame(CGRectMake(0, 0, 320, 480));
    window->addSubview(controller->view());
    panel = logging<UIView>("panel", log);
    panel->setFrame(CGRectMake(0, 0, 320, 100));
    controller->view()->addSubview(panel);
    leaf = logging<UIView>("leaf", log);
    // In the window the leaf covers 10 to 60 both ways, and the panel the top 100 points.
    leaf->setFrame(CGRectMake(10, 10, 50, 50));
    panel->addSubview(leaf);
  }
  // The shared application is global and would otherwise stay in place for the tests that follow.
  void TearDown() override { UIApplication::setSharedApplication(nullptr); }

  // Declared before the responders that point to it, so it is destroyed after them.
  Log log;
  kg::testing::TemporaryDevice device;
  std::shared_ptr<Logging<UIApplication>> application;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<Controller> controller;
  std::shared_ptr<Logging<UIView>> panel;
  std::shared_ptr<Logging<UIView>> leaf;
};

TEST_F(Responders, ChainRunsFromViewThroughControllerAndWindowToApplication) {
  std::vector<UIResponder*> chain;
  for (std::shared_ptr<UIResponder> r = leaf; r; r = r->nextResponder()) chain.push_back(r.get());
  // The controller comes right after its own view and before the window that holds that view.
  // Pointers are compared, so the objects themselves must match, not just their names.
  EXPECT_EQ(chain, (std::vector<UIResponder*>{leaf.get(), panel.get(), controller->view().get(),
                                              controller.get(), window.get(), application.get()}));
  EXPECT_EQ(controller->loads, 0) << "a view that was set is not loaded again";
}

TEST_F(Responders, UnhandledTouchesTravelUpTheChain) {
  panel->handles = true;
  // The tap at 20, 20 hits the leaf and stops at the panel. The one at 20, 300 is below the panel
  // and hits the screen; the plain window passes it on without logging, so the application follows
  // the controller.
  kg::ui::tap(*window, {20, 20});
  kg::ui::tap(*window, {20, 300});
  EXPECT_EQ(log, (Log{"leaf touchesBegan", "panel touchesBegan", "leaf touchesEnded",
                      "panel touchesEnded", "screen touchesBegan", "controller touchesBegan",
                      "application touchesBegan", "screen touchesEnded", "controller touchesEnded",
                      "application touchesEnded"}));
}

TEST_F(Responders, ShakeGoesToTheFirstResponderThenUpWhileDeclined) {
  ASSERT_TRUE(leaf->becomeFirstResponder());
  panel->handles = true;
  kg::ui::shake(*window);
  // The panel handles both halves of the shake, so the screen and everything above it hear
  // nothing.
  EXPECT_EQ(
      log, (Log{"leaf motionBegan", "panel motionBegan", "leaf motionEnded", "panel motionEnded"}));

  log.clear();
  ASSERT_TRUE(leaf->resignFirstResponder());
  kg::ui::shake(*window);
  EXPECT_EQ(log, (Log{"application motionBegan", "application motionEnded"}))
      << "with no first responder the window takes the motion";
}

TEST_F(Responders, OneFirstResponderPerWindow) {
  ASSERT_TRUE(leaf->becomeFirstResponder());
  EXPECT_TRUE(leaf->becomeFirstResponder()) << "again is still yes";
  // The leaf is willing to resign, so the controller takes its place; a controller can be first
  // responder just as a view can.
  ASSERT_TRUE(controller->becomeFirstResponder());
  EXPECT_FALSE(leaf->isFirstResponder());
  EXPECT_TRUE(controller->isFirstResponder());
  EXPECT_EQ(window->firstResponder(), controller);

  // A view in another window does not take this window's first responder.
  auto other = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
  auto elsewhere = logging<UIView>("elsewhere", log);
  other->addSubview(elsewhere);
  // Each window keeps its own first responder, so both stand at once.
  ASSERT_TRUE(elsewhere->becomeFirstResponder());
  EXPECT_TRUE(controller->isFirstResponder());
}

TEST_F(Responders, RefusedWhenItCannotBecomeOrTheCurrentWillNotResign) {
  ASSERT_TRUE(leaf->becomeFirstResponder());
  panel->canBecome = false;
  // The panel's own refusal leaves the leaf in place.
  EXPECT_FALSE(panel->becomeFirstResponder());
  EXPECT_TRUE(leaf->isFirstResponder());

  auto plain = kg::initWithFrame<UIView>(CGRectMake(0, 0, 10, 10));
  panel->addSubview(plain);
  EXPECT_FALSE(plain->becomeFirstResponder()) << "a plain view cannot become first responder";

  // Now the panel is willing but the leaf will not give way, neither to another responder nor when
  // asked directly.
  leaf->canResign = false;
  panel->canBecome = true;
  EXPECT_FALSE(panel->becomeFirstResponder());
  EXPECT_FALSE(leaf->resignFirstResponder());
  EXPECT_TRUE(leaf->isFirstResponder());

  // It is willing, as canBecome starts out true, so only the missing window stands in its way.
  auto loose = logging<UIView>("loose", log);
  EXPECT_FALSE(loose->becomeFirstResponder()) << "a view in no window";
}

TEST_F(Responders, ViewLeavingTheWindowIsNoLongerFirstResponder) {
  ASSERT_TRUE(leaf->becomeFirstResponder());
  // Removing the panel takes the leaf out of the window with it, though the leaf itself is still
  // the panel's subview.
  panel->removeFromSuperview();
  EXPECT_FALSE(leaf->isFirstResponder());
  EXPECT_EQ(window->firstResponder(), nullptr);
  kg::ui::shake(*window);
  EXPECT_EQ(log, (Log{"application motionBegan", "application motionEnded"}));
}

TEST(ViewController, LoadsItsViewOnceWhenFirstAsked) {
  kg::testing::TemporaryDevice device;
  auto controller = kg::plainInit<Controller>();
  // Asking whether the view is loaded does not load it; the first call to view() does.
  EXPECT_FALSE(controller->isViewLoaded());
  auto view = controller->view();
  ASSERT_TRUE(view);
  EXPECT_EQ(controller->view(), view);
  EXPECT_EQ(controller->loads, 1);
  EXPECT_EQ(view->frame(), UIScreen::mainScreen()->applicationFrame());
  EXPECT_EQ(view->nextResponder(), controller);
  // The local pointer keeps the view alive after the controller lets go of it, so its next
  // responder can still be asked for.
  controller->setView(nullptr);
  EXPECT_EQ(view->nextResponder(), nullptr) << "a released view no longer names its controller";
}

}  // namespace
