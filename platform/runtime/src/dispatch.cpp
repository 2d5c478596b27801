/*
 * Runs blocks through two static queues, each no more than a flag. Main-queue blocks go to the
 * main run loop; the global queue gives each asynchronous block a detached thread, so these have
 * no order among themselves, and runs synchronous ones in the caller. One-time blocks keep their
 * state in the caller's predicate.
 */
#include <Foundation/NSRunLoop.h>
#include <dispatch/dispatch.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

struct dispatch_queue_s {
  bool isMain;
};

namespace {

dispatch_queue_s mainQueue{true};
dispatch_queue_s globalQueue{false};

constexpr dispatch_once_t kOnceRunning = 1;
constexpr dispatch_once_t kOnceDone = ~0L;

}  // namespace

dispatch_queue_t dispatch_get_main_queue() {
  return &mainQueue;
}
dispatch_queue_t dispatch_get_global_queue(long, unsigned long) {
  return &globalQueue;
}
dispatch_queue_t dispatch_get_current_queue() {
  return kg::isMainThread() ? &mainQueue : &globalQueue;
}

void dispatch_async(dispatch_queue_t queue, std::function<void()> block) {
  if (!queue || !block) return;
  if (queue->isMain) {
    NSRunLoop::mainRunLoop().performBlock(std::move(block));
  } else {
    std::thread(std::move(block)).detach();
  }
}

void dispatch_sync(dispatch_queue_t queue, std::function<void()> block) {
  if (!queue || !block) return;
  // On the main thread, waiting for its own run loop would never end.
  if (!queue->isMain || kg::isMainThread()) {
    block();
    return;
  }
  std::promise<void> finished;
  // Capturing by reference works because this frame waits until the block has run.
  NSRunLoop::mainRunLoop().performBlock([&] {
    block();
    finished.set_value();
  });
  finished.get_future().wait();
}

void dispatch_once(dispatch_once_t* predicate, std::function<void()> block) {
  std::atomic_ref<dispatch_once_t> state(*predicate);
  if (state.load(std::memory_order_acquire) == kOnceDone) return;
  dispatch_once_t expected = 0;
  if (state.compare_exchange_strong(expected, kOnceRunning, std::memory_order_acq_rel)) {
    block();
    state.store(kOnceDone, std::memory_order_release);
    state.notify_all();
    return;
  }
  while ((expected = state.load(std::memory_order_acquire)) != kOnceDone) {
    // Threads that lost the exchange sleep here until the winner's block has returned.
    state.wait(expected, std::memory_order_acquire);
  }
}

bool kg::isMainThread() {
  return gettid() == getpid();
}
bool kg::isMainQueue() {
  return isMainThread();
}
