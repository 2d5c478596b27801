#include <PluginCommon/Confirmation.h>
#include <gtest/gtest.h>

#include <vector>

using namespace kg::plugin;

TEST(Confirmation, SheetDescription) {
  auto sheet = confirmationSheet("Lock", fillPlaceholder("Lock %@", "iPhone"));
  EXPECT_EQ(sheet.title, "Lock");
  EXPECT_EQ(sheet.destructiveButtonTitle, "Lock iPhone");
  EXPECT_EQ(sheet.cancelButtonTitle, "Dismiss");
  EXPECT_EQ(sheet.style, 2);
  EXPECT_EQ(sheet.tag, 0);
  EXPECT_EQ(kDestructiveButtonIndex, 0);
  EXPECT_EQ(kDismissButtonIndex, 1);
}

TEST(Confirmation, FillPlaceholder) {
  EXPECT_EQ(fillPlaceholder("Turn Off %@", "iPod touch"), "Turn Off iPod touch");
  EXPECT_EQ(fillPlaceholder("Restart SpringBoard", "iPhone"), "Restart SpringBoard");
  EXPECT_EQ(fillPlaceholder("Open %@", "100% %@ Cam"), "Open 100% %@ Cam");
}

TEST(Confirmation, PressActsAtOnceOrAsks) {
  std::string pending;
  int acted = 0;
  auto act = [&] { ++acted; };
  auto sheet = confirmationSheet("Reboot", "Reboot iPhone");

  EXPECT_EQ(pressActionButton(false, "reboot", sheet, pending, act), std::nullopt);
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(pending, "");

  EXPECT_EQ(pressActionButton(true, "reboot", sheet, pending, act), sheet);
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(pending, "reboot");
  EXPECT_EQ(choosePress(true), PressChoice::Ask);
  EXPECT_EQ(choosePress(false), PressChoice::ActNow);
}

TEST(Confirmation, AnswerDispatchesByPendingAction) {
  std::vector<std::string> done;
  const NamedAction actions[] = {
      {"lock", [&] { done.push_back("lock"); }},
      {"respring", [&] { done.push_back("respring"); }},
      {"lock", [&] { done.push_back("lock again"); }},
  };
  dispatchSheetAnswer(kDismissButtonIndex, "lock", actions);
  dispatchSheetAnswer(2, "lock", actions);
  dispatchSheetAnswer(-1, "lock", actions);
  EXPECT_TRUE(done.empty());

  dispatchSheetAnswer(kDestructiveButtonIndex, "Lock", actions);  // case-sensitive
  dispatchSheetAnswer(kDestructiveButtonIndex, "", actions);
  EXPECT_TRUE(done.empty());

  dispatchSheetAnswer(kDestructiveButtonIndex, "lock", actions);
  EXPECT_EQ(done, (std::vector<std::string>{"lock", "lock again"}));
}
