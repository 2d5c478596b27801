// Darwin notifications between real processes on real device roots.
#include <CoreFoundation/CFNotificationCenter.h>
#include <CoreFoundation/notify.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <dispatch/dispatch.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"

namespace {

// Checks the posting and delivery of Darwin notifications, both inside this process and to helper
// processes run through ChildProcess. A helper prints "ready" once its observers are registered
// and then one line per delivery, so a test reads "ready" before it posts. Inside the process,
// record() appends to the fixture's received_, and nothing arrives there until the test runs the
// main run loop. Posts go to the current device root, whose kgnotify directory holds the observer
// markers and counter files that some tests count or cut short.
constexpr double kWait = 10;  // bound for waiting on another process

const std::filesystem::path kObservers = "private/var/run/kgnotify/observers";

// Counts the entries of the observers directory under the given root. If the directory cannot be
// opened, ec is set, the loop never starts and the result is 0.
std::size_t observerMarkers(const kg::testing::TemporaryDevice& root) {
  std::error_code ec;
  std::size_t count = 0;
  for (auto it = std::filesystem::directory_iterator(root.root() / kObservers, ec);
       !ec && it != std::filesystem::directory_iterator(); ++it) {
    ++count;
  }
  return count;
}

// One helper can observe several names: {"a", "b"} gives the helper's path, observe, a, b.
std::vector<std::string> observeArgs(std::initializer_list<std::string> names) {
  std::vector<std::string> args{KG_NOTIFY_HELPER, "observe"};
  args.insert(args.end(), names);
  return args;
}

// Two lists filled in step: entry i of both belongs to the same delivery.
struct Received {
  std::vector<std::string> names;
  // True only if the callback ran on the main thread and got neither an object nor user info.
  std::vector<bool> onMain;
};

// The observer pointer is the Received that observe() registered, so it must outlive the
// registration.
void record(CFNotificationCenterRef, void* observer, const char* name, const void* object,
            const void* userInfo) {
  auto* received = static_cast<Received*>(observer);
  received->names.push_back(name);
  received->onMain.push_back(kg::isMainThread() && !object && !userInfo);
}

class DarwinNotifyTest : public ::testing::Test {
 protected:
  // The center is shared by the whole process and holds the address of received_. Left registered,
  // it would call record() with a pointer into a destroyed fixture during a later test.
  void TearDown() override {
    CFNotificationCenterRemoveEveryObserver(CFNotificationCenterGetDarwinNotifyCenter(),
                                            &received_);
  }
  void observe(const char* name) {
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), &received_, record,
                                    name, nullptr,
                                    CFNotificationSuspensionBehaviorDeliverImmediately);
  }
  // Runs the main loop until count deliveries have arrived in total, or returns false after the
  // given seconds. The count is not reset between calls, so a test waiting for its second delivery
  // passes 2.
  bool waitForReceived(std::size_t count, double seconds = kWait) {
    return NSRunLoop::mainRunLoop().runUntil([&] { return received_.names.size() >= count; },
                                             seconds);
  }
  kg::testing::TemporaryDevice root_;
  Received received_;
};

TEST_F(DarwinNotifyTest, AnotherProcessReceivesThePostOnItsMainLoop) {
  ChildProcess observer(observeArgs({"com.example.ping"}));
  ASSERT_EQ(observer.readLine(kWait), "ready");
  EXPECT_EQ(notify_post("com.example.ping"), NOTIFY_STATUS_OK);
  EXPECT_EQ(observer.readLine(kWait), "received com.example.ping main=1");

  // The first post came from this process; this one comes from a third process, and the observer
  // must see no difference.
  ChildProcess poster({KG_NOTIFY_HELPER, "post", "com.example.ping"});
  EXPECT_EQ(observer.readLine(kWait), "received com.example.ping main=1");
}

TEST_F(DarwinNotifyTest, AProcessOnAnotherDeviceRootReceivesNothing) {
  ChildProcess observer(observeArgs({"com.example.ping", "com.example.marker"}));
  ASSERT_EQ(observer.readLine(kWait), "ready");
  {
    // Makes another root current, so the ping goes out there while the observer stays on the first
    // root.
    kg::testing::TemporaryDevice other;
    EXPECT_EQ(notify_post("com.example.ping"), NOTIFY_STATUS_OK);
  }
  root_.makeCurrent();
  // The marker is posted after the ping on the observer's own root. If the ping had crossed over,
  // it would turn up as the next line or within the short wait that follows.
  notify_post("com.example.marker");
  EXPECT_EQ(observer.readLine(kWait), "received com.example.marker main=1");
  EXPECT_EQ(observer.readLine(0.2), std::nullopt);
}

