#include <KGUIKit/ScreenVerbs.h>
#include <KGUIKit/Testing.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIMenuController.h>
#include <UIKit/UISwitch.h>
#include <UIKit/UITableView.h>
#include <UIKit/UIWindow.h>

#include <functional>
#include <memory>
#include <vector>

#include "MenuView.h"
#include "NavigationButton.h"

namespace kg::ui {
namespace {

// Every shown view, in drawing order (the last is on top).
void collect(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<UIView>>& out) {
  if (view->isHidden() || view->alpha() < 0.01) return;
  out.push_back(view);
  for (const auto& subview : view->subviews()) collect(subview, out);
}

template <class T>
std::shared_ptr<T> topmost(UIWindow& window, const std::function<bool(const T&)>& matches) {
  std::vector<std::shared_ptr<UIView>> views;
  collect(std::static_pointer_cast<UIView>(window.shared_from_this()), views);
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (auto typed = std::dynamic_pointer_cast<T>(*it); typed && matches(*typed)) return typed;
  }
  return nullptr;
}

CGPoint centre(const UIView& view, const CGRect& rect) {
  return view.convertPointToView(
      {rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2}, nullptr);
}

std::string rowName(int section, int row) {
  return "section " + std::to_string(section) + " row " + std::to_string(row);
}

std::shared_ptr<UITableView> topTable(UIWindow& window) {
  window.layoutIfNeeded();
  return topmost<UITableView>(window, [](const UITableView&) { return true; });
}

// The row's cell, scrolled into view; nothing with `why` set otherwise.
std::shared_ptr<UITableViewCell> shownCell(UIWindow& window, int section, int row,
                                           std::string& why) {
  auto table = topTable(window);
  if (!table) {
    why = "There is no table on screen.";
    return nullptr;
  }
  const auto path = NSIndexPath::indexPathForRow(row, section);
  if (section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section)) {
    why = "The table has no " + rowName(section, row) + ".";
    return nullptr;
  }
  table->scrollToRowAtIndexPath(path, UITableViewScrollPositionNone, false);
  window.layoutIfNeeded();
  auto cell = table->cellForRowAtIndexPath(path);
  if (!cell) why = "The table shows no cell for " + rowName(section, row) + ".";
  return cell;
}

}  // namespace

std::string tapRow(UIWindow& window, int section, int row) {
  std::string why;
  auto cell = shownCell(window, section, row, why);
  if (!cell) return why;
  tap(window, centre(*cell, cell->bounds()));
  return "";
}

std::string tapText(UIWindow& window, const std::string& text) {
  window.layoutIfNeeded();
  auto view = topmost<UIView>(window, [&](const UIView& v) {
    if (auto b = dynamic_cast<const UINavigationButton*>(&v)) return b->title() == text;
    if (auto b = dynamic_cast<const UIButton*>(&v)) return b->currentTitle() == text;
    if (auto c = dynamic_cast<const UITableViewCell*>(&v)) return c->textLabel()->text() == text;
    if (auto l = dynamic_cast<const UILabel*>(&v)) return l->text() == text;
    return false;
  });
  if (!view) return "Nothing on screen shows \"" + text + "\".";
  tap(window, centre(*view, view->bounds()));
  return "";
}

std::string toggleRow(UIWindow& window, const std::string& text) {
  window.layoutIfNeeded();
  auto cell = topmost<UITableViewCell>(window, [&](const UITableViewCell& c) {
    return c.textLabel()->text() == text && std::dynamic_pointer_cast<UISwitch>(c.accessoryView());
  });
  if (!cell) return "No row on screen shows \"" + text + "\" with a switch.";
  auto toggle = cell->accessoryView();
  tap(window, centre(*toggle, toggle->bounds()));
  return "";
}

std::string moveRow(UIWindow& window, int section, int row, int toSection, int toRow) {
  std::string why;
  auto cell = shownCell(window, section, row, why);
  if (!cell) return why;
  const CGRect grip = cell->reorderControlRect();
  if (grip.size.width == 0) return "The " + rowName(section, row) + " has no reorder grip.";
  auto table = std::dynamic_pointer_cast<UITableView>(cell->superview());
  if (toSection >= table->numberOfSections() ||
      toRow > table->numberOfRowsInSection(toSection) - (toSection == section ? 1 : 0)) {
    return "The table has no place " + rowName(toSection, toRow) + " to move the row to.";
  }
  drag(window, centre(*cell, grip),
       table->reorderDropPoint(NSIndexPath::indexPathForRow(row, section),
                               NSIndexPath::indexPathForRow(toRow, toSection)),
       10);
  return "";
}

std::string swipeDelete(UIWindow& window, int section, int row) {
  std::string why;
  auto cell = shownCell(window, section, row, why);
  if (!cell) return why;
  const CGRect b = cell->bounds();
  drag(window, cell->convertPointToView({b.size.width * 0.2, b.size.height / 2}, nullptr),
       cell->convertPointToView({b.size.width * 0.8, b.size.height / 2}, nullptr), 6);
  window.layoutIfNeeded();
  if (!cell->showingDeleteConfirmation()) {
    return "The " + rowName(section, row) + " cannot be deleted by a swipe.";
  }
  tap(window, centre(*cell, cell->deleteButtonRect()));
  return "";
}

std::string pressBack(UIWindow& window) {
  window.layoutIfNeeded();
  auto back = topmost<UINavigationButton>(
      window, [](const UINavigationButton& b) { return b.isBackButton(); });
  if (!back) return "There is no back button on screen.";
  tap(window, centre(*back, back->bounds()));
  return "";
}

std::string chooseMenuItem(const std::string& title) {
  auto menu = UIMenuController::sharedMenuController();
  if (!menu->isMenuVisible()) return "No menu is shown.";
  if (menu->chooseItemWithTitle(title)) return "";
  std::string shown;
  for (const auto& item : menu->shownItems()) {
    shown += (shown.empty() ? "\"" : ", \"") + item->title() + "\"";
  }
  return "The menu has no item \"" + title + "\"; it shows " + shown + ".";
}

}  // namespace kg::ui
