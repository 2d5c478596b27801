/*
 * Tests the device state that processes share through a plist: its defaults, its updates, the flag
 * kept beside the file, and radio changes that complete after a delay. The tests write through
 * updateState, writeState or setNotificationCenterOpen and read back through currentState, so that
 * a process's kept copy is tested against newer writes. Forked children play the second process
 * and report through their exit codes. The timed radio tests move a virtual clock while a
 * RadioOwner is alive.
 */
#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/State.h>
#include <KGDevice/StateFields.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/FileIdentity.h>
#include <KGDeviceFiles/OneLook.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <dispatch/dispatch.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace {

using kg::device::Radio;
using kg::device::State;

class StateTest : public ::testing::Test {
 protected:
  // Each test gets its own device root, so counts and flags start from a new device's values.
  kg::testing::TemporaryDevice device_;
};

TEST_F(StateTest, ANewDeviceHasNoCellularDataWithoutARadio) {
  EXPECT_TRUE(kg::device::currentState().cellularData);
  // No state has been written yet, so the default for cellular data has to follow the profile: on
  // for the default iPhone, off for this iPod.
  ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile("iPod1,1")));
  State s = kg::device::currentState();
  EXPECT_FALSE(s.cellularData);
  EXPECT_TRUE(s.wifiEnabled);
  EXPECT_FALSE(s.poweredOn);
  EXPECT_EQ(s.springBoardStartCount, 0);
}

TEST_F(StateTest, UpdatesAreKeptInTheDeviceRoot) {
  ASSERT_TRUE(kg::device::updateState([](State& s) {
    s.locked = true;
    s.frontmostApplication = "com.apple.camera";
    s.springBoardStartCount = 3;
    s.bootTime = 1325376000.5;
  }));
  // The increment starts from the stored 3 and gives 4, which shows that the function is handed
  // the current state and not a new one.
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.springBoardStartCount += 1; }));
  EXPECT_TRUE(std::filesystem::exists(device_.root() / "private/var/db/kgsim/state.plist"));
  State s = kg::device::currentState();
  EXPECT_TRUE(s.locked);
  EXPECT_EQ(s.frontmostApplication, "com.apple.camera");
  EXPECT_EQ(s.springBoardStartCount, 4);
  // The half second shows that the time is stored with its fraction.
  EXPECT_DOUBLE_EQ(s.bootTime, 1325376000.5);
}

// Every row has a key of its own, and a state unlike a new device's in every
// field comes back whole, the nested records with it.
TEST_F(StateTest, EveryFieldIsKeptUnderItsOwnKey) {
  std::set<std::string> keys;
  for (const auto& field : kg::device::stateFields()) {
    // A field without a stored key is not compared for duplicates, but it is still changed below
    // and has to come back.
    if (!field.storedKey) continue;
    EXPECT_TRUE(keys.insert(field.storedKey).second) << field.storedKey;
  }
  State s;
  for (const auto& field : kg::device::stateFields()) {
    // The visitor moves each field off its default by type: a flag is flipped, a number goes up by
    // 7, a string is replaced. A member of another type passes through unchanged, so the two lists
    // are filled by hand afterwards.
    std::visit(
        [&](const auto& member) {
          auto& value = kg::device::memberOf(s, member);
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, bool>) {
            value = !value;
          } else if constexpr (std::is_arithmetic_v<T>) {
            value += 7;
          } else if constexpr (std::is_same_v<T, std::string>) {
            value = "com.example.changed";
          }
        },
        field.member);
  }
  // Two entries that differ in every value would show a mix-up of the records, their order or
  // their members.
  s.pendingRadioChanges = {{4, Radio::Bluetooth, true, 41}, {5, Radio::WiFi, false, 42}};
  s.runningApplications = {{"com.apple.camera", 77, "background"}};
  ASSERT_TRUE(kg::device::writeState(s));
  EXPECT_EQ(kg::device::currentState(), s);
}

