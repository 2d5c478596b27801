/*
 * Runs a thread's event loop over queued blocks, readable file descriptors and timers.
 * NSRunLoopImpl::run repeats passes until one finds no work, then checks its end conditions and
 * either moves the virtual clock forward or sleeps in ppoll. Other threads post work under mutex_
 * and then write to an eventfd that ends the sleep. Callbacks run with mutex_ released, so they
 * may schedule, cancel, stop or start a nested run. NSRunLoop, NSTimer and the CFRunLoop functions
 * are thin fronts over this.
 */
#include <CoreFoundation/CFRunLoop.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/OneLook.h>
#include <dispatch/dispatch.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <set>

#include "ClockInternal.h"
#include "RunLoopImpl.h"

namespace {

// Repeating timers fire at most this often, so that a zero interval cannot
// hold virtual time still forever.
constexpr double kMinimumRepeatInterval = 1e-4;

// Guards the set below; a loop is in the set from construction until its destructor takes it out.
std::mutex& liveLoopsMutex() {
  static std::mutex mutex;
  return mutex;
}
std::set<NSRunLoopImpl*>& liveLoops() {
  static std::set<NSRunLoopImpl*> loops;
  return loops;
}

timespec toTimespec(double seconds) {
  // ppoll rejects a negative time, so a date already past becomes a zero wait. 1.25 gives 1 s and
  // 250000000 ns.
  if (seconds < 0) seconds = 0;
  timespec ts;
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  return ts;
}

}  // namespace

NSRunLoopImpl::NSRunLoopImpl(bool isMain)
    : isMain_(isMain), wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  std::lock_guard lock(liveLoopsMutex());
  liveLoops().insert(this);
}

NSRunLoopImpl::~NSRunLoopImpl() {
  {
    std::lock_guard lock(liveLoopsMutex());
    // Leaves the set before the eventfd is closed: wakeAll holds the same mutex while it writes,
    // so it cannot reach a loop that is half destroyed.
    liveLoops().erase(this);
  }
  std::lock_guard lock(mutex_);
  for (auto& [key, timer] : timers_) {
    // Timers can outlive the loop through their owners' pointers; with loop_ null, a later
    // invalidate does nothing instead of calling into a dead loop.
    timer->loop_.store(nullptr);
    timer->fire_ = nullptr;
  }
  timers_.clear();
  if (wakeFd_ >= 0) close(wakeFd_);
}

