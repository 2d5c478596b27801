/*
 * Puts up a menu of titled actions over a target view, offering the items that some responder in
 * the chain accepts. Showing it filters the items, builds a new menu view from their titles and
 * adds that to the target's window. Choosing a title looks the responder up again, hides the menu
 * and then performs the action. setTargetRect has to come first, since without a live target view
 * in a window no menu appears.
 */
#include <UIKit/UIMenuController.h>
#include <UIKit/UIWindow.h>

#include "MenuView.h"

std::shared_ptr<UIMenuItem> UIMenuItem::initWithTitle(std::string title, std::string action) {
  auto item = std::make_shared<UIMenuItem>();
  item->title_ = std::move(title);
  item->action_ = std::move(action);
  return item;
}

std::shared_ptr<UIMenuController> UIMenuController::sharedMenuController() {
  static const auto shared = std::make_shared<UIMenuController>();
  return shared;
}

void UIMenuController::setTargetRect(const CGRect& rect, const std::shared_ptr<UIView>& inView) {
  targetRect_ = rect;
  targetView_ = inView;
}

bool UIMenuController::isMenuVisible() const {
  return menuView_ && menuView_->superview();
}

// The window's first responder gets the first say over actions; the target view is the fallback.
// Null once the target view is gone, which leaves shownItems empty.
std::shared_ptr<UIResponder> UIMenuController::chainStart() const {
  auto view = targetView_.lock();
  auto window = view ? view->window() : nullptr;
  if (window) {
    if (auto first = window->firstResponder()) return first;
  }
  return view;
}

std::vector<std::shared_ptr<UIMenuItem>> UIMenuController::shownItems() const {
  std::vector<std::shared_ptr<UIMenuItem>> shown;
  auto start = chainStart();
  if (!start) return shown;
  auto self = std::const_pointer_cast<NSObject>(shared_from_this());
  for (const auto& item : items_) {
    if (start->targetForAction(item->action(), self)) shown.push_back(item);
  }
  return shown;
}

// An earlier menu view is taken down even when showing, so update can call this to rebuild a
// visible menu without stacking a second one.
void UIMenuController::setMenuVisible(bool visible, bool /*animated*/) {
  if (menuView_) menuView_->removeFromSuperview();
  menuView_.reset();
  if (!visible) return;
  auto view = targetView_.lock();
  auto window = view ? view->window() : nullptr;
  const auto items = shownItems();
  if (!window || items.empty()) return;
  std::vector<std::string> titles;
  for (const auto& item : items) titles.push_back(item->title());
  menuView_ = UIMenuView::forTitles(
      std::move(titles), view->convertRectToView(targetRect_, nullptr), window->bounds());
  window->addSubview(menuView_);
}

void UIMenuController::update() {
  if (isMenuVisible()) setMenuVisible(true, false);
}

bool UIMenuController::chooseItemWithTitle(const std::string& title) {
  if (!isMenuVisible()) return false;
  auto self = shared_from_this();
  for (const auto& item : shownItems()) {
    if (item->title() != title) continue;
    auto target = chainStart()->targetForAction(item->action(), self);
    // The target is already in hand, so hiding first lets the action put up a menu of its own that
    // stays.
    setMenuVisible(false, false);
    if (target) target->performAction(item->action(), self);
    return true;
  }
  return false;
}
