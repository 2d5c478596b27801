#pragma once
// The root of a screen's view tree. Touches arrive at window points and go
// through hit testing to the touched view; a scroll view around it may hold
// the touch back from that view for a moment and takes the touch over once it
// becomes a drag (see UIScrollView.h). While a sheet or an alert is
// presented, only the topmost one can be touched.
#include <UIKit/UIView.h>

#include <memory>
#include <optional>
#include <vector>

class NSTimer;
class UIScrollView;
class UIViewController;
class UIGestureRecognizer;

class UIWindow : public UIView {
 public:
  const char* className() const override { return "UIWindow"; }

  // The key window receives alerts; a window becomes key when made so.
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  static std::shared_ptr<UIWindow> keyWindow();

  // The window holds its root screen; setting one puts its view in the
  // window in place of the old root's, with both screens' appearance calls.
  const std::shared_ptr<UIViewController>& rootViewController() const {
    return rootViewController_;
  }
  void setRootViewController(std::shared_ptr<UIViewController> controller);
  // Our own: gives the root screen's view the whole window below the status
  // bar, or all of it while the application hides the bar.
  void placeRootView();

  // One finger at a time; a touch that begins while another is down ends
  // the earlier one first.
  using UIView::touchesBegan;
  using UIView::touchesCancelled;
  using UIView::touchesEnded;
  using UIView::touchesMoved;
  void touchesBegan(const CGPoint& point);
  void touchesMoved(const CGPoint& point);
  void touchesEnded(const CGPoint& point);
  // Cancels the touch in progress, if any.
  void touchesCancelled();
  // Our own: a recognized gesture takes the touch from the touched view,
  // which hears touchesCancelled; the recognizers keep watching it.
  void cancelTouchInView();

  // Sheets and alerts: added on top of the window's subviews; the topmost
  // presented view takes every touch while presented.
  void presentModalView(const std::shared_ptr<UIView>& view);
  void dismissModalView(UIView& view);
  std::shared_ptr<UIView> topModalView() const;

  std::shared_ptr<UIView> hitTest(const CGPoint& point) override;

  // The application.
  std::shared_ptr<UIResponder> nextResponder() const override;
  // The responder that became first responder here and is still in this
  // window; nothing otherwise.
  std::shared_ptr<UIResponder> firstResponder() const;
  // A motion as the device reports it: to the first responder, or to the
  // window itself when there is none, and up the chain from there.
  void sendMotionBegan(UIEventSubtype motion);
  void sendMotionEnded(UIEventSubtype motion);
  void sendMotionCancelled(UIEventSubtype motion);

 protected:
  // The keyboard turns with the window.
  void sizeDidChange(const CGSize& oldSize) override;

 private:
  friend class UIResponder;
  bool isWindow() const override { return true; }
  void setFirstResponder(const std::shared_ptr<UIResponder>& responder) {
    firstResponder_ = responder;
  }
  std::shared_ptr<UIResponder> motionTarget();

  struct Touch {
    UITouch touch;
    std::shared_ptr<UIView> target;
    std::vector<std::weak_ptr<UIScrollView>> scrollViews;
    std::shared_ptr<UIScrollView> dragging;
    CGPoint start;
    // Set while the touched view's began is held back.
    std::shared_ptr<NSTimer> held;
    // Whether the touched view has the touch: it saw began and no cancel.
    bool delivered = false;
    // A gesture took it: the view hears no more of this touch.
    bool takenByGesture = false;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
  };
  void move(Touch& current, const CGPoint& point, UITouchPhase phase);
  static void stopHolding(Touch& current);
  static void deliverHeldBegan(Touch& current);
  std::shared_ptr<UIScrollView> scrollViewForDrag(const Touch& current,
                                                  const CGPoint& translation) const;

  std::optional<Touch> touch_;
  std::vector<std::weak_ptr<UIView>> modalViews_;
  std::weak_ptr<UIResponder> firstResponder_;
  std::shared_ptr<UIViewController> rootViewController_;
};
