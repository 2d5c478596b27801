// Run loop, timers, delayed calls and the main queue on the virtual clock.
#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSRunLoop.h>
#include <KGRuntime/Clock.h>
#include <dispatch/dispatch.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks when and in what order timers, delayed calls, main-queue blocks and descriptor callbacks
// run. The fixture switches to a virtual clock and notes its reading, so moments count from the
// start of a test wherever the clock stands. Callbacks append to the shared log_, often through
// mark(), or raise a counter; the test body advances the clock or runs the loop and then compares
// the result. The main run loop outlives a single test, so TearDown drains its timers.
// DispatchOnce stands apart and uses neither the clock nor the fixture.
class RunLoopTest : public ::testing::Test {
 protected:
  // The clock must be switched before start_ is read, or elapsed() would subtract readings of two
  // different clocks.
  void SetUp() override {
    kg::useVirtualClock();
    start_ = kg::now();
  }
  // Ends once nextTimerDate() reports nothing, so a test has to invalidate its repeating timers
  // itself: one left valid would be rescheduled on every step and keep this loop going. One-shot
  // timers left over still fire here, after the test body's locals are gone, so their callbacks
  // may use fixture members but not those locals.
  void TearDown() override {
    // Leave no timer for the next test.
    while (NSRunLoop::mainRunLoop().nextTimerDate()) kg::advanceVirtualClock(3600);
  }
  // Virtual seconds since the test started, rounded to milliseconds.
  double elapsed() const { return std::round((kg::now() - start_) * 1000) / 1000; }
  // Whole milliseconds make the labels exact to compare: mark("t4") at 0.4 seconds gives "t4@400".
  // The rounding matters because a bare cast would cut a product just below a whole number down to
  // the one before.
  std::string mark(const std::string& what) {
    return what + "@" + std::to_string(static_cast<int>(std::lround(elapsed() * 1000)));
  }
  double start_ = 0;
  std::vector<std::string> log_;
};

// The delays are scheduled out of order, and t5, a, b and c share one deadline, so the log tells
// deadline order apart from scheduling order among equals.
TEST_F(RunLoopTest, TimersFireInDeadlineOrderThenSchedulingOrderEachAtItsOwnMoment) {
  for (double delay : {3.0, 0.5, 0.0, 1.5, 0.1, 2.0, 0.4, 1.0}) {
    NSTimer::scheduledTimerWithTimeInterval(delay, false, [this, delay](NSTimer&) {
      log_.push_back(mark("t" + std::to_string(static_cast<int>(delay * 10))));
    });
  }
  for (const char* name : {"a", "b", "c"}) {
    NSTimer::scheduledTimerWithTimeInterval(0.5, false,
                                            [this, name](NSTimer&) { log_.push_back(mark(name)); });
  }
  // The end of the advance is inclusive: t15 is due exactly at 1.5 seconds and fires within this
  // call, while t20 and t30 stay pending.
  kg::advanceVirtualClock(1.5);
  EXPECT_EQ(log_, (std::vector<std::string>{"t0@0", "t1@100", "t4@400", "t5@500", "a@500", "b@500",
                                            "c@500", "t10@1000", "t15@1500"}));
  EXPECT_DOUBLE_EQ(elapsed(), 1.5);
  // This one call moves the clock to 11.5 seconds, yet the last two entries read 2000 and 3000: a
  // callback sees the clock at its own deadline, not at the end of the advance.
  kg::advanceVirtualClock(10);
  EXPECT_EQ(log_.size(), 11u);
  EXPECT_EQ(log_[9], "t20@2000");
  EXPECT_EQ(log_[10], "t30@3000");
}

