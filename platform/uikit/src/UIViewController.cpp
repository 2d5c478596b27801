#include <UIKit/UIScreen.h>
#include <UIKit/UIView.h>
#include <UIKit/UIViewController.h>
#include <UIKit/UIWindow.h>

std::shared_ptr<UIView> UIViewController::view() {
  if (!view_) {
    loadView();
    if (view_) viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(std::shared_ptr<UIView> view) {
  if (view_ && view_->viewController_.lock().get() == this) view_->viewController_.reset();
  view_ = std::move(view);
  if (view_) {
    view_->viewController_ = std::dynamic_pointer_cast<UIViewController>(weak_from_this().lock());
  }
}

void UIViewController::loadView() {
  setView(kg::initWithFrame<UIView>(UIScreen::mainScreen()->applicationFrame()));
}

std::shared_ptr<UIResponder> UIViewController::nextResponder() const {
  return view_ ? view_->superview() : nullptr;
}

std::shared_ptr<UIWindow> UIViewController::responderWindow() const {
  return view_ ? view_->window() : nullptr;
}