TEST_F(DarwinNotifyTest, APostToAKilledObserverReturnsAndCleansUpItsTraces) {
  ChildProcess survivor(observeArgs({"com.example.ping"}));
  ASSERT_EQ(survivor.readLine(kWait), "ready");
  {
    ChildProcess victim(observeArgs({"com.example.ping"}));
    ASSERT_EQ(victim.readLine(kWait), "ready");
    // One marker per observing process: survivor and victim. The test process has registered no
    // observer and adds none.
    EXPECT_EQ(observerMarkers(root_), 2u);
    // SIGKILL gives the victim no chance to remove its marker. killHard() also reaps it, so the
    // process is truly gone before the next post.
    victim.killHard();
  }
  EXPECT_EQ(notify_post("com.example.ping"), NOTIFY_STATUS_OK);
  // The post itself removed the dead observer's marker, taking the count from 2 to 1 while the
  // survivor's stays.
  EXPECT_EQ(observerMarkers(root_), 1u);
  EXPECT_EQ(survivor.readLine(kWait), "received com.example.ping main=1");
  // A further post shows that the clean-up did not harm the survivor's registration.
  EXPECT_EQ(notify_post("com.example.ping"), NOTIFY_STATUS_OK);
  EXPECT_EQ(survivor.readLine(kWait), "received com.example.ping main=1");
}

TEST_F(DarwinNotifyTest, TheLastPostOfABurstIsDeliveredEvenToAStalledObserver) {
  ChildProcess observer(observeArgs({"com.example.burst"}));
  ASSERT_EQ(observer.readLine(kWait), "ready");
  // A stopped process reads nothing, so whatever the posts send it piles up until SIGCONT.
  kill(observer.pid(), SIGSTOP);
  // Far more posts than a socket queue holds: none may block or fail.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(notify_post("com.example.burst"), NOTIFY_STATUS_OK);
  kill(observer.pid(), SIGCONT);
  EXPECT_EQ(observer.readLine(kWait), "received com.example.burst main=1");
  // How many deliveries the burst turns into is left open. This drains them until 0.2 seconds pass
  // without a line, so the line read next belongs to the post below.
  while (observer.readLine(0.2)) {
  }
  notify_post("com.example.burst");
  EXPECT_EQ(observer.readLine(kWait), "received com.example.burst main=1");
}

TEST_F(DarwinNotifyTest, ASelfPostIsDeliveredAfterThePostReturns) {
  observe("com.example.self");
  // A second name that is never posted: its observer must stay silent, so the list below holds one
  // entry.
  observe("com.example.other");
  EXPECT_EQ(notify_post("com.example.self"), NOTIFY_STATUS_OK);
  // The callback must not run inside notify_post(); it waits for the main run loop, which has not
  // run yet.
  EXPECT_TRUE(received_.names.empty());
  ASSERT_TRUE(waitForReceived(1));
  EXPECT_EQ(received_.names, std::vector<std::string>{"com.example.self"});
  EXPECT_EQ(received_.onMain, std::vector<bool>{true});
}

TEST_F(DarwinNotifyTest, ACounterFileCutShortIsMappedAnewInsteadOfFaulting) {
  observe("com.example.short");
  ASSERT_EQ(notify_post("com.example.short"), NOTIFY_STATUS_OK);
  ASSERT_TRUE(waitForReceived(1));
  for (const auto& entry :
       std::filesystem::directory_iterator(root_.root() / "private/var/run/kgnotify/names")) {
    // The first post has already used the counter file. Touching a mapped page that lies beyond
    // the end of its file raises SIGBUS, so the next post has to notice the new size.
    std::filesystem::resize_file(entry.path(), 0);
  }
  EXPECT_EQ(notify_post("com.example.short"), NOTIFY_STATUS_OK);
  EXPECT_TRUE(waitForReceived(2));
}

// Another process truncating the counter files while posts go on: a post
// that meets a page whose file was cut under it is not ended by SIGBUS, and
// the last post is still delivered.
TEST_F(DarwinNotifyTest, CounterFilesCutShortInALoopEndNoPostAndLoseNone) {
  observe("com.example.cut");
  ASSERT_EQ(notify_post("com.example.cut"), NOTIFY_STATUS_OK);
  ASSERT_TRUE(waitForReceived(1));
  const auto names = root_.root() / "private/var/run/kgnotify/names";
  std::atomic<bool> stop{false};
  std::thread cutter([&] {
    while (!stop) {
      for (const auto& entry : std::filesystem::directory_iterator(names)) {
        ::truncate(entry.path().c_str(), 0);
      }
    }
  });
  for (int i = 0; i < 20000; ++i) {
    // Reports without leaving the test. An ASSERT would return while cutter is still joinable, and
    // destroying a joinable std::thread ends the program.
    if (notify_post("com.example.cut") != NOTIFY_STATUS_OK) ADD_FAILURE() << "post " << i;
  }
  stop = true;
  // Joined before the final post, so that no truncation can fall on the post whose delivery is
  // checked.
  cutter.join();
  const auto seen = received_.names.size();
  ASSERT_EQ(notify_post("com.example.cut"), NOTIFY_STATUS_OK);
  EXPECT_TRUE(waitForReceived(seen + 1));
}