TEST_F(RunLoopTest, WorkScheduledWhileABatchFiresWaitsForTheNextPass) {
  std::vector<int> passes;
  NSTimer::scheduledTimerWithTimeInterval(0, false, [&](NSTimer&) {
    log_.push_back("first");
    // Due at the same moment as "second", but scheduled later, while the first timer is firing, so
    // it has to come after it.
    NSTimer::scheduledTimerWithTimeInterval(0, false, [&](NSTimer&) { log_.push_back("added"); });
  });
  NSTimer::scheduledTimerWithTimeInterval(0, false, [&](NSTimer&) { log_.push_back("second"); });
  // Advancing by zero still fires what is due now, including the timer added on the way, so one
  // call yields all three entries.
  kg::advanceVirtualClock(0);
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "second", "added"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresUntilInvalidated) {
  int fired = 0;
  auto timer = NSTimer::scheduledTimerWithTimeInterval(0.5, true, [&](NSTimer& t) {
    ++fired;
    log_.push_back(mark("tick"));
    // The timer ends itself from within its own callback, through the reference it is handed.
    // Without this the advance to 2.5 seconds would log five ticks instead of three.
    if (fired == 3) t.invalidate();
  });
  EXPECT_TRUE(timer->isValid());
  kg::advanceVirtualClock(2.5);
  EXPECT_EQ(log_, (std::vector<std::string>{"tick@500", "tick@1000", "tick@1500"}));
  EXPECT_FALSE(timer->isValid());

  // The clock stands at 2.5 and fired at 3; ticks at 3.5 and 4.5 seconds bring the count to 5.
  auto outside = NSTimer::scheduledTimerWithTimeInterval(1, true, [&](NSTimer&) { ++fired; });
  kg::advanceVirtualClock(2);
  EXPECT_EQ(fired, 5);
  outside->invalidate();
  // The second call checks that invalidating an invalid timer does no harm.
  outside->invalidate();
  kg::advanceVirtualClock(5);
  EXPECT_EQ(fired, 5);
  EXPECT_FALSE(outside->isValid());
}

struct Row {
  int refreshes = 0;
  void updateActiveSystemSubtitles() { ++refreshes; }
};

TEST_F(RunLoopTest, TargetTimerHoldsItsTargetUntilInvalidated) {
  auto row = std::make_shared<Row>();
  std::weak_ptr<Row> watch = row;
  auto timer =
      NSTimer::scheduledTimerWithTimeInterval(2.0, row, &Row::updateActiveSystemSubtitles, true);
  // From here on the timer holds the only strong reference; watch observes the object without
  // keeping it alive.
  row.reset();
  kg::advanceVirtualClock(4);
  // An assertion that ends the test, because the next line dereferences the result of lock(),
  // which is null for an expired object.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(watch.lock()->refreshes, 2);
  // Dropping the target has to happen inside invalidate(), since the local timer pointer still
  // keeps the timer object itself alive.
  timer->invalidate();
  EXPECT_TRUE(watch.expired());  // released although the timer object lives on
}

TEST_F(RunLoopTest, OneShotTimerIsInvalidAfterFiringAndInvalidateBeforeFiringCancelsIt) {
  bool fired = false;
  auto cancelled =
      NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) { fired = true; });
  auto oneShot = NSTimer::scheduledTimerWithTimeInterval(1, false, [](NSTimer&) {});
  // Both timers are due at the same second, so the advance below would fire this one too had it
  // not been invalidated first.
  cancelled->invalidate();
  kg::advanceVirtualClock(1);
  EXPECT_FALSE(fired);
  EXPECT_FALSE(oneShot->isValid());
}

// Logs its own destruction, so the order of the log shows when the last reference went. The log
// pointer must be set before the object dies, and the vector must outlive it, because the
// destructor writes through it.
struct Target {
  std::vector<std::string>* log;
  void refresh() { log->push_back("refresh"); }
  void setStateForButton(std::shared_ptr<std::string> button) { log->push_back(*button); }
  ~Target() { log->push_back("destroyed"); }
};

