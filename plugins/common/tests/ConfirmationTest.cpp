#include <PluginCommon/Confirmation.h>
#include <PluginCommon/PendingAction.h>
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
  PendingAction pending;
  int acted = 0;
  int sheetsMade = 0;
  auto act = [&] { ++acted; };
  auto sheet = confirmationSheet("Reboot", "Reboot iPhone");
  auto makeSheet = [&] {
    ++sheetsMade;
    return sheet;
  };

  EXPECT_EQ(pending.press(false, "reboot", makeSheet, act), std::nullopt);
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(sheetsMade, 0);
  EXPECT_EQ(pending.name(), "");

  EXPECT_EQ(pending.press(true, "reboot", makeSheet, act), sheet);
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(pending.name(), "reboot");
  // Acting at once leaves the last pending action as it was.
  pending.press(false, "lock", makeSheet, act);
  EXPECT_EQ(pending.name(), "reboot");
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
  PendingAction pending;
  pending.set("lock");
  pending.answer(kDismissButtonIndex, actions);
  pending.answer(2, actions);
  pending.answer(-1, actions);
  EXPECT_TRUE(done.empty());

  for (const char* name : {"Lock", ""}) {  // case-sensitive; nothing pending
    pending.set(name);
    pending.answer(kDestructiveButtonIndex, actions);
  }
  EXPECT_TRUE(done.empty());

  pending.set("lock");
  pending.answer(kDestructiveButtonIndex, actions);
  EXPECT_EQ(done, (std::vector<std::string>{"lock", "lock again"}));
}
