#pragma once
// The parts of libdispatch the system uses: the main queue, the global queue
// for background work, and one-time initialisation.
#include <functional>

struct dispatch_queue_s;
using dispatch_queue_t = dispatch_queue_s*;
using dispatch_once_t = long;

inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;

// Blocks on the main queue run on the main run loop's passes, in the order
// they were queued (also inside nested runs of that loop).
dispatch_queue_t dispatch_get_main_queue();
// A concurrent queue whose blocks run on background threads.
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);
// The main queue on the main thread, the global queue anywhere else.
dispatch_queue_t dispatch_get_current_queue();

void dispatch_async(dispatch_queue_t queue, std::function<void()> block);
// Runs `block` on `queue` and waits for it. Called on the main thread for the
// main queue, it runs the block at once rather than deadlocking.
void dispatch_sync(dispatch_queue_t queue, std::function<void()> block);
// Runs `block` once per predicate for the life of the process, however many
// threads ask; callers that come while it runs wait for it. The predicate
// must start as 0 (a static or global).
void dispatch_once(dispatch_once_t* predicate, std::function<void()> block);

namespace kg {
// True when the calling code runs on the main queue (the main thread).
bool isMainQueue();
bool isMainThread();
}  // namespace kg