TEST_F(RunLoopTest, DelayedCallKeepsItsTargetAndArgumentAliveUntilItHasRun) {
  std::weak_ptr<Target> watch;
  {
    // The test's own strong reference ends with this scope; after it the two pending calls are
    // what keeps the target alive.
    auto target = std::make_shared<Target>();
    target->log = &log_;
    watch = target;
    performSelector(target, &Target::refresh, 0.4);
    // Nothing else owns the string, so the pending call must hold the argument as well as the
    // target.
    performSelector(target, &Target::setStateForButton, std::make_shared<std::string>("button"),
                    1.0);
  }
  EXPECT_FALSE(watch.expired());
  // At 0.5 seconds the first call has run and let go, but the one due at 1.0 still holds the
  // target, so "destroyed" is not logged yet.
  kg::advanceVirtualClock(0.5);
  EXPECT_EQ(log_, (std::vector<std::string>{"refresh"}));
  EXPECT_FALSE(watch.expired());
  kg::advanceVirtualClock(0.5);
  EXPECT_EQ(log_, (std::vector<std::string>{"refresh", "button", "destroyed"}));
  EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, NestedRunStartedInATimerIsStoppedByALaterTimer) {
  NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) {
    log_.push_back(mark("nested-start"));
    // Blocks inside this callback while the nested run goes on firing the timers at 1.5 and 2
    // seconds. It returns after the stop, which is why "nested-end" carries 2000 and not 1000.
    CFRunLoopRun();
    log_.push_back(mark("nested-end"));
  });
  NSTimer::scheduledTimerWithTimeInterval(1.5, false,
                                          [&](NSTimer&) { log_.push_back(mark("inside")); });
  NSTimer::scheduledTimerWithTimeInterval(2, false, [&](NSTimer&) {
    log_.push_back(mark("stop"));
    // Ends the nested run alone: the outer advance carries on to 2.5 seconds, and the timer at 3
    // waits for the next advance.
    CFRunLoopStop(CFRunLoopGetMain());
  });
  NSTimer::scheduledTimerWithTimeInterval(3, false,
                                          [&](NSTimer&) { log_.push_back(mark("after")); });
  kg::advanceVirtualClock(2.5);
  EXPECT_EQ(log_, (std::vector<std::string>{"nested-start@1000", "inside@1500", "stop@2000",
                                            "nested-end@2000"}));
  EXPECT_DOUBLE_EQ(elapsed(), 2.5);
  kg::advanceVirtualClock(1);
  EXPECT_EQ(log_.back(), "after@3000");
}

TEST_F(RunLoopTest, StopStopsOnlyTheInnermostRun) {
  NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) {
    CFRunLoopRun();
    log_.push_back(mark("inner-end"));
  });
  NSTimer::scheduledTimerWithTimeInterval(2, false,
                                          [&](NSTimer&) { CFRunLoopStop(CFRunLoopGetCurrent()); });
  NSTimer::scheduledTimerWithTimeInterval(3, false, [&](NSTimer&) {
    log_.push_back(mark("outer-stop"));
    CFRunLoopStop(CFRunLoopGetCurrent());
  });
  // No one advances the clock here; the run itself moves it from one timer to the next. The stop
  // at 2 seconds ends the inner run, so the outer one lives on until the stop at 3.
  CFRunLoopRun();
  EXPECT_EQ(log_, (std::vector<std::string>{"inner-end@2000", "outer-stop@3000"}));
}

TEST_F(RunLoopTest, StopWithoutARunMakesTheNextRunReturnAtOnce) {
  // With no run in progress the stop is remembered and used up by the next run, which returns
  // false before the clock moves or the timer fires.
  CFRunLoopStop(CFRunLoopGetMain());
  NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) { log_.push_back("fired"); });
  EXPECT_FALSE(NSRunLoop::mainRunLoop().runUntilDate(kg::now() + 5));
  EXPECT_TRUE(log_.empty());
  EXPECT_DOUBLE_EQ(elapsed(), 0);
}

