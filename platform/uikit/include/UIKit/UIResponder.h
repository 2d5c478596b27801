#pragma once
// Responders: views, view controllers, windows and the application, linked
// by nextResponder into a chain that ends at the application. An event a
// responder does not handle goes to its next responder, which the default
// implementations here do.
//
// Each window has at most one first responder. Motion events go to the key
// window's first responder (to the window itself when it has none) and up
// the chain from there.
#include <Foundation/NSObject.h>
#include <UIKit/UIEvent.h>

#include <memory>
#include <string>

class UITouch;
class UIWindow;

class UIResponder : public NSObject {
 public:
  // View: its view controller when one owns it, else its superview. View
  // controller: its view's superview. Window: the application. Application:
  // nothing.
  virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

  // False unless a subclass says otherwise.
  virtual bool canBecomeFirstResponder() const { return false; }
  // True when this responder is (or already was) its window's first
  // responder. Refused when it cannot become one, is in no window, or the
  // present first responder will not resign.
  virtual bool becomeFirstResponder();
  virtual bool canResignFirstResponder() const { return true; }
  // True when this responder is no longer first responder (or never was);
  // false when it cannot resign.
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;

  virtual void touchesBegan(const UITouch& touch);
  virtual void touchesMoved(const UITouch& touch);
  virtual void touchesEnded(const UITouch& touch);
  virtual void touchesCancelled(const UITouch& touch);

  // canPerformAction:withSender: and the action itself, by the selector's
  // name: what menu items send up the responder chain. Nothing by default.
  virtual bool canPerformAction(const std::string& /*action*/, const id& /*withSender*/) const {
    return false;
  }
  virtual void performAction(const std::string& /*action*/, const id& /*sender*/) {}
  // The first responder on the chain from this one that can perform the
  // action; nothing when none can.
  std::shared_ptr<UIResponder> targetForAction(const std::string& action, const id& sender) const;

  virtual void motionBegan(UIEventSubtype motion, const UIEvent& withEvent);
  virtual void motionEnded(UIEventSubtype motion, const UIEvent& withEvent);
  virtual void motionCancelled(UIEventSubtype motion, const UIEvent& withEvent);

 protected:
  // The window whose first responder this responder would be.
  virtual std::shared_ptr<UIWindow> responderWindow() const { return nullptr; }

 private:
  friend class UIWindow;
};
