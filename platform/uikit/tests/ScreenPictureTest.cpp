// Pictures of whole screens, written beside the build for a person to look
// at.
#include <KGRender/Renderer.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace {

// The folder is made on demand. One that already exists is fine, and one that cannot be made
// throws and so fails the test.
std::string picturePath(const std::string& name) {
  std::filesystem::create_directories(KG_PICTURE_DIR);
  return std::string(KG_PICTURE_DIR) + "/" + name + ".png";
}

// Checks only that the picture could be written, not what it shows. Names have to differ between
// pictures, since the name alone decides the path.
void writePicture(const UIView& view, const std::string& name) {
  ASSERT_EQ(kg::render::writePNG(view, picturePath(name), 1), kg::Outcome::done());
}

// A screen with a title and nothing else, for pictures where only the bar or what lies over the
// screen matters.
struct Titled : UIViewController {
  explicit Titled(std::string title) { setTitle(std::move(title)); }
};

TEST(ScreenPicture, NavigationBarWithBackAndRightButtons) {
  auto window = kg::test::makeWindow();
  auto root = std::make_shared<Titled>("Kestrelgate Pro");
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, root);
  window->setRootViewController(navigation);
  // Set on the root, not on the screen being shown, because the bar takes its back button from the
  // screen below the top one.
  root->navigationItem()->setBackBarButtonItem(
      UIBarButtonItem::initWithTitle("Back", UIBarButtonItemStylePlain));
  auto manager = std::make_shared<Titled>("Plugin Manager");
  // No target is given: the button is only there to be drawn.
  manager->navigationItem()->setRightBarButtonItem(
      UIBarButtonItem::initWithTitle("Test", UIBarButtonItemStyleDone));
  navigation->pushViewController(manager, false);
  // Brings the layout up to date before the picture is taken.
  window->layoutIfNeeded();
  writePicture(*window, "navigation-bar");
}

// A settings screen: switch rows with footers, rows with detail texts and
// disclosure indicators, a header.
struct Settings : UITableViewController {
  Settings() { initWithStyle(UITableViewStyleGrouped); }
  int numberOfSectionsInTableView(TableRef) override { return 3; }
  // The counts 1, 3 and 1 must agree with the titles table in cellForRowAtIndexPath, which is
  // indexed without a check.
  int numberOfRowsInSection(TableRef, int s) override { return s == 1 ? 3 : 1; }
  // An empty string stands for no header; only the last section has one.
  std::string titleForHeaderInSection(TableRef, int s) override { return s == 2 ? "Lumisnap" : ""; }
  std::string titleForFooterInSection(TableRef, int s) override {
    return s == 0 ? "Override the Notification Center settings." : "";
  }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    // Makes a new cell on each call instead of reusing old ones, so nothing has to be reset from
    // an earlier row.
    auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                              UITableViewCellStyleValue1, std::string("Cell"));
    const std::vector<std::vector<std::string>> titles = {
        {"Notification Center"},
        {"Plugin Manager", "Current Plugin", "Remember Last Plugin"},
        {"Camera Mode"}};
    cell->textLabel()->setText(titles[p.section()][p.row()]);
    // Picks the first section's only row and the last row of the second. The first gets a switch
    // that is on with the alternate colours, the other one that is off with the usual colours, so
    // one picture shows both. These rows cannot be selected.
    if (p.section() == 0 || (p.section() == 1 && p.row() == 2)) {
      auto toggle = kg::initWithFrame<UISwitch>(CGRectZero);
      toggle->setOn(p.section() == 0);
      toggle->setAlternateColors(p.section() == 0);
      cell->setAccessoryView(toggle);
      cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    } else if (p.section() == 1 && p.row() == 1) {
      cell->detailTextLabel()->setText("Power");
    } else {
      // Left for the first row of the second section and the row of the third. Both lead on to
      // another screen, and only the latter also has a detail text.
      cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
      if (p.section() == 2) cell->detailTextLabel()->setText("Photo");
    }
    return cell;
  }
};

