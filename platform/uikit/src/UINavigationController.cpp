/*
 * Keeps a stack of view controllers and shows the top one's view beneath a navigation bar. Pushes
 * and pops change the stack first and then go through show, which takes out the old view, places
 * the new one and hands the bar the navigation items of the whole stack. The stack can be filled
 * before the view exists; loadView then catches up by calling placeTop and updateBar itself. The
 * bar's back action and the view's layout callback lead back here through weak pointers.
 */
#include <UIKit/UIDevice.h>
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>

#include <algorithm>
#include <functional>

namespace {
constexpr double kBarHeight = 44;
// A phone turned on its side gives the bar less height.
constexpr double kLandscapePhoneBarHeight = 32;

// The low bar needs both a phone and a width greater than the height: 480 by 300 on a phone gives
// 32, while a square or upright view, or another device, gives 44.
double barHeightFor(const CGSize& size) {
  const bool phone = UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPhone;
  return phone && size.width > size.height ? kLandscapePhoneBarHeight : kBarHeight;
}

// The controller's view lays the bar and the top screen out again whenever
// its size changes, as when the device turns.
class NavigationView : public UIView {
 public:
  std::function<void()> layout;
  void layoutSubviews() override {
    if (layout) layout();
  }
};
}  // namespace

// The root goes on the stack like a later push, without animation. A null root fails, so a
// controller that initialised has at least one screen.
bool UINavigationController::initWithRootViewController(std::shared_ptr<UIViewController> root) {
  if (!init() || !root) return false;
  pushViewController(root, false);
  return true;
}

// The order matters: bar_ is made before placeTop and updateBar use it, and setView comes before
// placeTop, which does nothing until the view counts as loaded.
void UINavigationController::loadView() {
  auto view = kg::initWithFrame<NavigationView>(UIScreen::mainScreen()->applicationFrame());
  view->setBackgroundColor(UIColor::whiteColor());
  bar_ =
      kg::initWithFrame<UINavigationBar>(CGRectMake(0, 0, view->bounds().size.width, kBarHeight));
  // The controller owns the view and the bar that hold these closures, so they must not own the
  // controller in return.
  std::weak_ptr<UINavigationController> weak =
      std::static_pointer_cast<UINavigationController>(shared_from_this());
  view->layout = [weak] {
    if (auto controller = weak.lock()) controller->placeTop();
  };
  bar_->setBackAction([weak] {
    if (auto controller = weak.lock()) controller->popViewControllerAnimated(true);
  });
  // Hiding may have been asked for before there was a bar; barHidden_ remembers it until now.
  bar_->setHidden(barHidden_);
  view->addSubview(bar_);
  setView(view);
  placeTop();
  updateBar();
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar() {
  // Called for its side effect: loading the view is what creates bar_.
  view();
  return bar_;
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
  barHidden_ = hidden;
  if (bar_) bar_->setHidden(hidden);
  placeTop();
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
  auto top = topViewController();
  return top && top->modalViewController() ? top->modalViewController() : top;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::shownChildren() const {
  if (stack_.empty()) return {};
  return {stack_.back()};
}

bool UINavigationController::shouldAutorotateToInterfaceOrientation(
    UIInterfaceOrientation orientation) {
  auto top = topViewController();
  return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
             : UIViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller,
                                                bool animated) {
  if (!controller) return;
  auto leaving = topViewController();
  // The parent is set before show, so the arriving controller already belongs to this one when its
  // view is loaded and the transition starts.
  controller->setParentViewController(
      std::static_pointer_cast<UIViewController>(shared_from_this()));
  stack_.push_back(controller);
  show(leaving, controller, animated);
}

// The root is never popped, so a stack of one returns null. The parent link is cleared after show,
// which means the leaving controller still has its parent during the transition.
std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return nullptr;
  auto leaving = stack_.back();
  stack_.pop_back();
  show(leaving, stack_.back(), animated);
  leaving->setParentViewController(nullptr);
  return leaving;
}

// Pops what lies above the controller and returns it in stack order. With A, B, C, D on the stack,
// popping to B returns C and D, and the one transition shown is from D to B. A controller that is
// absent or already on top gives an empty result and changes nothing.
std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
  auto found = std::find(stack_.begin(), stack_.end(), controller);
  if (found == stack_.end() || found + 1 == stack_.end()) return {};
  // Copied out before the erase, which ends the stack's own hold on these controllers.
  std::vector<std::shared_ptr<UIViewController>> popped(found + 1, stack_.end());
  // The controller argument can refer to an element of stack_ itself, as when
  // popToRootViewControllerAnimated passes the front. Erasing strictly after it keeps that
  // reference valid.
  stack_.erase(found + 1, stack_.end());
  show(popped.back(), controller, animated);
  for (const auto& screen : popped) screen->setParentViewController(nullptr);
  return popped;
}

std::vector<std::shared_ptr<UIViewController>>
UINavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.empty()) return {};
  return popToViewController(stack_.front(), animated);
}

void UINavigationController::show(const std::shared_ptr<UIViewController>& leaving,
                                  const std::shared_ptr<UIViewController>& arriving,
                                  bool animated) {
  // Captures the arguments by reference, so it has to run before show returns.
  auto swap = [&] {
    if (leaving && leaving->isViewLoaded()) leaving->view()->removeFromSuperview();
    placeTop();
    updateBar();
  };
  // Off screen there is nothing to animate and no appearance to report, so the views are exchanged
  // directly.
  if (isViewLoaded() && isAppearing()) {
    UIViewController::transition(leaving, arriving, animated, swap);
  } else {
    swap();
  }
}

// Sizes the bar and the top view for the current bounds. An upright phone view of 320 by 460 puts
// the content at y 44 with height 416; with the bar hidden it gets all 460. Before loading, or
// with an empty stack, it does nothing, so callers need not check.
void UINavigationController::placeTop() {
  auto top = topViewController();
  if (!isViewLoaded() || !top) return;
  const CGRect b = view()->bounds();
  const double shownHeight = barHeightFor(b.size);
  if (bar_) bar_->setFrame(CGRectMake(0, 0, b.size.width, shownHeight));
  const double barHeight = barHidden_ ? 0 : shownHeight;
  auto content = top->view();
  content->setFrame(CGRectMake(0, barHeight, b.size.width, b.size.height - barHeight));
  // Inserted below the bar so that the content cannot cover it, and just when it is not already in
  // place, since layout comes through here again on each resize.
  if (content->superview() != view()) view()->insertSubviewBelowSubview(content, bar_);
}

void UINavigationController::updateBar() {
  if (!bar_) return;
  std::vector<std::shared_ptr<UINavigationItem>> items;
  // The whole stack is passed and not just the top, because the bar takes its back title from the
  // item below.
  for (const auto& screen : stack_) items.push_back(screen->navigationItem());
  bar_->setItems(std::move(items));
}
