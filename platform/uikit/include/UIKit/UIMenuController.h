#pragma once
// The edit menu: a black bar of item titles above a target rectangle. A
// tapped item sends its action up the responder chain from the key window's
// first responder (from the view the menu points at when there is none) to
// the first responder that can perform it, and the menu goes away. Items
// that no responder on that chain can perform are not shown.
#include <Foundation/NSObject.h>
#include <UIKit/UIGeometry.h>

#include <memory>
#include <string>
#include <vector>

class UIResponder;
class UIView;

class UIMenuItem : public NSObject {
 public:
  // initWithTitle:action:, the action by its selector's name.
  static std::shared_ptr<UIMenuItem> initWithTitle(std::string title, std::string action);
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& action() const { return action_; }
  void setAction(std::string action) { action_ = std::move(action); }

 private:
  std::string title_;
  std::string action_;
};

class UIMenuController : public NSObject {
 public:
  static std::shared_ptr<UIMenuController> sharedMenuController();

  const std::vector<std::shared_ptr<UIMenuItem>>& menuItems() const { return items_; }
  void setMenuItems(std::vector<std::shared_ptr<UIMenuItem>> items) { items_ = std::move(items); }
  // In `view`'s coordinates; the view is not owned.
  void setTargetRect(const CGRect& rect, const std::shared_ptr<UIView>& inView);
  bool isMenuVisible() const;
  // Shows the menu in the target view's window (nothing happens without a
  // target view in a window, or with no item to show); hides it.
  void setMenuVisible(bool visible, bool animated);
  void update();

  // The items shown now, in order.
  std::vector<std::shared_ptr<UIMenuItem>> shownItems() const;
  // Our own, for taps and kgsim: chooses the shown item with that title.
  // False when no shown item has it.
  bool chooseItemWithTitle(const std::string& title);

 private:
  std::shared_ptr<UIResponder> chainStart() const;
  std::vector<std::shared_ptr<UIMenuItem>> items_;
  CGRect targetRect_;
  std::weak_ptr<UIView> targetView_;
  std::shared_ptr<UIView> menuView_;
};
