#pragma once
// A controller that owns one view, made when first asked for (loadView, then
// viewDidLoad). The view answers nextResponder with its controller, so the
// controller sees what the view does not handle before the view's superview
// does.
//
// Appearance: every transition (a window's root, a push, a pop, a modal
// present or dismiss) tells both screens in the phone's order: the leaving
// screen viewWillDisappear:, the arriving one viewWillAppear:, the leaving
// one viewDidDisappear:, the arriving one viewDidAppear:. Transitions are
// immediate; `animated` is passed on as given.
#include <UIKit/UIResponder.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UINavigationController;
class UINavigationItem;
class UIView;

using UIInterfaceOrientation = int;
inline constexpr UIInterfaceOrientation UIInterfaceOrientationPortrait = 1;
inline constexpr UIInterfaceOrientation UIInterfaceOrientationPortraitUpsideDown = 2;
inline constexpr UIInterfaceOrientation UIInterfaceOrientationLandscapeRight = 3;
inline constexpr UIInterfaceOrientation UIInterfaceOrientationLandscapeLeft = 4;
inline bool UIInterfaceOrientationIsLandscape(UIInterfaceOrientation orientation) {
  return orientation == UIInterfaceOrientationLandscapeLeft ||
         orientation == UIInterfaceOrientationLandscapeRight;
}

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

  virtual void viewWillAppear(bool /*animated*/) {}
  virtual void viewDidAppear(bool /*animated*/) {}
  virtual void viewWillDisappear(bool /*animated*/) {}
  virtual void viewDidDisappear(bool /*animated*/) {}
  // Between viewWillAppear: and viewWillDisappear:.
  bool isAppearing() const { return appearing_; }

  // Setting the title also titles the navigation item.
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  // Made on first access, titled with the controller's title.
  std::shared_ptr<UINavigationItem> navigationItem();
  // The nearest navigation controller among this controller and its parents.
  std::shared_ptr<UINavigationController> navigationController() const;
  // The container or presenter; nothing for a window's root.
  std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }

  // Rotation: the window asks its root, which answers for the screens it
  // shows (the top of a navigation stack, a modal screen).
  UIInterfaceOrientation interfaceOrientation() const { return orientation_; }
  // Portrait only, unless a subclass says otherwise.
  virtual bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientationPortrait;
  }
  virtual void willRotateToInterfaceOrientation(UIInterfaceOrientation /*orientation*/,
                                                double /*duration*/) {}
  virtual void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation /*orientation*/,
                                                         double /*duration*/) {}
  virtual void didRotateFromInterfaceOrientation(UIInterfaceOrientation /*from*/) {}

  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);

  // Covers the presenter's window with the screen; one at a time.
  void presentModalViewController(const std::shared_ptr<UIViewController>& controller,
                                  bool animated);
  // Sent to the presenter or to the presented screen itself.
  void dismissModalViewControllerAnimated(bool animated);
  std::shared_ptr<UIViewController> modalViewController() const { return modal_; }

  // The view's superview.
  std::shared_ptr<UIResponder> nextResponder() const override;

  // Our own: the screens inside this one that take part in its appearance
  // and rotation (a navigation controller's top screen).
  virtual std::vector<std::shared_ptr<UIViewController>> shownChildren() const { return {}; }

  // Our own: runs the appearance calls of one transition around `swap`,
  // which moves the views. Either side may be nothing.
  static void transition(const std::shared_ptr<UIViewController>& leaving,
                         const std::shared_ptr<UIViewController>& arriving, bool animated,
                         const std::function<void()>& swap);
  // Our own: the rotation calls of this screen and the ones it shows; false,
  // and nothing called, when the screen refuses the orientation.
  bool rotateToInterfaceOrientation(UIInterfaceOrientation orientation, double duration);
  // Our own: set by the container or presenter.
  void setParentViewController(const std::shared_ptr<UIViewController>& parent) {
    parent_ = parent;
  }

 protected:
  std::shared_ptr<UIWindow> responderWindow() const override;

 private:
  void appear(bool will, bool animated);
  void disappear(bool will, bool animated);
  void applyOrientation(UIInterfaceOrientation orientation, int step, double duration,
                        UIInterfaceOrientation from);

  std::shared_ptr<UIView> view_;
  std::string title_;
  std::shared_ptr<UINavigationItem> navigationItem_;
  std::weak_ptr<UIViewController> parent_;
  std::shared_ptr<UIViewController> modal_;
  std::shared_ptr<UIView> modalCoveredView_;
  UIInterfaceOrientation orientation_ = UIInterfaceOrientationPortrait;
  bool editing_ = false;
  bool appearing_ = false;
};