TEST_F(RunLoopTest, RunUntilDateRunsInSlices) {
  auto timer = NSTimer::scheduledTimerWithTimeInterval(
      0.25, true, [&](NSTimer&) { log_.push_back(mark("tick")); });
  auto& loop = NSRunLoop::mainRunLoop();
  // Returns true when the date is reached rather than the loop stopped. The date lies between the
  // ticks at 0.25 and 0.5, and the clock ends on the date, not on the last tick.
  EXPECT_TRUE(loop.runUntilDate(kg::now() + 0.375));
  EXPECT_EQ(log_, (std::vector<std::string>{"tick@250"}));
  EXPECT_DOUBLE_EQ(elapsed(), 0.375);
  loop.runFor(0.0625);
  EXPECT_EQ(log_.size(), 1u);
  loop.runFor(0);
  loop.runFor(0.5625);  // up to 1.0, a tick due exactly at the end included
  EXPECT_EQ(log_, (std::vector<std::string>{"tick@250", "tick@500", "tick@750", "tick@1000"}));
  EXPECT_DOUBLE_EQ(elapsed(), 1.0);
  EXPECT_TRUE(loop.runUntilDate(kg::now() - 1));  // a past date returns at once
  timer->invalidate();
  // With no timer left the run still lasts its full time: 1.0 + 2.5 gives 3.5 seconds.
  loop.runFor(2.5);
  EXPECT_EQ(log_.size(), 4u);
  EXPECT_DOUBLE_EQ(elapsed(), 3.5);
}

TEST_F(RunLoopTest, ChainedDelaysMeetTheirSumWhereverTheClockStands) {
  // Far from zero, 0.1 + 0.1 lands after 0.2 in floating point.
  for (double moment : {100000.0, 1048576.0, 2097152.0}) {
    SCOPED_TRACE(moment);
    // The clock is only moved forward, and start_ is then taken anew so that marks count from this
    // moment.
    if (kg::now() < moment) kg::advanceVirtualClock(moment - kg::now());
    start_ = kg::now();
    log_.clear();
    kg::performAfterDelay(
        0.1, [this] { kg::performAfterDelay(0.1, [this] { log_.push_back(mark("chained")); }); });
    kg::performAfterDelay(0.2, [this] { log_.push_back(mark("direct")); });
    int ticks = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&](NSTimer&) { ++ticks; });
    NSRunLoop::mainRunLoop().runFor(0.2);
    // Both calls count as due at the same moment, so scheduling order decides: "direct" was
    // scheduled at the start, "chained" only 0.1 seconds later.
    EXPECT_EQ(log_, (std::vector<std::string>{"direct@200", "chained@200"}));
    NSRunLoop::mainRunLoop().runFor(2.3);
    timer->invalidate();
    // 0.2 + 2.3 seconds hold 25 ticks of 0.1; a rounding error that grew with each repeat could
    // push the last one past the end.
    EXPECT_EQ(ticks, 25);
  }
}

TEST_F(RunLoopTest, DispatchSyncFromAnotherThreadRunsInsideANestedRun) {
  std::atomic<bool> workerDone{false};
  std::thread worker;
  NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) {
    worker = std::thread([&] {
      bool ranOnMain = false;
      // Holds the worker until the main thread has run the block. The main thread is inside a
      // timer callback at that time, so it is the nested run below that serves it.
      dispatch_sync(dispatch_get_main_queue(), [&] {
        ranOnMain = kg::isMainQueue();
        log_.push_back(mark("sync"));
      });
      EXPECT_TRUE(ranOnMain);
      // Queued after the synchronous block has returned, so the nested run cannot end before
      // "sync" is logged.
      dispatch_async(dispatch_get_main_queue(), [&] { CFRunLoopStop(CFRunLoopGetMain()); });
      workerDone = true;
    });
    CFRunLoopRun();  // no timer left: waits for the worker for real
    log_.push_back(mark("nested-end"));
  });
  kg::advanceVirtualClock(1);
  // The thread object lives outside the callback so that it can be joined here, before the flag is
  // checked and the locals it refers to go away.
  worker.join();
  EXPECT_TRUE(workerDone);
  EXPECT_EQ(log_, (std::vector<std::string>{"sync@1000", "nested-end@1000"}));
}

