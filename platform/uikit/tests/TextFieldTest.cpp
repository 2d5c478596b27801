#include <KGUIKit/Keyboard.h>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using Log = std::vector<std::string>;

struct Watcher : NSObject, UITextFieldDelegate {
  bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) override {
    log.push_back("shouldBegin");
    return allowBegin;
  }
  void textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) override {
    log.push_back("didBegin");
  }
  void textFieldDidEndEditing(const std::shared_ptr<UITextField>&) override {
    log.push_back("didEnd");
  }
  bool textField(const std::shared_ptr<UITextField>&, const NSRange& range,
                 const std::string& replacement) override {
    log.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) +
                  " \"" + replacement + "\"");
    return replacement != "x";
  }
  bool textFieldShouldClear(const std::shared_ptr<UITextField>&) override {
    log.push_back("shouldClear");
    return allowClear;
  }
  bool textFieldShouldReturn(const std::shared_ptr<UITextField>& field) override {
    log.push_back("shouldReturn");
    if (next) next->becomeFirstResponder();
    (void)field;
    return true;
  }
  void changed() { log.push_back("editingChanged"); }
  void exited() { log.push_back("didEndOnExit"); }
  Log log;
  bool allowBegin = true;
  bool allowClear = true;
  std::shared_ptr<UITextField> next;
};

std::string in(const std::string& text) {
  return " in\n" + text;
}

bool hasKeyboard(const UIWindow& window) {
  return kg::ui::dumpText(window).find("keyboard") != std::string::npos;
}

TEST(TextField, TypingClearingReturnAndARefusingDelegate) {
  auto window = kg::test::makeWindow();
  auto field = kg::initWithFrame<UITextField>(CGRectMake(20, 100, 280, 31));
  field->setBorderStyle(UITextBorderStyleRoundedRect);
  field->setPlaceholder("App Name");
  field->setClearButtonMode(UITextFieldViewModeWhileEditing);
  window->addSubview(field);
  auto watcher = std::make_shared<Watcher>();
  field->setDelegate(watcher);
  field->addTarget(watcher, &Watcher::changed, UIControlEventEditingChanged);
  EXPECT_EQ(field->dumpText()->text, "text field placeholder \"App Name\"");

  watcher->allowBegin = false;
  kg::ui::tap(*window, kg::test::centreInWindow(field));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(hasKeyboard(*window));
  watcher->allowBegin = true;
  kg::ui::tap(*window, kg::test::centreInWindow(field));
  ASSERT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(hasKeyboard(*window));

  watcher->log.clear();
  field->insertText("héx!");
  EXPECT_EQ(field->text(), "hé!");
  EXPECT_EQ(watcher->log,
            (Log{"change 0,0 \"h\"", "editingChanged", "change 1,0 \"é\"", "editingChanged",
                 "change 3,0 \"x\"", "change 3,0 \"!\"", "editingChanged"}));
  watcher->log.clear();
  field->deleteBackward();
  field->deleteBackward();
  EXPECT_EQ(field->text(), "h");
  EXPECT_EQ(watcher->log[2], "change 1,2 \"\"");
  EXPECT_EQ(field->dumpText()->text, "text field \"h\" (editing)");

  const CGRect clear = field->clearButtonRect();
  ASSERT_GT(clear.size.width, 0);
  const CGPoint clearPoint = field->convertPointToView(
      {clear.origin.x + clear.size.width / 2, clear.origin.y + clear.size.height / 2}, nullptr);
  watcher->allowClear = false;
  watcher->log.clear();
  kg::ui::tap(*window, clearPoint);
  EXPECT_EQ(field->text(), "h");
  watcher->allowClear = true;
  kg::ui::tap(*window, clearPoint);
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(watcher->log, (Log{"shouldClear", "shouldClear", "editingChanged"}));

  // Return asks the delegate; with an action for the exit event the field
  // then gives up the keyboard.
  field->setText("Camera");
  watcher->log.clear();
  field->insertText("\n");
  EXPECT_EQ(watcher->log, (Log{"shouldReturn"}));
  EXPECT_TRUE(field->isFirstResponder());
  field->addTarget(watcher, &Watcher::exited, UIControlEventEditingDidEndOnExit);
  field->insertText("\n");
  EXPECT_EQ(watcher->log, (Log{"shouldReturn", "shouldReturn", "didEndOnExit", "didEnd"}));
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(hasKeyboard(*window));
}

