// The camera screens' and the entry panel's rules, called directly.
#include <Shared/Keys.h>
#include <gtest/gtest.h>

#include "logic/AppBundleAnswer.h"
#include "logic/CameraBundleTable.h"
#include "logic/CameraModeTable.h"

namespace {

using namespace kg::prefs;
using Style = CameraBundleEditingStyle;

// Checks the camera tables' and the entry panel's rules as plain functions on values, without a
// window or a stored file. The bundle table's functions take the entry count or the list, the
// editing flag and a row, and the tests follow one list through display, editing style, moves,
// commits and choice. Much of it turns on the row just past the last entry, which exists while
// editing and stands for adding a new one. The last two tests cover the panel's answer and the two
// camera modes.
const plist::Value kCamera = cameraBundleEntry("Camera+", "com.tap.cameraplus");
const plist::Value kDefault = defaultCameraBundleEntry();

// The three situations are an empty list, a list being shown and a list being edited. An empty
// list still has one row, which carries a hint and is not an entry, so a chosen bundle puts no
// checkmark on it.
TEST(CameraBundleTable, RowsInTheThreeSituations) {
  const plist::Array none;
  const plist::Array two{kDefault, kCamera};
  const std::optional<std::string> chosen = "com.tap.cameraplus";

  EXPECT_EQ(cameraBundleRowCount(none, false), 1);
  EXPECT_EQ(cameraBundleRowCount(none, true), 1);
  auto empty = cameraBundleRow(none, 0, chosen);
  EXPECT_EQ(empty.text, "No Camera Bundles");
  EXPECT_EQ(empty.detail, "You need at least 1 Camera Bundle for Lumisnap.");
  EXPECT_FALSE(empty.isEntry);
  EXPECT_FALSE(empty.checkmark);

  EXPECT_EQ(cameraBundleRowCount(two, false), 2);
  // While editing there is one row more than entries: two entries give rows 0 and 1, and row 2 is
  // the insert row.
  EXPECT_EQ(cameraBundleRowCount(two, true), 3);
  auto first = cameraBundleRow(two, 0, chosen);
  auto second = cameraBundleRow(two, 1, chosen);
  EXPECT_EQ(first.text, "Camera (Default)");
  EXPECT_EQ(first.detail, "com.apple.camera");
  EXPECT_FALSE(first.checkmark);
  EXPECT_EQ(second.text, "Camera+");
  EXPECT_TRUE(second.checkmark);
  EXPECT_TRUE(second.isEntry);
  // Row n, shown only while editing.
  auto last = cameraBundleRow(two, 2, chosen);
  EXPECT_EQ(last.text, "New Camera Bundle");
  EXPECT_EQ(last.detail, "");
  EXPECT_TRUE(last.localized);
  EXPECT_FALSE(last.isEntry);
}

TEST(CameraBundleTable, CheckmarkNeedsAStoredBundleEqualToTheEntrys) {
  // One whole entry, one without a bundle and one that is not even a dictionary. The table must
  // give a row for the damaged ones too, since a row number is also an index into the list.
  const plist::Array entries{kDefault, plist::Dictionary{{"App", "No bundle"}}, "not an entry"};
  EXPECT_FALSE(cameraBundleRow(entries, 0, std::nullopt).checkmark);
  EXPECT_TRUE(cameraBundleRow(entries, 0, "com.apple.camera").checkmark);
  // The comparison is exact, so a difference in case alone is enough to miss.
  EXPECT_FALSE(cameraBundleRow(entries, 0, "com.apple.Camera").checkmark);
  // An entry without "Bundle" is never the chosen one, nor is a damaged one.
  EXPECT_FALSE(cameraBundleRow(entries, 1, std::nullopt).checkmark);
  // A missing bundle is not treated as empty text; otherwise an empty stored choice would check
  // this row.
  EXPECT_FALSE(cameraBundleRow(entries, 1, "").checkmark);
  auto damaged = cameraBundleRow(entries, 2, "");
  EXPECT_EQ(damaged.text, "");
  EXPECT_FALSE(damaged.checkmark);
}

TEST(CameraBundleTable, EditingStylesAndMoves) {
  struct Case {
    std::size_t count;
    bool editing;
    int row;
    Style style;
    bool moves;
  };
  // While editing, rows below the count can be deleted and moved, and the row equal to the count
  // is for inserting and stays put. With no entries the hint in row 0 is that insert row, because
  // 0 equals the count. Outside editing the style is None and the row counts as movable, even for
  // an empty list.
  for (const Case& c : std::vector<Case>{
           {2, false, 0, Style::None, true},
           {2, false, 1, Style::None, true},
           {2, true, 0, Style::Delete, true},
           {2, true, 1, Style::Delete, true},
           {2, true, 2, Style::Insert, false},  // "New Camera Bundle"
           {0, true, 0, Style::Insert, false},  // "No Camera Bundles"
           {0, false, 0, Style::None, true},
       }) {
    SCOPED_TRACE(testing::Message()
                 << c.count << " entries, editing " << c.editing << ", row " << c.row);
    EXPECT_EQ(cameraBundleEditingStyle(c.count, c.editing, c.row), c.style);
    EXPECT_EQ(cameraBundleRowMoves(c.count, c.editing, c.row), c.moves);
  }
  // From row 0 to row 1 is a move among the entries and goes through. Row 2 is the insert row
  // while editing, so its move towards 0 is sent back to 2. Outside editing row 2 has no such role
  // and the proposed 0 stands.
  EXPECT_EQ(cameraBundleMoveTarget(2, true, 0, 1), 1);
  EXPECT_EQ(cameraBundleMoveTarget(2, true, 2, 0), 2);
  EXPECT_EQ(cameraBundleMoveTarget(2, false, 2, 0), 0);
}

TEST(CameraBundleTable, WhatACommitAsksFor) {
  using Commit = CameraBundleCommit;
  struct Case {
    std::size_t count;
    bool editing;
    Style style;
    int row;
    Commit commit;
  };
  // An empty list is looked at first: row 0 restores the default for an insert and for a delete
  // alike, and row 1 does nothing. With two entries, an insert at row 2 adds. A delete needs a row
  // below 2, and the editing flag then decides between the stored and the local list. A delete at
  // row 2 or 3 asks for nothing.
  for (const Case& c : std::vector<Case>{
           {0, true, Style::Insert, 0, Commit::RestoreDefault},
           {0, false, Style::Delete, 0, Commit::RestoreDefault},
           {0, true, Style::Insert, 1, Commit::Nothing},
           {2, true, Style::Insert, 2, Commit::Add},
           {2, true, Style::Delete, 1, Commit::DeleteStored},
           {2, false, Style::Delete, 0, Commit::DeleteLocal},
           {2, true, Style::Delete, 3, Commit::Nothing},
           {2, true, Style::Delete, 2, Commit::Nothing},
           {2, true, Style::None, 0, Commit::Nothing},
       }) {
    SCOPED_TRACE(testing::Message() << c.count << " entries, row " << c.row);
    EXPECT_EQ(cameraBundleCommit(c.count, c.editing, c.style, c.row), c.commit);
  }
}

TEST(CameraBundleTable, DeleteTakesEveryEqualEntry) {
  // Shares the name but not the bundle, to show that whole entries are compared.
  const plist::Value sameName = cameraBundleEntry("Camera+", "com.other");
  plist::Array entries{kCamera, kDefault, kCamera, sameName};
  // The index picks the value to remove, not just the position. Index 2 holds Camera+, so
  // positions 0 and 2 both go and two entries are left.
  ASSERT_TRUE(removeCameraBundlesEqualTo(entries, 2));
  EXPECT_EQ(entries, (plist::Array{kDefault, sameName}));
  // Two entries are left, so index 2 is now past the end. A refused index reports false and leaves
  // the list alone.
  EXPECT_FALSE(removeCameraBundlesEqualTo(entries, 2));
  EXPECT_FALSE(removeCameraBundlesEqualTo(entries, -1));
  EXPECT_EQ(entries.size(), 2u);
}

TEST(CameraBundleTable, MovesKeepTheInsertRowLast) {
  const plist::Value third = cameraBundleEntry("Third", "com.third");
  plist::Array entries{kDefault, kCamera, third};
  // The target is the entry's position in the finished list: the default leaves 0, the others move
  // up, and it lands at 2, the last place.
  ASSERT_TRUE(moveCameraBundle(entries, true, 0, 2));
  EXPECT_EQ(entries, (plist::Array{kCamera, third, kDefault}));
  ASSERT_TRUE(moveCameraBundle(entries, false, 2, 0));
  EXPECT_EQ(entries, (plist::Array{kDefault, kCamera, third}));
  // Below "New Camera Bundle", or from rows that are not there: no change.
  EXPECT_FALSE(moveCameraBundle(entries, true, 0, 3));
  EXPECT_FALSE(moveCameraBundle(entries, false, 3, 0));
  EXPECT_FALSE(moveCameraBundle(entries, false, 0, -1));
  EXPECT_EQ(entries, (plist::Array{kDefault, kCamera, third}));
}

TEST(CameraBundleTable, ChoosingWritesBothKeysAndKeepsTheRest) {
  plist::Dictionary settings{{kg::shared::kKestrelgateCameraMode, 1},
                             {kg::shared::kKestrelgateCameraApp, "Camera (Default)"},
                             {kg::shared::kKestrelgateCameraBundle, "com.apple.camera"}};
  // Name and bundle are replaced together, while the mode, which belongs to another screen, stays
  // at 1.
  chooseCameraBundle(settings, kCamera);
  EXPECT_EQ(settings,
            (plist::Dictionary{{kg::shared::kKestrelgateCameraMode, 1},
                               {kg::shared::kKestrelgateCameraApp, "Camera+"},
                               {kg::shared::kKestrelgateCameraBundle, "com.tap.cameraplus"}}));
  // A damaged entry leaves neither of its keys behind from the last choice.
  chooseCameraBundle(settings, plist::Dictionary{{"App", "Only a name"}});
  EXPECT_EQ(plist::stringForKey(settings, kg::shared::kKestrelgateCameraApp), "Only a name");
  // The old bundle has to be erased, not skipped, or the new name would stand beside the bundle of
  // the camera chosen before.
  EXPECT_EQ(plist::valueForKey(settings, kg::shared::kKestrelgateCameraBundle), nullptr);
}

TEST(AppBundlePanelRules, OkNeedsBothTextsAndAnswersKeepOnlyGivenTexts) {
  EXPECT_TRUE(appBundleOkEnabled("Camera+", "com.tap"));
  EXPECT_FALSE(appBundleOkEnabled("Camera+", ""));
  EXPECT_FALSE(appBundleOkEnabled("", "com.tap"));

  struct Case {
    int index;
    std::string app, bundle;
    bool ok;
    std::optional<std::string> answerApp, answerBundle;
    bool adds;
  };
  // Index 1 is OK and 0 is Cancel. OK passes on the texts that are not empty and turns an empty
  // one into no value, so {"Camera+", ""} is still ok but lacks a bundle and adds no entry. Cancel
  // drops both texts even when both were filled in.
  for (const Case& c : std::vector<Case>{
           {1, "Camera+", "com.tap", true, "Camera+", "com.tap", true},
           {1, "Camera+", "", true, "Camera+", std::nullopt, false},
           {1, "", "", true, std::nullopt, std::nullopt, false},
           {0, "Camera+", "com.tap", false, std::nullopt, std::nullopt, false},
       }) {
    SCOPED_TRACE(testing::Message() << c.index << " \"" << c.app << "\" \"" << c.bundle << "\"");
    auto answer = appBundleAnswer(c.index, c.app, c.bundle);
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(answer.app, c.answerApp);
    EXPECT_EQ(answer.bundle, c.answerBundle);
    EXPECT_EQ(cameraBundleFromAnswer(answer.ok, answer.app, answer.bundle).has_value(), c.adds);
  }
}

TEST(CameraModeTable, StoredModeIsCheckedAndAbsentMeansPhoto) {
  EXPECT_EQ(cameraModeTitle(0), "Photo");
  EXPECT_EQ(cameraModeTitle(1), "Video");
  const plist::Dictionary none;
  // An absent mode is shown as Photo and also reported as needing a default, which lets a screen
  // write the 0 it already shows.
  EXPECT_TRUE(cameraModeNeedsDefault(none));
  EXPECT_TRUE(cameraModeChecked(none, 0));
  const plist::Dictionary video{{kg::shared::kKestrelgateCameraMode, 1}};
  EXPECT_FALSE(cameraModeNeedsDefault(video));
  EXPECT_FALSE(cameraModeChecked(video, 0));
  EXPECT_TRUE(cameraModeChecked(video, 1));
  // A mode neither row stands for checks neither.
  const plist::Dictionary other{{kg::shared::kKestrelgateCameraMode, 2}};
  EXPECT_FALSE(cameraModeChecked(other, 0));
  EXPECT_FALSE(cameraModeChecked(other, 1));
}

}  // namespace