TEST_F(RunLoopTest, MainQueueBlocksRunInOrderOnTheNextPass) {
  EXPECT_TRUE(kg::isMainQueue());
  EXPECT_EQ(dispatch_get_current_queue(), dispatch_get_main_queue());
  dispatch_async(dispatch_get_main_queue(), [&] {
    log_.push_back("one");
    // Queued while "one" runs, behind "two", which already waits; hence "three" comes last, though
    // still within the same advance by zero.
    dispatch_async(dispatch_get_main_queue(), [&] { log_.push_back("three"); });
  });
  dispatch_async(dispatch_get_main_queue(), [&] { log_.push_back("two"); });
  // Called on the main thread itself, the block runs in place, ahead of the two already queued.
  dispatch_sync(dispatch_get_main_queue(), [&] { log_.push_back("sync-on-main"); });
  EXPECT_EQ(log_, (std::vector<std::string>{"sync-on-main"}));
  kg::advanceVirtualClock(0);
  EXPECT_EQ(log_, (std::vector<std::string>{"sync-on-main", "one", "two", "three"}));

  std::atomic<bool> onMain{true};
  std::atomic<bool> sameQueue{false};
  std::thread([&] {
    onMain = kg::isMainQueue();
    sameQueue = dispatch_get_current_queue() == dispatch_get_main_queue();
  }).join();
  EXPECT_FALSE(onMain);
  EXPECT_FALSE(sameQueue);
}

TEST(DispatchOnce, RunsOnceAcrossThreads) {
  dispatch_once_t once = 0;
  std::atomic<int> runs{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      dispatch_once(&once, [&] {
        // Gives the other threads a chance to arrive while the block is still running.
        std::this_thread::yield();
        ++runs;
      });
      // Holds for the threads that did not run the block too: dispatch_once returns to them only
      // after it has finished, so none may see 0.
      EXPECT_EQ(runs.load(), 1);
    });
  }
  for (auto& t : threads) t.join();
  dispatch_once(&once, [&] { ++runs; });
  EXPECT_EQ(runs.load(), 1);
}

TEST_F(RunLoopTest, FileDescriptorSourceRunsOnTheLoopUntilRemoved) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int reads = 0;
  auto& loop = NSRunLoop::mainRunLoop();
  int token = loop.addFileDescriptor(fds[0], [&] {
    char c;
    if (read(fds[0], &c, 1) == 1) ++reads;
  });
  EXPECT_GT(token, 0);
  // The thread is joined first, so the byte already waits in the pipe when the loop starts to run.
  std::thread([&] { ASSERT_EQ(write(fds[1], "x", 1), 1); }).join();
  EXPECT_TRUE(loop.runUntil([&] { return reads == 1; }, 5));
  loop.removeFileDescriptor(token);
  ASSERT_EQ(write(fds[1], "y", 1), 1);
  // The second byte stays unread in the pipe because its source is gone, so the condition is not
  // met and the time limit ends the wait with false.
  EXPECT_FALSE(loop.runUntil([&] { return reads == 2; }, 0.05));
  close(fds[0]);
  close(fds[1]);
}

TEST_F(RunLoopTest, AnotherThreadsLoopRunsItsTimersAndReturnsWhenNothingIsLeft) {
  std::atomic<int> fired{0};
  std::atomic<bool> scheduled{false};
  std::thread worker([&] {
    EXPECT_NE(&NSRunLoop::currentRunLoop(), &NSRunLoop::mainRunLoop());
    CFRunLoopRun();  // empty: returns at once
    NSTimer::scheduledTimerWithTimeInterval(1, false, [&](NSTimer&) {
      EXPECT_FALSE(kg::isMainThread());
      ++fired;
    });
    // Set only once the timer exists. If the main thread moved the clock earlier, the deadline
    // would be counted from the later time, the timer would not fire, and the join would not
    // return.
    scheduled = true;
    CFRunLoopRun();  // waits for the main thread to move the clock
  });
  while (!scheduled) std::this_thread::yield();
  kg::advanceVirtualClock(1);
  worker.join();
  EXPECT_EQ(fired, 1);
}

}  // namespace
