#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "CommToggles.h"

using namespace kg::comm;

namespace {

// Radios that change at once when set.
struct FakeRadios : CommRadios {
  std::map<Toggle, bool> on;
  std::vector<std::pair<Toggle, bool>> sets;
  bool state(Toggle toggle) override { return on[toggle]; }
  void setState(Toggle toggle, bool value) override {
    sets.emplace_back(toggle, value);
    on[toggle] = value;
  }
};

struct RecordingScheduler : RedrawScheduler {
  std::vector<std::pair<int, double>> redraws;
  void redrawAfter(int tag, double delay) override { redraws.emplace_back(tag, delay); }
};

using Redraws = std::vector<std::pair<int, double>>;

}  // namespace

TEST(CommToggles, DirectPressFlipsAndSchedulesItsRedraws) {
  struct Case {
    int tag;
    Toggle toggle;
    Redraws redraws;
  };
  const Case cases[] = {
      {0, Toggle::Airplane, {{0, 1.0}, {1, 2.0}, {4, 3.0}}},
      {1, Toggle::Data, {{1, 2.0}}},
      {2, Toggle::Bluetooth, {{2, 3.0}}},
      {3, Toggle::Location, {{3, 1.0}}},
      {4, Toggle::WiFi, {{4, 2.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    for (bool before : {false, true}) {
      FakeRadios radios;
      radios.on[c.toggle] = before;
      RecordingScheduler scheduler;
      kg::plugin::PendingAction pending;
      EXPECT_FALSE(pressCommButton(c.tag, false, pending, radios, scheduler));
      EXPECT_EQ(radios.sets, (std::vector<std::pair<Toggle, bool>>{{c.toggle, !before}}));
      EXPECT_EQ(scheduler.redraws, c.redraws);
      EXPECT_EQ(pending.name(), "");
    }
  }
}

TEST(CommToggles, SheetAsksFromTheStateAndTheAnswerFlipsTheStateOfThen) {
  struct Case {
    int tag;
    Toggle toggle;
    const char* action;
    const char* title;
    Redraws afterPress, afterSheet;
  };
  const Case cases[] = {
      {0,
       Toggle::Airplane,
       "airplane",
       "Airplane Mode",
       {{0, 1.0}, {1, 2.0}, {4, 3.0}},
       {{0, 1.0}, {1, 2.0}, {4, 3.0}}},
      {1, Toggle::Data, "data", "Data", {{1, 2.0}}, {{1, 2.0}}},
      {2, Toggle::Bluetooth, "bluetooth", "Bluetooth", {{2, 3.0}}, {{2, 1.0}}},
      {3, Toggle::Location, "location", "Location Services", {{3, 1.0}}, {{3, 1.0}}},
      {4, Toggle::WiFi, "wifi", "WiFi", {{4, 2.0}}, {{4, 2.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    for (bool before : {false, true}) {
      FakeRadios radios;
      radios.on[c.toggle] = before;
      RecordingScheduler scheduler;
      kg::plugin::PendingAction pending;
      auto sheet = pressCommButton(c.tag, true, pending, radios, scheduler);
      ASSERT_TRUE(sheet);
      EXPECT_EQ(sheet->title, c.title);
      EXPECT_EQ(sheet->destructiveButtonTitle, before ? "Disable" : "Enable");
      EXPECT_EQ(sheet->cancelButtonTitle, "Dismiss");
      EXPECT_EQ(pending.name(), c.action);
      EXPECT_TRUE(radios.sets.empty());
      EXPECT_EQ(scheduler.redraws, c.afterPress);

      scheduler.redraws.clear();
      answerCommSheet(kg::plugin::kDismissButtonIndex, pending, radios, scheduler);
      EXPECT_TRUE(radios.sets.empty());
      EXPECT_TRUE(scheduler.redraws.empty());

      // Changed elsewhere while the sheet was up: the answer flips what is there now.
      radios.on[c.toggle] = !before;
      answerCommSheet(kg::plugin::kDestructiveButtonIndex, pending, radios, scheduler);
      EXPECT_EQ(radios.sets, (std::vector<std::pair<Toggle, bool>>{{c.toggle, before}}));
      EXPECT_EQ(scheduler.redraws, c.afterSheet);
    }
  }
}

TEST(CommToggles, PhoneButtonAndUnknownTagsDoNothing) {
  for (bool confirmation : {false, true}) {
    FakeRadios radios;
    RecordingScheduler scheduler;
    kg::plugin::PendingAction pending;
    for (int tag : {5, 6, -1})
      EXPECT_FALSE(pressCommButton(tag, confirmation, pending, radios, scheduler));
    EXPECT_TRUE(radios.sets.empty());
    EXPECT_TRUE(scheduler.redraws.empty());
    EXPECT_EQ(pending.name(), "");
  }
  FakeRadios radios;
  RecordingScheduler scheduler;
  for (const char* name : {"", "Wifi", "opencamera", "lock"}) {
    kg::plugin::PendingAction pending;
    pending.set(name);
    answerCommSheet(kg::plugin::kDestructiveButtonIndex, pending, radios, scheduler);
  }
  EXPECT_TRUE(radios.sets.empty());
}

TEST(CommToggles, PictureFollowsTheStateNow) {
  FakeRadios radios;
  const char* off[] = {"airplane_off.png", "data_off.png", "bluetooth_off.png", "location_off.png",
                       "wifi_off.png"};
  const char* on[] = {"airplane_on.png", "data_on.png", "bluetooth_on.png", "location_on.png",
                      "wifi_on.png"};
  for (int tag = 0; tag < 5; ++tag) EXPECT_STREQ(pictureForTag(tag, radios), off[tag]);
  for (auto toggle :
       {Toggle::Airplane, Toggle::Data, Toggle::Bluetooth, Toggle::Location, Toggle::WiFi})
    radios.on[toggle] = true;
  for (int tag = 0; tag < 5; ++tag) EXPECT_STREQ(pictureForTag(tag, radios), on[tag]);
  EXPECT_STREQ(pictureForTag(5, radios), "phone_on.png");
  EXPECT_EQ(pictureForTag(6, radios), nullptr);
  EXPECT_EQ(pictureForTag(-1, radios), nullptr);
}