TEST(TextField, LeavingTheWindowWhileEditingEndsEditingAndTakesTheKeyboard) {
  auto window = kg::test::makeWindow();
  auto screen = kg::initWithFrame<UIView>(CGRectMake(0, 20, 320, 460));
  auto field = kg::initWithFrame<UITextField>(CGRectMake(20, 100, 280, 31));
  screen->addSubview(field);
  window->addSubview(screen);
  auto watcher = std::make_shared<Watcher>();
  field->setDelegate(watcher);
  ASSERT_TRUE(field->becomeFirstResponder());
  ASSERT_TRUE(hasKeyboard(*window));

  watcher->log.clear();
  screen->removeFromSuperview();
  EXPECT_FALSE(hasKeyboard(*window));
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(watcher->log, (Log{"didEnd"}));
}

TEST(TextField, SecureEntryShowsDotsAndEmptyReturnIsIgnoredWhenAsked) {
  auto window = kg::test::makeWindow();
  auto field = kg::initWithFrame<UITextField>(CGRectMake(20, 100, 280, 31));
  window->addSubview(field);
  auto watcher = std::make_shared<Watcher>();
  field->setDelegate(watcher);
  field->setSecureTextEntry(true);
  field->setEnablesReturnKeyAutomatically(true);
  ASSERT_TRUE(field->becomeFirstResponder());
  field->insertText("\n");
  EXPECT_EQ(std::count(watcher->log.begin(), watcher->log.end(), "shouldReturn"), 0);
  field->insertText("ab");
  EXPECT_EQ(field->dumpText()->text, "text field \"\u2022\u2022\" (editing)");
  EXPECT_EQ(field->text(), "ab");
}

TEST(AlertWithFields, TwoFieldsTakeTextInTurn) {
  auto window = kg::test::makeWindow();
  auto alert = UIAlertView::initWithTitle("Add Camera Bundle", "\n\n\n", {}, "Cancel", {"OK"});
  auto name = kg::initWithFrame<UITextField>(CGRectMake(20, 52, 245, 22));
  auto bundle = kg::initWithFrame<UITextField>(CGRectMake(20, 87, 245, 22));
  name->setPlaceholder("App Name");
  bundle->setPlaceholder("Bundle ID");
  for (const auto& field : {name, bundle}) {
    field->setBorderStyle(UITextBorderStyleRoundedRect);
    alert->addSubview(field);
  }
  auto watcher = std::make_shared<Watcher>();
  watcher->next = bundle;
  name->setDelegate(watcher);
  alert->show();
  ASSERT_TRUE(name->becomeFirstResponder());
  // The alert moved up above the keyboard.
  EXPECT_LE(alert->frame().origin.y + alert->frame().size.height, 480 - 216);
  name->insertText("Camera");
  name->insertText("\n");
  ASSERT_TRUE(bundle->isFirstResponder());
  EXPECT_FALSE(name->isEditing());
  bundle->insertText("com.apple.camera");
  EXPECT_EQ(name->text(), "Camera");
  EXPECT_EQ(bundle->text(), "com.apple.camera");
  EXPECT_TRUE(hasKeyboard(*window));
  // Fields inside the shown alert take taps.
  kg::ui::tap(*window, kg::test::centreInWindow(name));
  EXPECT_TRUE(name->isFirstResponder());
}

TEST(TextField, ALongTextScrollsToTheCaretWhileEditedAndIsWholeOtherwise) {
  auto window = kg::test::makeWindow();
  auto field = kg::initWithFrame<UITextField>(CGRectMake(20, 100, 120, 31));
  field->setBorderStyle(UITextBorderStyleRoundedRect);
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789WXYZ";
  ASSERT_EQ(typed.size(), 40u);
  field->insertText(typed);
  const std::string visible = field->visibleText();
  ASSERT_FALSE(visible.empty());
  EXPECT_LT(visible.size(), typed.size());
  EXPECT_EQ(typed.substr(typed.size() - visible.size()), visible) << "ends at the caret";
  EXPECT_LE(kg::ui::estimatedTextWidth(visible, 17), field->textRect().size.width);
  EXPECT_NE(field->dumpText()->text.find("(editing) showing \"" + visible + "\""),
            std::string::npos)
      << field->dumpText()->text;
  field->resignFirstResponder();
  EXPECT_EQ(field->visibleText(), typed);
  EXPECT_EQ(field->dumpText()->text, "text field \"" + typed + "\"");
}