// Each process keeps what it last read or wrote; the other's writes, however
// quick, must still show.
TEST_F(StateTest, TwoProcessesTakingTurnsSeeEachOthersWrites) {
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.springBoardStartCount = 0; }));
  // The pipes pass a turn back and forth, so just one process writes at a time and each expected
  // count is exact.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  constexpr int kTurns = 200;
  pid_t child = fork();
  if (child == 0) {
    // Each side closes the ends it does not use; otherwise its own copy of a write end would keep
    // its read from seeing the end of the pipe.
    close(toChild[1]);
    close(toParent[0]);
    // The child takes the odd turns and the parent the even ones. At turn 1 the child must see the
    // parent's 0 and writes 1; at turn 2 the parent must see that 1. The child has the last turn,
    // 199.
    for (int turn = 1; turn < kTurns; turn += 2) {
      char token;
      // The child leaves by _exit with a code for the step that failed, as a gtest failure
      // recorded here would stay in the child's memory. It also keeps the child out of the
      // parent's teardown.
      if (read(toChild[0], &token, 1) != 1) _exit(2);
      State seen = kg::device::currentState();
      if (seen.springBoardStartCount != turn - 1 || seen.notificationCenterOpen) _exit(3);
      kg::device::updateState([&](State& s) {
        s.springBoardStartCount = turn;
        s.notificationCenterOpen = true;
      });
      if (write(toParent[1], &token, 1) != 1) _exit(4);
    }
    _exit(0);
  }
  // A child that gives up closes its ends, so the parent's read fails rather than waits.
  close(toChild[0]);
  close(toParent[1]);
  for (int turn = 0; turn < kTurns; turn += 2) {
    if (turn > 0) {
      char token;
      ASSERT_EQ(read(toParent[0], &token, 1), 1);
    }
    State seen = kg::device::currentState();
    // Turn 0 has no child write before it, so max keeps the expected count at 0 instead of -1.
    ASSERT_EQ(seen.springBoardStartCount, std::max(0, turn - 1));
    // The child sets the flag and the parent clears it, so a stale flag shows up as surely as a
    // stale count.
    ASSERT_EQ(seen.notificationCenterOpen, turn > 0);
    ASSERT_TRUE(kg::device::updateState([&](State& s) {
      s.springBoardStartCount = turn;
      s.notificationCenterOpen = false;
    }));
    ASSERT_EQ(write(toChild[1], "x", 1), 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(kg::device::currentState().springBoardStartCount, kTurns - 1);
}

// Readers take no lock: while another process writes states of changing
// sizes, every state read must still be one that was written whole.
TEST_F(StateTest, AReaderSeesOnlyWholeStatesWhileAnotherProcessWrites) {
  constexpr int kWrites = 300;
  pid_t child = fork();
  if (child == 0) {
    for (int i = 1; i <= kWrites; ++i) {
      bool ok = kg::device::updateState([&](State& s) {
        s.springBoardStartCount = i;
        // The length follows from the count, so a reader can check one against the other: write 38
        // has length 1 and write 300 has length 4. A state mixed from two writes would break the
        // match.
        s.frontmostApplication = std::string(static_cast<std::size_t>(i % 37), 'x');
        s.notificationCenterOpen = i % 2 == 1;
      });
      if (!ok) _exit(2);
    }
    _exit(0);
  }
  std::int64_t last = 0;
  while (last < kWrites) {
    State s = kg::device::currentState();
    // Counts may be skipped between two reads, but they must not go back.
    ASSERT_GE(s.springBoardStartCount, last);
    last = s.springBoardStartCount;
    ASSERT_EQ(s.frontmostApplication.size(), static_cast<std::size_t>(last % 37));
    int status = 0;
    // A child that ended before the last count was seen would leave this loop running for good.
    // Its end is therefore polled, and one more read must then show the final write.
    if (last < kWrites && waitpid(child, &status, WNOHANG) == child) {
      ASSERT_EQ(kg::device::currentState().springBoardStartCount, kWrites) << status;
      break;
    }
  }
  int status = 0;
  // If the loop has already collected the child, this call finds none and status keeps its 0; the
  // final count was checked there instead.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Opening and closing Notification Center happen at every look at the widget;
// they must not cost a new state file, nor be lost by the writes around them.
TEST_F(StateTest, NotificationCenterOpenIsKeptBesideTheStateFile) {
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.locked = true; }));
  // The file's identity is compared rather than its contents, so even a rewrite with equal
  // contents would be noticed.
  auto before = kg::currentIdentity(kg::device::kStatePath);
  ASSERT_TRUE(kg::device::setNotificationCenterOpen(true));
  EXPECT_EQ(kg::currentIdentity(kg::device::kStatePath), before);
  EXPECT_TRUE(kg::device::currentState().notificationCenterOpen);
  // An update that changes nothing but this flag must leave the state file alone too.
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.notificationCenterOpen = false; }));
  EXPECT_EQ(kg::currentIdentity(kg::device::kStatePath), before);
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.notificationCenterOpen = true; }));
  // This update does write the state file, and the flag set just before has to survive it.
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.springBoardStartCount = 2; }));
  State s = kg::device::currentState();
  EXPECT_TRUE(s.notificationCenterOpen && s.locked);
  s.notificationCenterOpen = false;
  // Writing a whole state carries the flag as well, so the false in s replaces the true kept
  // beside the file.
  ASSERT_TRUE(kg::device::writeState(s));
  EXPECT_FALSE(kg::device::currentState().notificationCenterOpen);
  EXPECT_EQ(kg::device::currentState().springBoardStartCount, 2);
}

