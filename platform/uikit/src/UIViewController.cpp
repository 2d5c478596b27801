/*
 * Takes a screen from the lazy creation of its view through appearing, modal presentation and
 * rotation. Appearance and rotation calls act on a controller first and then pass down to the
 * children it shows. Presenting and dismissing go through transition, which sets the will and did
 * callbacks around the swap of views. A presenter owns its modal screen through modal_, while
 * parent_ is a weak link back up, so the two do not keep each other alive.
 */
#include <UIKit/UINavigationController.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIView.h>
#include <UIKit/UIViewController.h>
#include <UIKit/UIWindow.h>

std::shared_ptr<UIView> UIViewController::view() {
  if (!view_) {
    loadView();
    // view_ is already set here, so a viewDidLoad that calls view() gets the view back instead of
    // loading again. If loadView set nothing, there is no callback and the next call tries once
    // more.
    if (view_) viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
  // The back link is cleared only while it still names this controller; a view already handed to
  // another controller keeps its new link.
  if (view_ && view_->viewController_.lock().get() == this) view_->viewController_.reset();
  view_ = std::move(view);
  if (view_) {
    view_->viewController_ = std::dynamic_pointer_cast<UIViewController>(weak_from_this().lock());
  }
}

void UIViewController::loadView() {
  setView(kg::initWithFrame<UIView>(UIScreen::mainScreen()->applicationFrame()));
}

void UIViewController::setTitle(std::string title) {
  title_ = std::move(title);
  if (navigationItem_) navigationItem_->setTitle(title_);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = UINavigationItem::initWithTitle(title_);
  return navigationItem_;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
  // The walk starts at the parent, so a navigation controller is not its own answer. A modal
  // screen has its presenter as parent and so finds the presenter's navigation controller.
  for (auto controller = parent_.lock(); controller; controller = controller->parent_.lock()) {
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(controller)) {
      return navigation;
    }
  }
  return nullptr;
}

void UIViewController::setEditing(bool editing, bool /*animated*/) {
  editing_ = editing;
}

void UIViewController::appear(bool will, bool animated) {
  if (will) {
    appearing_ = true;
    viewWillAppear(animated);
  } else {
    viewDidAppear(animated);
  }
  for (const auto& child : shownChildren()) child->appear(will, animated);
}

void UIViewController::disappear(bool will, bool animated) {
  if (will) {
    appearing_ = false;
    viewWillDisappear(animated);
  } else {
    viewDidDisappear(animated);
  }
  for (const auto& child : shownChildren()) child->disappear(will, animated);
}

void UIViewController::transition(const std::shared_ptr<UIViewController>& leaving,
                                  const std::shared_ptr<UIViewController>& arriving, bool animated,
                                  const std::function<void()>& swap) {
  // Loading comes first, so that viewDidLoad runs before any appearance callback and the view
  // exists when swap needs it.
  if (arriving) arriving->view();
  if (leaving) leaving->disappear(true, animated);
  if (arriving) arriving->appear(true, animated);
  swap();
  if (leaving) leaving->disappear(false, animated);
  if (arriving) arriving->appear(false, animated);
}

void UIViewController::presentModalViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
  // Reads view_ and not view(), so that asking does not load a view. Without a window, or with a
  // modal screen already up, the call does nothing.
  auto window = view_ ? view_->window() : nullptr;
  if (!controller || modal_ || !window) return;
  auto self = std::dynamic_pointer_cast<UIViewController>(shared_from_this());
  controller->setParentViewController(self);
  modal_ = controller;
  // The covered screen is the whole root screen the presenter belongs to.
  auto covered = self;
  while (auto parent = covered->parentViewController()) covered = parent;
  // It comes up the way the covered screen is turned, and turns with the
  // window from then on.
  controller->orientation_ = covered->orientation_;
  // The covered screen gets its disappear callbacks, but its view stays in the window beneath the
  // new one.
  transition(covered, controller, animated, [&] {
    const auto& view = controller->view();
    view->setFrame(covered->view()->superview() == window
                       ? covered->view()->frame()
                       : UIScreen::mainScreen()->applicationFrame());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    window->addSubview(view);
  });
}

void UIViewController::dismissModalViewControllerAnimated(bool animated) {
  if (!modal_) {
    // A presented screen may dismiss itself: having no modal of its own, it passes the call to its
    // presenter.
    if (auto parent = parent_.lock(); parent && parent->modal_.get() == this) {
      parent->dismissModalViewControllerAnimated(animated);
    }
    return;
  }
  // Stacked modals come down from the top: if A presents B and B presents C, dismissing from A
  // first makes B dismiss C.
  if (modal_->modal_) modal_->dismissModalViewControllerAnimated(animated);
  // Emptied before the callbacks run, so they see no modal here, while the local keeps the leaving
  // screen alive to the end.
  auto leaving = std::move(modal_);
  modal_.reset();
  auto covered = std::dynamic_pointer_cast<UIViewController>(shared_from_this());
  while (auto parent = covered->parentViewController()) covered = parent;
  transition(leaving, covered, animated, [&] {
    if (leaving->isViewLoaded()) leaving->view()->removeFromSuperview();
  });
  // Cleared last, so that the disappear callbacks can still reach the presenter.
  leaving->setParentViewController(nullptr);
}

bool UIViewController::rotateToInterfaceOrientation(UIInterfaceOrientation orientation,
                                                    double duration) {
  // The screen in front decides.
  std::shared_ptr<UIViewController> front =
      std::dynamic_pointer_cast<UIViewController>(shared_from_this());
  // A modal screen goes before children, and the last shown child counts as the one in front.
  for (;;) {
    if (front->modal_) {
      front = front->modal_;
    } else if (auto children = front->shownChildren(); !children.empty()) {
      front = children.back();
    } else {
      break;
    }
  }
  if (orientation == orientation_ || !front->shouldAutorotateToInterfaceOrientation(orientation)) {
    return false;
  }
  UIInterfaceOrientation from = orientation_;
  // Each step runs through the whole tree before the next starts, so no controller has turned
  // while others still wait for their will callback.
  for (int step = 0; step < 3; ++step) applyOrientation(orientation, step, duration, from);
  return true;
}

void UIViewController::applyOrientation(UIInterfaceOrientation orientation, int step,
                                        double duration, UIInterfaceOrientation from) {
  switch (step) {
    case 0:
      willRotateToInterfaceOrientation(orientation, duration);
      break;
    case 1:
      // Set between the callbacks: the will callback still finds the old orientation, the did
      // callback the new one, with the old passed as from.
      orientation_ = orientation;
      willAnimateRotationToInterfaceOrientation(orientation, duration);
      break;
    default:
      didRotateFromInterfaceOrientation(from);
  }
  for (const auto& child : shownChildren())
    child->applyOrientation(orientation, step, duration, from);
  if (modal_) modal_->applyOrientation(orientation, step, duration, from);
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
  return view_ ? view_->superview() : nullptr;
}

std::shared_ptr<UIWindow> UIViewController::responderWindow() const {
  return view_ ? view_->window() : nullptr;
}
