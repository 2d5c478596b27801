#pragma once
// A stack of screens under a navigation bar: the top screen's view fills
// the rest of the controller's view, and the bar shows the top screen's
// navigation item with a back button that pops. While the controller is
// shown, each push and pop is a transition with the appearance calls of
// both screens (UIViewController.h).
#include <UIKit/UINavigationBar.h>
#include <UIKit/UIViewController.h>

#include <memory>
#include <vector>

class UINavigationController : public UIViewController {
 public:
  bool initWithRootViewController(std::shared_ptr<UIViewController> root);

  void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
  // Nothing, and nothing done, when only the root is left.
  std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
  // The screens taken off, bottom first.
  std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToViewController(
      const std::shared_ptr<UIViewController>& controller, bool animated);

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
  std::shared_ptr<UIViewController> topViewController() const;
  // The modal screen of the top screen when there is one, else the top.
  std::shared_ptr<UIViewController> visibleViewController() const;

  // The bar is made with the controller's view.
  std::shared_ptr<UINavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);

  void loadView() override;
  // Asks the top screen.
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) override;
  std::vector<std::shared_ptr<UIViewController>> shownChildren() const override;

 private:
  void show(const std::shared_ptr<UIViewController>& leaving,
            const std::shared_ptr<UIViewController>& arriving, bool animated);
  void placeTop();
  void updateBar();

  std::vector<std::shared_ptr<UIViewController>> stack_;
  std::shared_ptr<UINavigationBar> bar_;
  bool barHidden_ = false;
};