void NSRunLoopImpl::wake() {
  // Adds to the eventfd's counter, so several wakes before the next drain fold into one. The count
  // persists, so a wake sent before the loop sleeps still ends that sleep.
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void NSRunLoopImpl::wakeAll() {
  std::lock_guard lock(liveLoopsMutex());
  for (auto* loop : liveLoops()) loop->wake();
}

void NSRunLoopImpl::drainWake() {
  // One read takes the whole count of an eventfd.
  std::uint64_t value;
  [[maybe_unused]] auto got = read(wakeFd_, &value, sizeof value);
}

void NSRunLoopImpl::performBlock(std::function<void()> block) {
  {
    std::lock_guard lock(mutex_);
    blocks_.push_back(std::move(block));
  }
  wake();
}

int NSRunLoopImpl::addSource(int fd, std::function<void()> onReadable) {
  int token;
  {
    std::lock_guard lock(mutex_);
    token = nextSourceToken_++;
    // The handler is shared so that serveSources can keep it alive while it runs, even if it
    // removes its own source.
    sources_[token] = Source{fd, std::make_shared<std::function<void()>>(std::move(onReadable))};
  }
  wake();
  return token;
}

void NSRunLoopImpl::removeSource(int token) {
  std::lock_guard lock(mutex_);
  sources_.erase(token);
}

void NSRunLoopImpl::schedule(const std::shared_ptr<NSTimer>& timer, double fireDate) {
  {
    std::lock_guard lock(mutex_);
    timer->fireDate_ = fireDate;
    // The sequence number separates timers with the same fire date and makes them fire in the
    // order they were scheduled. The key in timers_ must match fireDate_ and sequence_, as
    // unschedule and fireDueTimers look timers up by them.
    timer->sequence_ = nextTimerSequence_++;
    timer->loop_.store(this);
    timers_[{fireDate, timer->sequence_}] = timer;
  }
  wake();
}

void NSRunLoopImpl::unschedule(NSTimer& timer) {
  // Both destroyed outside the lock; the timer may hold the last reference to
  // its target, and the loop the last one to the timer.
  std::function<void(NSTimer&)> releasedFire;
  std::shared_ptr<NSTimer> releasedTimer;
  // Declared last so that it is destroyed first: the mutex is free by the time the two objects
  // above are released and run foreign destructors.
  std::lock_guard lock(mutex_);
  releasedFire = std::move(timer.fire_);
  // A one-shot timer invalidated from its own callback is no longer in the map, so finding nothing
  // is normal.
  auto it = timers_.find({timer.fireDate_, timer.sequence_});
  if (it != timers_.end()) {
    releasedTimer = std::move(it->second);
    timers_.erase(it);
  }
}

double NSRunLoopImpl::fireDateOf(const NSTimer& timer) const {
  std::lock_guard lock(mutex_);
  return timer.fireDate_;
}

std::optional<double> NSRunLoopImpl::nextTimerDate() const {
  std::lock_guard lock(mutex_);
  if (timers_.empty()) return std::nullopt;
  return timers_.begin()->first.first;
}

bool NSRunLoopImpl::runBlocks() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Takes the whole queue at once. Blocks queued by these blocks land in the emptied queue and
    // run in a later pass, so a block that requeues itself cannot starve sources and timers.
    batch.swap(blocks_);
  }
  for (auto& block : batch) block();
  return !batch.empty();
}

int NSRunLoopImpl::serveSources() {
  std::vector<std::pair<int, int>> tokenAndFd;
  {
    std::lock_guard lock(mutex_);
    for (auto& [token, source] : sources_) tokenAndFd.emplace_back(token, source.fd);
  }
  if (tokenAndFd.empty()) return 0;
  std::vector<pollfd> fds;
  for (auto& [token, fd] : tokenAndFd) fds.push_back({fd, POLLIN, 0});
  // Polled by the wait or the pass just now: a source added since waits for
  // the next pass.
  bool any = false;
  for (auto& ready : fds) {
    for (const auto& seen : waited_) {
      // Matched by descriptor, as sources may have come or gone since the poll. Those not polled
      // keep revents at 0.
      if (seen.fd == ready.fd) ready.revents = seen.revents;
    }
    any = any || ready.revents;
  }
  if (!any) return 0;
  int served = 0;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    // Hang-up and error count as readable too, so the handler gets to see end of file or the
    // failure from its own read.
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    std::shared_ptr<std::function<void()>> handler;
    {
      std::lock_guard lock(mutex_);
      auto it = sources_.find(tokenAndFd[i].first);
      if (it == sources_.end()) continue;  // removed by an earlier handler
      handler = it->second.onReadable;
    }
    (*handler)();
    ++served;
  }
  return served;
}