TEST(ScreenPicture, GroupedTableWithSwitchesDetailsHeaderAndFooter) {
  auto window = kg::test::makeWindow();
  auto settings = std::make_shared<Settings>();
  settings->setTitle("Kestrelgate Pro");
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, settings);
  window->setRootViewController(navigation);
  window->layoutIfNeeded();
  writePicture(*window, "grouped-table");
  const std::string text = kg::ui::dumpText(*window);
  // The text dump backs up the picture with something the test can check by itself: the switch
  // state and the detail text must have reached the laid-out cells.
  EXPECT_NE(text.find("cell \"Notification Center\" [switch on]"), std::string::npos) << text;
  EXPECT_NE(text.find("cell \"Current Plugin\" \"Power\""), std::string::npos) << text;
}

// Two lists being reordered, and a list with insert and delete controls.
struct Editing : UITableViewController {
  Editing() { initWithStyle(UITableViewStyleGrouped); }
  int numberOfSectionsInTableView(TableRef) override { return 3; }
  // The counts 3, 1 and 2 must agree with the titles table below, as that is indexed without a
  // check.
  int numberOfRowsInSection(TableRef, int s) override { return s == 0 ? 3 : s == 1 ? 1 : 2; }
  std::string titleForHeaderInSection(TableRef, int s) override {
    return s == 0 ? "Enable Plugins" : s == 1 ? "Disable Plugins" : "Camera Bundles";
  }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                              UITableViewCellStyleSubtitle, std::string("Cell"));
    const std::vector<std::vector<std::string>> titles = {
        {"Power", "Comm", "Lumisnap"}, {"Vitals"}, {"com.apple.camera", "New Camera Bundle"}};
    cell->textLabel()->setText(titles[p.section()][p.row()]);
    return cell;
  }
  // The first two sections are the lists that can be reordered; their rows get a grip and, by the
  // next method, no insert or delete control.
  bool canMoveRowAtIndexPath(TableRef, const NSIndexPath& p) override { return p.section() < 2; }
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef,
                                                            const NSIndexPath& p) override {
    if (p.section() < 2) return UITableViewCellEditingStyleNone;
    // In the last section row 0 can be deleted and row 1, the one for a new entry, inserts.
    return p.row() == 1 ? UITableViewCellEditingStyleInsert : UITableViewCellEditingStyleDelete;
  }
  // Only rows with a control at their left edge make room for it; the others stay where they are.
  bool shouldIndentWhileEditingRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    return p.section() == 2;
  }
};

TEST(ScreenPicture, TableEditingWithGripsAndControls) {
  auto window = kg::test::makeWindow();
  auto editing = std::make_shared<Editing>();
  editing->setTitle("Plugin Order");
  editing->navigationItem()->setRightBarButtonItem(
      UIBarButtonItem::initWithTitle("Reset", UIBarButtonItemStyleDone));
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, editing);
  window->setRootViewController(navigation);
  // Not animated, so the picture shows the finished editing state and not a step on the way to it.
  editing->setEditing(true, false);
  window->layoutIfNeeded();
  writePicture(*window, "table-editing");
}

TEST(ScreenPicture, AlertWithTwoTextFieldsAndTheKeyboard) {
  auto window = kg::test::makeWindow();
  auto root = std::make_shared<Titled>("Camera App");
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, root);
  window->setRootViewController(navigation);
  // The message is nothing but line breaks, which hold open the space where the two fields are
  // placed by hand, from y 52 to 74 and from 87 to 109.
  auto alert = UIAlertView::initWithTitle("Add Camera Bundle", "\n\n\n", {}, "Cancel", {"OK"});
  auto name = kg::initWithFrame<UITextField>(CGRectMake(20, 52, 245, 22));
  auto bundle = kg::initWithFrame<UITextField>(CGRectMake(20, 87, 245, 22));
  name->setPlaceholder("App Name");
  bundle->setPlaceholder("Bundle ID");
  for (const auto& field : {name, bundle}) {
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    field->setClearButtonMode(UITextFieldViewModeAlways);
    field->setFont(UIFont::systemFontOfSize(15));
    alert->addSubview(field);
  }
  // The alert has to be shown first: a field in no window cannot become first responder, and
  // without one there is no keyboard in the picture.
  alert->show();
  name->becomeFirstResponder();
  // Only the first field gets text, so the picture shows one filled field and one with its
  // placeholder.
  name->insertText("Camera+");
  window->layoutIfNeeded();
  writePicture(*window, "alert-fields-keyboard");
}