TEST(Keyboard, ShowsTheKeysAndReturnKeyOfTheFieldInUseAndTabMovesOn) {
  auto window = kg::test::makeWindow();
  auto email = kg::initWithFrame<UITextField>(CGRectMake(20, 60, 280, 31));
  email->setKeyboardType(UIKeyboardTypeEmailAddress);
  email->setReturnKeyType(UIReturnKeyNext);
  auto note = kg::initWithFrame<UITextField>(CGRectMake(20, 100, 280, 31));
  note->setReturnKeyType(UIReturnKeyDone);
  window->addSubview(email);
  window->addSubview(note);
  ASSERT_TRUE(email->becomeFirstResponder());
  std::string text = kg::ui::dumpText(*window);
  EXPECT_NE(text.find("keyboard (e-mail address) \".?123\" \"space\" \"@\" \".\" \"Next\""),
            std::string::npos)
      << text;
  email->insertText("\t");
  EXPECT_TRUE(note->isFirstResponder()) << "Tab goes to the next field";
  EXPECT_EQ(email->text(), "");
  text = kg::ui::dumpText(*window);
  EXPECT_NE(text.find("keyboard (default) \".?123\" \"space\" \"Done\""), std::string::npos)
      << text;
  note->insertText("\t");
  EXPECT_TRUE(email->isFirstResponder()) << "and from the last to the first";

  // Turned, the keyboard takes the new bottom edge at the landscape height.
  window->setFrame(CGRectMake(0, 0, 480, 320));
  const CGRect keyboard = kg::ui::shownKeyboardFrame(*window);
  EXPECT_EQ(keyboard, CGRectMake(0, 320 - 162, 480, 162));
}

TEST(Keyboard, EachTypeHasItsKeysAndEachReturnKeyItsWord) {
  auto titles = [](UIKeyboardType type, UIReturnKeyType returnKey) {
    std::string all;
    for (const auto& row : kg::ui::keyboardRows(type, returnKey)) {
      for (const auto& key : row) all += "[" + key.title + "]";
      all += "\n";
    }
    return all;
  };
  struct Case {
    UIKeyboardType type;
    std::vector<std::string> has, lacks;
  };
  for (const Case& c : std::vector<Case>{
           {UIKeyboardTypeDefault, {"[Q]", "[space]", "[return]"}, {"[@]", "[/]"}},
           {UIKeyboardTypeURL, {"[/]", "[.com]", "[.]", "[return]"}, {"[space]"}},
           {UIKeyboardTypeEmailAddress, {"[@]", "[.]", "[space]"}, {"[/]"}},
           {UIKeyboardTypeNumberPad, {"[1]", "[0]", "[del]"}, {"[Q]", "[return]", "[+*#]"}},
           {UIKeyboardTypePhonePad, {"[+*#]", "[9]"}, {"[Q]", "[return]"}},
           {UIKeyboardTypeNumbersAndPunctuation, {"[1]", "[$]", "[ABC]"}, {"[Q]"}},
       }) {
    const std::string all = titles(c.type, UIReturnKeyDefault);
    for (const auto& key : c.has) EXPECT_NE(all.find(key), std::string::npos) << key << in(all);
    for (const auto& key : c.lacks) EXPECT_EQ(all.find(key), std::string::npos) << key << in(all);
  }
  const std::vector<std::pair<UIReturnKeyType, std::string>> words = {
      {UIReturnKeyDefault, "return"},
      {UIReturnKeyGo, "Go"},
      {UIReturnKeyGoogle, "Search"},
      {UIReturnKeyJoin, "Join"},
      {UIReturnKeyNext, "Next"},
      {UIReturnKeyRoute, "Route"},
      {UIReturnKeySearch, "Search"},
      {UIReturnKeySend, "Send"},
      {UIReturnKeyYahoo, "Search"},
      {UIReturnKeyDone, "Done"},
      {UIReturnKeyEmergencyCall, "Emergency Call"}};
  for (const auto& [type, word] : words) EXPECT_EQ(kg::ui::returnKeyTitle(type), word);
}

}  // namespace
