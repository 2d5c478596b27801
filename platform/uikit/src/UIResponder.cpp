/*
 * Passes events along the responder chain and manages which responder is first. The window holds
 * the first responder, so being first is a comparison with the window's pointer and not a flag
 * kept here. Touch and motion events that a class does not override go to the next responder, and
 * end quietly where the chain does.
 */
#include <UIKit/UIResponder.h>
#include <UIKit/UIWindow.h>

bool UIResponder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  auto self = std::dynamic_pointer_cast<UIResponder>(weak_from_this().lock());
  auto window = responderWindow();
  if (!self || !window || !canBecomeFirstResponder()) return false;
  // The current first responder has to give way before it is replaced. If it refuses, nothing
  // changes and this call fails.
  if (auto current = window->firstResponder(); current && !current->resignFirstResponder()) {
    return false;
  }
  window->setFirstResponder(self);
  return true;
}

// Succeeds for a responder that was not first, too; the window is cleared just when it was, so
// another's place is left alone.
bool UIResponder::resignFirstResponder() {
  if (!canResignFirstResponder()) return false;
  if (isFirstResponder()) responderWindow()->setFirstResponder(nullptr);
  return true;
}

bool UIResponder::isFirstResponder() const {
  auto window = responderWindow();
  return window && window->firstResponder().get() == this;
}

void UIResponder::touchesBegan(const UITouch& touch) {
  if (auto next = nextResponder()) next->touchesBegan(touch);
}
void UIResponder::touchesMoved(const UITouch& touch) {
  if (auto next = nextResponder()) next->touchesMoved(touch);
}
void UIResponder::touchesEnded(const UITouch& touch) {
  if (auto next = nextResponder()) next->touchesEnded(touch);
}
void UIResponder::touchesCancelled(const UITouch& touch) {
  if (auto next = nextResponder()) next->touchesCancelled(touch);
}

void UIResponder::motionBegan(UIEventSubtype motion, const UIEvent& withEvent) {
  if (auto next = nextResponder()) next->motionBegan(motion, withEvent);
}
void UIResponder::motionEnded(UIEventSubtype motion, const UIEvent& withEvent) {
  if (auto next = nextResponder()) next->motionEnded(motion, withEvent);
}
void UIResponder::motionCancelled(UIEventSubtype motion, const UIEvent& withEvent) {
  if (auto next = nextResponder()) next->motionCancelled(motion, withEvent);
}

// Walks from this responder upward and returns the first that accepts the action, or null when the
// chain runs out.
std::shared_ptr<UIResponder> UIResponder::targetForAction(const std::string& action,
                                                          const id& sender) const {
  auto responder = std::const_pointer_cast<UIResponder>(
      std::static_pointer_cast<const UIResponder>(shared_from_this()));
  for (; responder; responder = responder->nextResponder()) {
    if (responder->canPerformAction(action, sender)) return responder;
  }
  return nullptr;
}