// A row asking to confirm its delete, under a bar with a plain "Edit" button
// and a wide back button.
struct Themes : UITableViewController {
  Themes() { initWithStyle(UITableViewStyleGrouped); }
  int numberOfRowsInSection(TableRef, int) override { return 2; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef, const NSIndexPath& p) override {
    auto cell = kg::initWith<UITableViewCell>(&UITableViewCell::initWithStyle,
                                              UITableViewCellStyleSubtitle, std::string("Cell"));
    // Row 0 has a title too long for its line and row 1 a short one, so the picture shows both.
    cell->textLabel()->setText(p.row() == 0 ? "Frost with a long name that runs on" : "Default");
    cell->detailTextLabel()->setText("by Ilse Example of Frost Themes");
    return cell;
  }
  // A row has to allow deleting for the swipe to bring up its confirm button.
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef, const NSIndexPath&) override {
    return UITableViewCellEditingStyleDelete;
  }
};

TEST(ScreenPicture, SwipedRowUnderAPlainEditButton) {
  auto window = kg::test::makeWindow();
  // There is no back item here, so this long title is what makes the back button wide.
  auto root = std::make_shared<Titled>("Kestrelgate Pro Settings");
  auto navigation = kg::initWith<UINavigationController>(
      &UINavigationController::initWithRootViewController, root);
  window->setRootViewController(navigation);
  auto themes = std::make_shared<Themes>();
  themes->setTitle("Themes");
  themes->navigationItem()->setRightBarButtonItem(
      UIBarButtonItem::initWithTitle("Edit", UIBarButtonItemStylePlain));
  navigation->pushViewController(themes, false);
  window->layoutIfNeeded();
  // Finds a point in row 0, 60 from the table's left edge and half way down the row. Passing null
  // converts it to the window's coordinates, which the drag uses. The layout above has to be done
  // first, or the row may not be at its final place.
  const CGPoint row = themes->tableView()->convertPointToView(
      {60, CGRectGetMidY(
               themes->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)))},
      nullptr);
  // Swipes 200 points to the right at one height, from x 60 to 260 if the table starts at the
  // window's left edge.
  kg::ui::drag(*window, row, {row.x + 200, row.y}, 5);
  window->layoutIfNeeded();
  writePicture(*window, "swiped-row");
  // Turns the window on its side by hand: the new frame comes first, then the root view is fitted
  // to it, then the layout follows. There is no second swipe, so this picture shows how the open
  // confirmation copes with the wider window.
  window->setFrame(CGRectMake(0, 0, 480, 320));
  window->placeRootView();
  window->layoutIfNeeded();
  writePicture(*window, "swiped-row-landscape");
}

TEST(ScreenPicture, KeyboardsOfEachKind) {
  const std::vector<std::pair<UIKeyboardType, UIReturnKeyType>> kinds = {
      {UIKeyboardTypeURL, UIReturnKeyGo},
      {UIKeyboardTypeEmailAddress, UIReturnKeyNext},
      {UIKeyboardTypeNumberPad, UIReturnKeyDefault},
      {UIKeyboardTypeNumbersAndPunctuation, UIReturnKeyEmergencyCall}};
  for (const auto& [type, returnKey] : kinds) {
    // A new window for each kind, so no field or keyboard is carried over from the picture before.
    auto window = kg::test::makeWindow();
    auto field = kg::initWithFrame<UITextField>(CGRectMake(20, 60, 280, 31));
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    // Both kinds are set before the field becomes first responder, so the keyboard comes up with
    // them already in place.
    field->setKeyboardType(type);
    field->setReturnKeyType(returnKey);
    window->addSubview(field);
    field->becomeFirstResponder();
    window->layoutIfNeeded();
    // The file is named after the keyboard type's number alone, so two entries with the same type
    // would write to the same path even if their return keys differ.
    writePicture(*window, "keyboard-" + std::to_string(type));
  }
}

}  // namespace
