/*
 * Turns the touches a view receives into control events and runs the actions registered for them.
 * A touch that begins while the control is enabled starts tracking, and until it ends or is
 * cancelled each step updates the flags first and then sends its events. Touches that arrive
 * without tracking go on to UIView.
 */
#include <KGUIKit/Dump.h>
#include <UIKit/UIControl.h>

#include <algorithm>

void UIControl::addAction(std::weak_ptr<const void> target, UIControlEvents events,
                          std::function<void(const id&)> invoke) {
  // Entries are not merged, so a target added twice for one event is called twice. The target is
  // held weakly and may die while registered.
  actions_.push_back({std::move(target), events, std::move(invoke)});
}

void UIControl::removeTarget(const std::shared_ptr<const void>& target, UIControlEvents events) {
  for (auto& action : actions_) {
    // A null target matches every action. Neither pointer ordering before the other means they
    // share an owner, a test that also works once the target has expired.
    bool same =
        !target || (!action.target.owner_before(target) && !target.owner_before(action.target));
    // Only the given bits go: an action for events 5 keeps 4 when 1 is removed.
    if (same) action.events &= ~events;
  }
  actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                [](const Action& a) { return a.events == 0; }),
                 actions_.end());
}

UIControlEvents UIControl::allControlEvents() const {
  UIControlEvents all = 0;
  for (const auto& action : actions_) all |= action.events;
  return all;
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
  // Holds the control alive until the last action has run.
  auto self = weak_from_this().lock();
  // An action may change this control's actions (or drop the control).
  std::vector<Action> matching;
  for (const auto& action : actions_) {
    // An action registered for two of the events sent together is still called once.
    if (action.events & events) matching.push_back(action);
  }
  for (const auto& action : matching) {
    // Tested right before each call, since an earlier action may have released this target.
    if (!action.target.expired()) action.invoke(self);
  }
}

void UIControl::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    // Disabling during a touch ends tracking without sending an event.
    tracking_ = false;
    touchInside_ = false;
    highlighted_ = false;
  }
}

UIControlState UIControl::state() const {
  UIControlState s = UIControlStateNormal;
  if (highlighted_) s |= UIControlStateHighlighted;
  if (!enabled_) s |= UIControlStateDisabled;
  if (selected_) s |= UIControlStateSelected;
  return s;
}

bool UIControl::isInside(const UITouch& touch) const {
  return pointInside(convertPointFromView(touch.locationInView(nullptr), nullptr));
}

void UIControl::touchesBegan(const UITouch& touch) {
  if (!enabled_) return UIView::touchesBegan(touch);
  tracking_ = true;
  touchInside_ = true;
  highlighted_ = true;
  sendActionsForControlEvents(UIControlEventTouchDown);
}

void UIControl::touchesMoved(const UITouch& touch) {
  if (!tracking_) return UIView::touchesMoved(touch);
  bool inside = isInside(touch);
  UIControlEvents events = inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
  // Leaving the control sends DragOutside and DragExit together, in one call.
  if (inside != touchInside_)
    events |= inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
  touchInside_ = inside;
  highlighted_ = inside;
  sendActionsForControlEvents(events);
}

void UIControl::touchesEnded(const UITouch& touch) {
  if (!tracking_) return UIView::touchesEnded(touch);
  bool inside = isInside(touch);
  tracking_ = false;
  touchInside_ = false;
  highlighted_ = false;
  // Runs before the event is sent, so what it changes is in place when the actions run.
  if (inside) touchEndedInside(touch);
  sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled(const UITouch& touch) {
  if (!tracking_) return UIView::touchesCancelled(touch);
  tracking_ = false;
  touchInside_ = false;
  highlighted_ = false;
  sendActionsForControlEvents(UIControlEventTouchCancel);
}

void UIControl::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("enabled", enabled_);
  fields.add("highlighted", highlighted_);
  fields.add("selected", selected_);
}
