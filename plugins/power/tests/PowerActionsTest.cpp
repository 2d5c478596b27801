#include <gtest/gtest.h>

#include <vector>

#include "PowerActions.h"

using namespace kg::power;

namespace {

struct RecordingOperations : PowerOperations {
  std::vector<std::string> done;
  void lock() override { done.push_back("lock"); }
  void respring() override { done.push_back("respring"); }
  void enterSafeMode() override { done.push_back("safemode"); }
  void reboot() override { done.push_back("reboot"); }
  void powerDown() override { done.push_back("powerdown"); }
};

}  // namespace

TEST(PowerActions, EachTagAsksWithItsOwnSheetAndAnswerPerformsIt) {
  struct Expected {
    const char* title;
    const char* destructive;
    const char* action;
  };
  const Expected expected[] = {
      {"Lock", "Lock iPad", "lock"},
      {"Respring", "Restart SpringBoard", "respring"},
      {"Safe Mode", "Enter Safe Mode", "safemode"},
      {"Reboot", "Reboot iPad", "reboot"},
      {"Turn Off", "Turn Off iPad", "powerdown"},
  };
  for (int tag = 0; tag < 5; ++tag) {
    SCOPED_TRACE(tag);
    RecordingOperations ops;
    kg::plugin::PendingAction pending;
    auto sheet = pressPowerButton(tag, true, "iPad", pending, ops);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, expected[tag].title);
    EXPECT_EQ(sheet->destructiveButtonTitle, expected[tag].destructive);
    EXPECT_EQ(sheet->cancelButtonTitle, "Dismiss");
    EXPECT_EQ(pending.name(), expected[tag].action);
    EXPECT_TRUE(ops.done.empty());

    answerPowerSheet(kg::plugin::kDismissButtonIndex, pending, ops);
    EXPECT_TRUE(ops.done.empty());
    answerPowerSheet(kg::plugin::kDestructiveButtonIndex, pending, ops);
    EXPECT_EQ(ops.done, std::vector<std::string>{expected[tag].action});
  }
}

TEST(PowerActions, ConfirmationOffActsAtOnce) {
  RecordingOperations ops;
  kg::plugin::PendingAction pending;
  pending.set("lock");
  EXPECT_FALSE(pressPowerButton(4, false, "iPhone", pending, ops));
  EXPECT_EQ(ops.done, std::vector<std::string>{"powerdown"});
  EXPECT_EQ(pending.name(), "lock");  // the last pending action is kept
}

TEST(PowerActions, UnknownTagDoesNothing) {
  for (bool confirmation : {false, true}) {
    RecordingOperations ops;
    kg::plugin::PendingAction pending;
    for (int tag : {5, -1, 100})
      EXPECT_FALSE(pressPowerButton(tag, confirmation, "iPhone", pending, ops));
    EXPECT_TRUE(ops.done.empty());
    EXPECT_EQ(pending.name(), "");
  }
}

TEST(PowerActions, AnswerWithUnknownPendingActionDoesNothing) {
  RecordingOperations ops;
  for (const char* name : {"", "Lock", "opencamera", "wifi"}) {
    kg::plugin::PendingAction pending;
    pending.set(name);
    answerPowerSheet(kg::plugin::kDestructiveButtonIndex, pending, ops);
  }
  EXPECT_TRUE(ops.done.empty());
}

TEST(PowerActions, ButtonsTable) {
  const char* images[] = {"lock.png", "respring.png", "safemode.png", "reboot.png", "turnoff.png"};
  for (int tag = 0; tag < 5; ++tag) {
    ASSERT_NE(powerButtonForTag(tag), nullptr);
    EXPECT_STREQ(powerButtonForTag(tag)->image, images[tag]);
  }
}