TEST_F(DarwinNotifyTest, UnderTheVirtualClockTheNextPassDeliversASelfPost) {
  kg::useVirtualClock();
  observe("com.example.self");
  notify_post("com.example.self");
  EXPECT_TRUE(received_.names.empty());
  // Advancing by zero lets no virtual time pass but still runs a pass of the loop, which is enough
  // to deliver the post.
  kg::advanceVirtualClock(0);
  EXPECT_EQ(received_.names, std::vector<std::string>{"com.example.self"});
}

TEST_F(DarwinNotifyTest, ObserversRunInRegistrationOrderAndRemovedOnesNotAtAll) {
  // Static, because the callbacks must be lambdas without captures to convert to plain function
  // pointers. It keeps its contents between runs in one process, hence the clear().
  static std::vector<std::string> order;
  order.clear();
  auto first = [](CFNotificationCenterRef, void*, const char*, const void*, const void*) {
    order.push_back("first");
  };
  auto second = [](CFNotificationCenterRef, void*, const char*, const void*, const void*) {
    order.push_back("second");
  };
  auto* center = CFNotificationCenterGetDarwinNotifyCenter();
  // Only their addresses matter: they tell the two observers apart when they are removed.
  int a = 0, b = 0;
  CFNotificationCenterAddObserver(center, &a, first, "com.example.order", nullptr,
                                  CFNotificationSuspensionBehaviorHold);
  CFNotificationCenterAddObserver(center, &b, second, "com.example.order", nullptr,
                                  CFNotificationSuspensionBehaviorCoalesce);
  // Registered last, so once received_ has its entry the other two callbacks have already run and
  // order can be compared without a further wait.
  observe("com.example.order");
  notify_post("com.example.order");
  ASSERT_TRUE(waitForReceived(1));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));

  CFNotificationCenterRemoveObserver(center, &a, "com.example.order", nullptr);
  // A null name removes the observer from all its names; the calls around it remove a single named
  // registration.
  CFNotificationCenterRemoveObserver(center, &b, nullptr, nullptr);
  CFNotificationCenterRemoveObserver(center, &received_, "com.example.order", nullptr);
  notify_post("com.example.order");
  // The condition is never true, so the loop runs for the full 0.1 seconds and gives an unwanted
  // delivery time to show.
  NSRunLoop::mainRunLoop().runUntil([] { return false; }, 0.1);
  EXPECT_EQ(order.size(), 2u);
  EXPECT_EQ(received_.names.size(), 1u);
}

TEST_F(DarwinNotifyTest, PostsMadeWhileNobodyObservedAreNotDeliveredToALaterObserver) {
  observe("com.example.gap");
  // Removed and registered again below, so the post in between falls into a gap without an
  // observer of that name.
  CFNotificationCenterRemoveObserver(CFNotificationCenterGetDarwinNotifyCenter(), &received_,
                                     "com.example.gap", nullptr);
  notify_post("com.example.gap");
  observe("com.example.gap");
  // The wake post ends the wait. A stale delivery for the gap would appear in the list next to it.
  observe("com.example.wake");
  notify_post("com.example.wake");
  ASSERT_TRUE(waitForReceived(1));
  EXPECT_EQ(received_.names, std::vector<std::string>{"com.example.wake"});
}

TEST_F(DarwinNotifyTest, BadNamesAndMissingDevicesAreRefused) {
  EXPECT_EQ(notify_post(nullptr), NOTIFY_STATUS_INVALID_NAME);
  EXPECT_EQ(notify_post(""), NOTIFY_STATUS_INVALID_NAME);
  // Points the device root at a directory that does not exist. The post has to fail and must not
  // create it.
  kg::files::setRoot(root_.root() / "no-device");
  EXPECT_EQ(notify_post("com.example.any"), NOTIFY_STATUS_FAILED);
  EXPECT_FALSE(std::filesystem::exists(root_.root() / "no-device"));
  root_.makeCurrent();
  // An observer without a name must not end up receiving every post: the valid one below reaches
  // nobody.
  CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), &received_, record,
                                  nullptr, nullptr, CFNotificationSuspensionBehaviorDrop);
  notify_post("com.example.any");
  NSRunLoop::mainRunLoop().runUntil([] { return false; }, 0.05);
  EXPECT_TRUE(received_.names.empty());
}

}  // namespace