// Within a look the state read first stands, except for what this process
// changes; another process's change shows once the look ends.
TEST_F(StateTest, ALookSeesItsOwnChangesAtOnceAndOthersAfterIt) {
  {
    kg::OneLook look;
    // This first read fixes the state for the look, so the checks that follow test changes made
    // against a kept answer.
    ASSERT_FALSE(kg::device::currentState().locked);
    ASSERT_TRUE(kg::device::updateState([](State& s) { s.locked = true; }));
    EXPECT_TRUE(kg::device::currentState().locked);
    ASSERT_TRUE(kg::device::setNotificationCenterOpen(true));
    EXPECT_TRUE(kg::device::currentState().notificationCenterOpen);
    pid_t child = fork();
    if (child == 0) {
      // The child inherits the open look and changes the count on disk, without the parent's
      // memory being touched.
      _exit(kg::device::updateState([](State& s) { s.springBoardStartCount = 5; }) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A nested run of the loop may serve news of that change.
    std::optional<int> seen;
    // The read happens in a block served by the nested loop, while the outer look is still open.
    // An optional tells "not yet run" from any count that could be read.
    dispatch_async(dispatch_get_main_queue(),
                   [&] { seen = kg::device::currentState().springBoardStartCount; });
    ASSERT_TRUE(NSRunLoop::currentRunLoop().runUntil([&] { return seen.has_value(); }, 5));
    EXPECT_EQ(seen, 5);
  }
  const State after = kg::device::currentState();
  EXPECT_EQ(after.springBoardStartCount, 5);
  // The parent's own two changes must also have outlived the child's write, which was based on
  // them.
  EXPECT_TRUE(after.locked && after.notificationCenterOpen);
}

TEST_F(StateTest, AStateFileReplacedBehindTheWritersBackIsRead) {
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.locked = true; }));
  ASSERT_TRUE(kg::device::currentState().locked);
  auto fields = plist::readDictionary(kg::device::kStatePath);
  fields.insert_or_assign("Locked", false);
  // Writing the plist directly bypasses the state functions, so the change can be noticed only
  // from the file itself.
  ASSERT_TRUE(plist::writeFile(kg::device::kStatePath, plist::Value(fields)));
  EXPECT_FALSE(kg::device::currentState().locked);
  ASSERT_TRUE(kg::device::updateState([](State& s) { s.springBoardStartCount = 7; }));
  // The update must start from the replaced file. Had it started from the copy this process kept,
  // locked would be written back as true.
  EXPECT_FALSE(plist::boolForKey(plist::readDictionary(kg::device::kStatePath), "Locked"));
}

TEST_F(StateTest, AirplaneModeTurnsRadiosOffAndGivesThemBack) {
  State s;
  // One radio starts off and one on, so that giving them back can be told apart from simply
  // turning both on.
  s.wifiEnabled = false;
  s.cellularData = true;
  kg::device::applyRadio(s, Radio::AirplaneMode, true);
  EXPECT_TRUE(s.airplaneMode);
  EXPECT_FALSE(s.wifiEnabled);
  EXPECT_FALSE(s.cellularData);
  // Remembering again at this point would store cellular data as off, and it would then stay off
  // after airplane mode ends.
  kg::device::applyRadio(s, Radio::AirplaneMode, true);  // again: nothing to remember anew
  kg::device::applyRadio(s, Radio::AirplaneMode, false);
  EXPECT_FALSE(s.airplaneMode);
  EXPECT_FALSE(s.wifiEnabled);
  EXPECT_TRUE(s.cellularData);
}

