/*
 * Feeds touches to a window and checks what long-press and tap recognizers report, and what the
 * menu opened by a press does. Names is a two-row table whose cells each carry a press recognizer;
 * its handler fills the shared menu, and choosing an item comes back through performAction, which
 * writes the pasteboard. The press test runs on a virtual clock, so holding a finger down means
 * advancing the clock between touchesBegan and touchesEnded.
 */
#include <KGRuntime/Clock.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using Log = std::vector<std::string>;

// A list whose rows show a copy menu on a long press.
struct Names : UITableViewController {
  Names() { initWithStyle(UITableViewStylePlain); }
  int numberOfRowsInSection(TableRef, int) override { return 2; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                              UITableViewCellStyleDefault, std::string("Cell"));
    cell->textLabel()->setText(p.row() ? "Comm" : "Power");
    auto press = std::make_shared<UILongPressGestureRecognizer>();
    // shared_from_this needs an existing shared_ptr owner. There is one by the time the table asks
    // for cells, but not yet in the constructor.
    press->initWithTarget(std::static_pointer_cast<Names>(shared_from_this()), &Names::pressed);
    cell->addGestureRecognizer(press);
    return cell;
  }
  void didSelectRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    log.push_back("select " + std::to_string(p.row()));
  }
  void pressed(const id& sender) {
    auto press = std::static_pointer_cast<UIGestureRecognizer>(sender);
    log.push_back("press " + std::to_string(press->state()));
    // The handler runs again for the end of the press, state 3. Only the beginning, state 1, may
    // open the menu.
    if (press->state() != UIGestureRecognizerStateBegan) return;
    auto row = tableView()->indexPathForRowAtPoint(press->locationInView(tableView()));
    ASSERT_TRUE(row);
    // Kept for performAction, which is told the action but not the row.
    pressedRow = row->row();
    auto menu = UIMenuController::sharedMenuController();
    // The second action is one canPerformAction refuses, so its item must not appear in the menu.
    menu->setMenuItems({UIMenuItem::initWithTitle("Copy Name", "copyName:"),
                        UIMenuItem::initWithTitle("Nobody Does This", "noSuchAction:")});
    menu->setTargetRect(tableView()->rectForRowAtIndexPath(*row), tableView());
    menu->setMenuVisible(true, true);
  }
  bool canPerformAction(const std::string& action, const id&) const override {
    return action == "copyName:";
  }
  void performAction(const std::string& action, const id&) override {
    log.push_back(action);
    UIPasteboard::generalPasteboard()->setString(pressedRow ? "Comm" : "Power");
  }
  Log log;
  int pressedRow = -1;
};

TEST(LongPress, ARowShowsAMenuWhoseItemCopiesToTheDevicePasteboard) {
  kg::testing::TemporaryDevice device;
  kg::useVirtualClock();
  auto window = kg::test::makeWindow();
  auto names = std::make_shared<Names>();
  window->setRootViewController(names);
  // Layout makes the table ask for its cells; the next line needs row 1 to exist.
  window->layoutIfNeeded();
  auto comm = names->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  const CGPoint point = kg::test::centreInWindow(comm);

  // Shorter than the minimum: a tap, no menu.
  kg::ui::press(*window, point, 0.2);
  EXPECT_EQ(names->log, (Log{"select 1"}));
  EXPECT_FALSE(UIMenuController::sharedMenuController()->isMenuVisible());

  names->log.clear();
  window->touchesBegan(point);
  // The minimum lies between the 0.2 of the tap above and this 0.6. The press is reported while
  // the finger is still down.
  kg::advanceVirtualClock(0.6);
  EXPECT_EQ(names->log, (Log{"press 1"}));
  window->touchesEnded(point);
  // The row never saw the touch end as a tap.
  EXPECT_EQ(names->log, (Log{"press 1", "press 3"}));
  auto menu = UIMenuController::sharedMenuController();
  ASSERT_TRUE(menu->isMenuVisible());
  const std::string text = kg::ui::dumpText(*window);
  EXPECT_NE(text.find("menu \"Copy Name\""), std::string::npos) << text;
  EXPECT_EQ(text.find("Nobody Does This"), std::string::npos) << text;

  EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), std::nullopt);
  // A title the menu does not have is refused and leaves it open, as the next choice shows.
  EXPECT_FALSE(menu->chooseItemWithTitle("Paste"));
  EXPECT_TRUE(menu->chooseItemWithTitle("Copy Name"));
  EXPECT_FALSE(menu->isMenuVisible());
  EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "Comm");
  // Reads the host file behind the pasteboard, so the copy is known to have reached the device and
  // not just memory.
  std::ifstream file(device.host(UIPasteboard::kGeneralPasteboardPath));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "Comm");

  // Moving away before the time is up fails the press.
  names->log.clear();
  window->touchesBegan(point);
  // The log stays empty after this: a touch that moved 30 points is no press, and its lift does
  // not select the row either.
  window->touchesMoved({point.x, point.y + 30});
  kg::advanceVirtualClock(1);
  window->touchesEnded({point.x, point.y + 30});
  EXPECT_TRUE(names->log.empty());
}

TEST(TapGesture, RecognizedOnALiftNearItsStart) {
  auto window = kg::test::makeWindow();
  auto view = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 480));
  window->addSubview(view);
  struct Target {
    Log log;
    void tapped(const id& sender) {
      auto tap = std::static_pointer_cast<UIGestureRecognizer>(sender);
      // A null view asks for window coordinates.
      const CGPoint at = tap->locationInView(nullptr);
      log.push_back(std::to_string(tap->state()) + " at " + std::to_string(int(at.x)));
    }
  };
  auto target = std::make_shared<Target>();
  auto tap = std::make_shared<UITapGestureRecognizer>();
  tap->initWithTarget(target, &Target::tapped);
  view->addGestureRecognizer(tap);
  kg::ui::tap(*window, {100, 100});
  // Lifts 100 points from its start, so it adds nothing and the log keeps the one entry from the
  // tap, in state 3.
  kg::ui::drag(*window, {100, 100}, {200, 100}, 3);
  EXPECT_EQ(target->log, (Log{"3 at 100"}));
}

}  // namespace
