#pragma once
// Controls send actions to targets for control events. Targets are not
// owned: an action whose target has gone away is skipped. A disabled control
// handles no touch (it passes touches on to its superview), so it fires
// nothing; a control is highlighted while a touch that began on it is inside
// it.
#include <UIKit/UIView.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

using UIControlEvents = unsigned int;
inline constexpr UIControlEvents UIControlEventTouchDown = 1u << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1u << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1u << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1u << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1u << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1u << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1u << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1u << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1u << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1u << 12;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1u << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1u << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1u << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1u << 19;
inline constexpr UIControlEvents UIControlEventAllTouchEvents = 0x00000FFFu;
inline constexpr UIControlEvents UIControlEventAllEditingEvents = 0x000F0000u;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFFu;

using UIControlState = unsigned int;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1u << 0;
inline constexpr UIControlState UIControlStateDisabled = 1u << 1;
inline constexpr UIControlState UIControlStateSelected = 1u << 2;

class UIControl : public UIView {
 public:
  const char* className() const override { return "UIControl"; }

  // addTarget:action:forControlEvents: with an action that takes the sender.
  template <class T, class C>
  void addTarget(const std::shared_ptr<T>& target, void (C::*action)(const id& sender),
                 UIControlEvents events) {
    static_assert(std::is_base_of_v<C, T>, "the action must be a method of the target");
    std::weak_ptr<T> weak = target;
    addAction(target, events, [weak, action](const id& sender) {
      if (auto strong = weak.lock()) ((*strong).*action)(sender);
    });
  }
  // addTarget:action:forControlEvents: with an action without arguments.
  template <class T, class C>
  void addTarget(const std::shared_ptr<T>& target, void (C::*action)(), UIControlEvents events) {
    static_assert(std::is_base_of_v<C, T>, "the action must be a method of the target");
    std::weak_ptr<T> weak = target;
    addAction(target, events, [weak, action](const id&) {
      if (auto strong = weak.lock()) ((*strong).*action)();
    });
  }
  // Takes `events` away from every action of `target` (of all targets when
  // it is nothing).
  void removeTarget(const std::shared_ptr<const void>& target, UIControlEvents events);
  // The union of the events that have actions.
  UIControlEvents allControlEvents() const;
  // Sends the actions for `events`, in the order they were added, with this
  // control as the sender.
  void sendActionsForControlEvents(UIControlEvents events);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected) { selected_ = selected; }
  // Highlighted, disabled and selected bits of the current state.
  UIControlState state() const;
  bool isTracking() const { return tracking_; }
  bool isTouchInside() const { return touchInside_; }

  // Tracking: touch down on press; drag inside/outside and enter/exit on
  // moves; touch up inside or outside on release; cancel when a scroll view
  // takes the touch.
  void touchesBegan(const UITouch& touch) override;
  void touchesMoved(const UITouch& touch) override;
  void touchesEnded(const UITouch& touch) override;
  void touchesCancelled(const UITouch& touch) override;

  void dumpFields(kg::ui::DumpFields& fields) const override;

 protected:
  // Hooks for subclasses that react to a finished tap (page control).
  virtual void touchEndedInside(const UITouch& /*touch*/) {}

 private:
  struct Action {
    std::weak_ptr<const void> target;
    UIControlEvents events;
    std::function<void(const id&)> invoke;
  };
  void addAction(std::weak_ptr<const void> target, UIControlEvents events,
                 std::function<void(const id&)> invoke);
  bool isInside(const UITouch& touch) const;

  std::vector<Action> actions_;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool selected_ = false;
  bool tracking_ = false;
  bool touchInside_ = false;
};