bool NSRunLoopImpl::fireDueTimers() {
  // Collects what is due now, so a timer that callbacks schedule meanwhile waits for a later pass.
  std::vector<std::shared_ptr<NSTimer>> batch;
  {
    double now = kg::now();
    std::lock_guard lock(mutex_);
    for (auto& [key, timer] : timers_) {
      // The map is sorted by fire date, so the first later one ends the search.
      if (key.first > now) break;
      batch.push_back(timer);
    }
  }
  bool fired = false;
  for (auto& timer : batch) {
    std::function<void(NSTimer&)> fire;
    {
      // A nested run inside an earlier callback may have fired or dropped it.
      double now = kg::now();
      std::lock_guard lock(mutex_);
      auto it = timers_.find({timer->fireDate_, timer->sequence_});
      if (it == timers_.end() || timer->fireDate_ > now) continue;
      timers_.erase(it);
      if (timer->repeats_) {
        double interval = std::max(timer->interval_, kMinimumRepeatInterval);
        // Skips the periods that were missed instead of firing once for each. With interval 1,
        // fire date 10 and now 12.5, missed is 2 and the next date is 13, before onGrid.
        double missed = std::floor((now - timer->fireDate_) / interval);
        timer->fireDate_ = kg::clock::onGrid(timer->fireDate_ + (missed + 1) * interval);
        // Put back before the callback runs, so that invalidate can find it there and a nested run
        // can fire it again when due.
        timers_[{timer->fireDate_, timer->sequence_}] = timer;
        fire = timer->fire_;  // a copy: invalidate may drop the original meanwhile
      } else {
        fire = std::move(timer->fire_);
      }
    }
    fired = true;
    fire(*timer);
    // Cleared after the callback, so a one-shot timer still counts as valid while it fires.
    if (!timer->repeats_) timer->loop_.store(nullptr);
  }
  return fired;
}

bool NSRunLoopImpl::servePass() {
  // What a pass serves may answer a change another process announced, so a
  // look open around a nested run knows nothing from before it.
  if (kg::OneLook::current() != 0) kg::OneLook::noteChange();
  if (!justWaited_) pollReady();
  // The wake-up must be drained before the blocks are taken. A block posted after the drain
  // signals again and ends the next wait; draining afterwards could swallow the signal of a block
  // not yet seen.
  if (waited_.front().revents & POLLIN) drainWake();
  NSRunLoop::Pass pass;
  pass.blocks = runBlocks();
  pass.sources = serveSources();
  // The poll results are used up; the next pass polls afresh unless a wait comes between.
  justWaited_ = false;
  pass.timers = fireDueTimers();
  bool worked = pass.blocks || pass.sources > 0 || pass.timers;
  if (worked && passObserver) passObserver(pass);
  return worked;
}

void NSRunLoopImpl::pollReady() {
  // The wake-up descriptor goes first, since servePass reads it from the front.
  waited_.assign(1, {wakeFd_, POLLIN, 0});
  {
    std::lock_guard lock(mutex_);
    for (auto& [token, source] : sources_) waited_.push_back({source.fd, POLLIN, 0});
  }
  if (poll(waited_.data(), waited_.size(), 0) <= 0) {
    for (auto& fd : waited_) fd.revents = 0;
  }
}

void NSRunLoopImpl::waitForWork(double realTimeoutSeconds) {
  std::vector<pollfd>& fds = waited_;
  fds.assign(1, {wakeFd_, POLLIN, 0});
  {
    std::lock_guard lock(mutex_);
    // Blocks are already queued, so there is no sleep; justWaited_ stays false and the next pass
    // does its own poll.
    if (!blocks_.empty()) return;
    for (auto& [token, source] : sources_) fds.push_back({source.fd, POLLIN, 0});
  }
  int ready;
  // Infinity cannot be converted to a timespec; a null timeout makes ppoll wait without limit.
  if (std::isinf(realTimeoutSeconds)) {
    ready = ppoll(fds.data(), fds.size(), nullptr, nullptr);
  } else {
    timespec ts = toTimespec(realTimeoutSeconds);
    ready = ppoll(fds.data(), fds.size(), &ts, nullptr);
  }
  // After a timeout or an interrupted call there is nothing to reuse, so the next pass polls for
  // itself.
  justWaited_ = ready > 0;
}