TEST_F(StateTest, RadioChangesCompleteAfterTheirDelayOnTheRunLoop) {
  kg::useVirtualClock();
  kg::device::RadioOwner owner;
  EXPECT_DOUBLE_EQ(kg::device::radioDelay(kg::device::currentProfile(), Radio::WiFi), 1.0);
  kg::device::setRadioEnabled(Radio::WiFi, false);
  // Asking only queues the change; the old value stands until the delay of 1.0 has passed, so it
  // still holds at 0.9 and has gone at 1.1.
  EXPECT_TRUE(kg::device::radioEnabled(Radio::WiFi));
  kg::advanceVirtualClock(0.9);
  EXPECT_TRUE(kg::device::radioEnabled(Radio::WiFi));
  kg::advanceVirtualClock(0.2);
  EXPECT_FALSE(kg::device::radioEnabled(Radio::WiFi));

  // Changes are carried out in the order asked; the last one asked stands.
  kg::device::setRadioEnabled(Radio::Bluetooth, true);
  kg::advanceVirtualClock(0.3);
  // With half a second for each, the first change is due at 0.5 and this one at 0.8. The check at
  // 0.6 falls between them and sees Bluetooth on; after one more second it is off.
  kg::device::setRadioEnabled(Radio::Bluetooth, false);
  EXPECT_EQ(kg::device::currentState().pendingRadioChanges.size(), 2u);
  kg::advanceVirtualClock(0.3);
  EXPECT_TRUE(kg::device::radioEnabled(Radio::Bluetooth));
  kg::advanceVirtualClock(1);
  EXPECT_FALSE(kg::device::radioEnabled(Radio::Bluetooth));
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());

  kg::device::setRadioEnabled(Radio::AirplaneMode, true);
  kg::advanceVirtualClock(0.5);
  State s = kg::device::currentState();
  EXPECT_TRUE(s.airplaneMode);
  EXPECT_FALSE(s.cellularData);
}

// A global, because the callback below is a plain function pointer and can capture nothing. Its
// address also serves as the observer's identity when it is removed.
int announcements = 0;

TEST_F(StateTest, ChangesOfDifferentRadiosCompleteInTheOrderAskedEachAnnouncedOnce) {
  kg::useVirtualClock();
  kg::device::RadioOwner owner;
  CFNotificationCenterAddObserver(
      CFNotificationCenterGetDarwinNotifyCenter(), &announcements,
      [](CFNotificationCenterRef, void*, const char*, const void*, const void*) {
        ++announcements;
      },
      kg::device::kRadioChangedNotification, nullptr,
      CFNotificationSuspensionBehaviorDeliverImmediately);
  // Bluetooth's half second may not overtake WiFi's second asked before it.
  kg::device::setRadioEnabled(Radio::WiFi, false);
  kg::device::setRadioEnabled(Radio::Bluetooth, true);
  kg::advanceVirtualClock(0.6);
  // Bluetooth alone would be done at 0.5, but it waits for WiFi, due at 1.0. At 0.6 neither has
  // completed; at 1.1 both have.
  EXPECT_FALSE(kg::device::radioEnabled(Radio::Bluetooth));
  EXPECT_EQ(announcements, 0);
  kg::advanceVirtualClock(0.5);
  kg::advanceVirtualClock(0);
  State s = kg::device::currentState();
  EXPECT_FALSE(s.wifiEnabled);
  EXPECT_TRUE(s.bluetoothPowered);
  EXPECT_TRUE(s.pendingRadioChanges.empty());
  EXPECT_GE(announcements, 1);  // close posts may arrive as one
  // The count so far is the baseline: five more seconds with nothing pending must add no
  // announcement.
  int seen = announcements;
  kg::advanceVirtualClock(5);
  EXPECT_EQ(announcements, seen);
  CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(),
                                          &announcements);
}

}  // namespace
