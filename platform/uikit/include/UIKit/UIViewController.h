#pragma once
// A controller that owns one view, made when first asked for. The view
// answers nextResponder with its controller, so the controller sees what the
// view does not handle before the view's superview does.
#include <UIKit/UIResponder.h>

#include <memory>

class UIView;

class UIViewController : public UIResponder {
 public:
  // Loads the view first when there is none.
  std::shared_ptr<UIView> view();
  void setView(std::shared_ptr<UIView> view);
  bool isViewLoaded() const { return view_ != nullptr; }
  // Makes the view; by default a plain view filling the application frame.
  virtual void loadView();
  // Called once the view has been loaded.
  virtual void viewDidLoad() {}

  // The view's superview.
  std::shared_ptr<UIResponder> nextResponder() const override;

 protected:
  std::shared_ptr<UIWindow> responderWindow() const override;

 private:
  std::shared_ptr<UIView> view_;
};