NSRunLoopImpl::RunResult NSRunLoopImpl::run(const RunRequest& request) {
  justWaited_ = false;  // what an earlier run's wait saw is old news
  Run current{request.stoppable};
  {
    std::lock_guard lock(mutex_);
    // A stop that came while no stoppable run was active ends this run before it serves anything,
    // and is used up by it.
    if (request.stoppable && pendingStop_) {
      pendingStop_ = false;
      return RunResult::Stopped;
    }
    runs_.push_back(&current);
  }
  // Takes the run off the stack on each way out, including an exception from a callback. Nested
  // runs end innermost first, so the last entry is this one.
  struct PopRun {
    NSRunLoopImpl* loop;
    ~PopRun() {
      std::lock_guard lock(loop->mutex_);
      loop->runs_.pop_back();
    }
  } popRun{this};

  for (;;) {
    if (current.stopped) return RunResult::Stopped;
    if (request.done && (*request.done)()) return RunResult::Done;
    // Deadlines are looked at after an idle pass, so work already due is served first, including a
    // timer set for exactly the deadline.
    if (servePass()) continue;
    if (current.stopped) return RunResult::Stopped;
    if (request.done && (*request.done)()) return RunResult::Done;

    double now = kg::now();
    if (now >= request.deadline) return RunResult::DeadlineReached;
    double realNow = kg::clock::realNow();
    if (realNow >= request.realDeadline) return RunResult::RealTimeout;

    // With no timers, sources or blocks, a secondary thread's loop has nothing of its own to wait
    // for. The main loop, or a run with a done condition, keeps waiting.
    if (!isMain_ && !request.done && isEmpty()) return RunResult::Finished;
    double next = nextTimerDate().value_or(kNever);
    double until = std::min(next, request.deadline);
    double realWait = request.realDeadline - realNow;
    if (kg::usingVirtualClock()) {
      // Jumps straight to the next event instead of sleeping: at 5, with a timer at 8 and a
      // deadline of 7, time moves to 7 and the run ends there after an idle pass. With neither
      // set, it waits for a wake-up or a source.
      if (isMain_ && request.movesVirtualClock && !std::isinf(until)) {
        kg::clock::setVirtualTime(until);
        continue;
      }
      // Virtual time moves only by the main thread; a clock change wakes us.
    } else {
      realWait = std::min(realWait, until - now);
    }
    waitForWork(realWait);
  }
}

void NSRunLoopImpl::stop() {
  {
    std::lock_guard lock(mutex_);
    // Searches from the innermost run outward and passes over those that may not be stopped, such
    // as the one advanceVirtualClock starts.
    auto it = runs_.rbegin();
    while (it != runs_.rend() && !(*it)->stoppable) ++it;
    if (it != runs_.rend()) {
      (*it)->stopped = true;
    } else {
      pendingStop_ = true;
    }
  }
  // A run asleep in ppoll sees its flag only once it wakes.
  wake();
}

bool NSRunLoopImpl::isEmpty() const {
  std::lock_guard lock(mutex_);
  return timers_.empty() && sources_.empty() && blocks_.empty();
}

bool NSRunLoopImpl::isRunning() const {
  std::lock_guard lock(mutex_);
  return !runs_.empty();
}

// NSRunLoop

NSRunLoop::NSRunLoop(bool isMain) : impl_(std::make_unique<NSRunLoopImpl>(isMain)) {}
NSRunLoop::~NSRunLoop() = default;

NSRunLoop& NSRunLoop::mainRunLoop() {
  // Never destroyed: other threads may still post to it while the process exits.
  static NSRunLoop* main = new NSRunLoop(true);
  return *main;
}

NSRunLoop& NSRunLoop::currentRunLoop() {
  if (kg::isMainThread()) return mainRunLoop();
  // Created on the thread's first call and destroyed when the thread ends.
  thread_local std::unique_ptr<NSRunLoop> loop(new NSRunLoop(false));
  return *loop;
}

void NSRunLoop::run() {
  impl_->run({});
}

bool NSRunLoop::runUntilDate(double deadline) {
  NSRunLoopImpl::RunRequest request;
  // Rounded by the same onGrid as timer dates, so that the two compare consistently.
  request.deadline = kg::clock::onGrid(deadline);
  return impl_->run(request) != NSRunLoopImpl::RunResult::Stopped;
}

bool NSRunLoop::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
  NSRunLoopImpl::RunRequest request;
  request.realDeadline = kg::clock::realNow() + realTimeoutSeconds;
  // Waiting for a condition leaves virtual time where it is; the timeout counts in real time.
  request.movesVirtualClock = false;
  request.done = &done;
  impl_->run(request);
  // Asked again rather than taken from the run's result, so a condition met just as the run timed
  // out or was stopped still counts.
  return done();
}

void NSRunLoop::stop() {
  impl_->stop();
}
bool NSRunLoop::isRunning() const {
  return impl_->isRunning();
}

int NSRunLoop::addFileDescriptor(int fd, std::function<void()> onReadable) {
  return impl_->addSource(fd, std::move(onReadable));
}

void NSRunLoop::removeFileDescriptor(int token) {
  impl_->removeSource(token);
}

void NSRunLoop::performBlock(std::function<void()> block) {
  impl_->performBlock(std::move(block));
}

std::optional<double> NSRunLoop::nextTimerDate() const {
  return impl_->nextTimerDate();
}

void NSRunLoop::setPassObserver(std::function<void(const Pass&)> observer) {
  impl_->passObserver = std::move(observer);
}

// NSTimer

std::shared_ptr<NSTimer> NSTimer::scheduledTimerWithTimeInterval(
    double seconds, bool repeats, std::function<void(NSTimer&)> fire) {
  if (seconds < 0 || std::isnan(seconds)) seconds = 0;
  auto timer = std::make_shared<NSTimer>(seconds, repeats, std::move(fire));
  // The timer belongs to the calling thread's loop, which must be run for it to fire.
  NSRunLoop::currentRunLoop().impl_->schedule(timer, kg::clock::onGrid(kg::now() + seconds));
  return timer;
}

void NSTimer::invalidate() {
  // The exchange lets one caller alone do the unscheduling; repeated or concurrent calls get null
  // and do nothing.
  if (auto* loop = loop_.exchange(nullptr)) loop->unschedule(*this);
}

bool NSTimer::isValid() const {
  return NSRunLoopImpl::isValid(*this);
}

double NSTimer::fireDate() const {
  auto* loop = loop_.load();
  return loop ? loop->fireDateOf(*this) : fireDate_;
}

void kg::performAfterDelay(double delay, std::function<void()> call) {
  // The returned pointer can be dropped, as the loop's own map keeps the timer alive until it
  // fires.
  NSTimer::scheduledTimerWithTimeInterval(delay, false,
                                          [call = std::move(call)](NSTimer&) { call(); });
}

void kg::advanceVirtualClock(double seconds) {
  useVirtualClock();
  double target = clock::onGrid(now() + std::max(seconds, 0.0));
  if (!isMainThread()) {
    // Another thread just sets the time and does not run the main loop's timers itself.
    clock::setVirtualTime(target);
    return;
  }
  NSRunLoopImpl::RunRequest request;
  request.deadline = target;
  // A stop called from a timer goes to an outer run, or is kept for a later one, and does not cut
  // the advance short. Advancing by 2 with timers at +1 and +3 moves to +1, fires, then moves to
  // +2 and returns.
  request.stoppable = false;
  NSRunLoop::mainRunLoop().impl_->run(request);
}

// CoreFoundation

CFRunLoopRef CFRunLoopGetCurrent() {
  return &NSRunLoop::currentRunLoop();
}
CFRunLoopRef CFRunLoopGetMain() {
  return &NSRunLoop::mainRunLoop();
}
void CFRunLoopRun() {
  NSRunLoop::currentRunLoop().run();
}
void CFRunLoopStop(CFRunLoopRef loop) {
  if (loop) loop->stop();
}
