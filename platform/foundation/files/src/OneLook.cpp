/*
 * Gives each thread a numbered look that ends early once any thread notes a change. Nested OneLook
 * objects share the outermost one's look. Numbers start at 1, so 0 means that none is open.
 */
#include <KGDeviceFiles/OneLook.h>

#include <atomic>

#include "LookedAt.h"

namespace kg {
namespace {

std::atomic<std::uint64_t> changes{0};
std::atomic<std::uint64_t> looks{0};

struct Look {
  int depth = 0;
  std::uint64_t number = 0;
  std::uint64_t changesSeen = 0;
  detail::LookedAt lookedAt;
};

thread_local Look look;

}  // namespace

OneLook::OneLook() {
  if (look.depth++ > 0) return;
  look.number = ++looks;
  look.changesSeen = changes.load();
}

OneLook::~OneLook() {
  if (--look.depth > 0) return;
  look.number = 0;
  look.lookedAt.clear();
}

std::uint64_t OneLook::current() {
  if (look.depth == 0) return 0;
  if (const auto seen = changes.load(); seen != look.changesSeen) {
    look.number = ++looks;
    // Stores the count compared above instead of loading it again, so a change noted meanwhile is
    // still caught by the next call.
    look.changesSeen = seen;
    look.lookedAt.clear();
  }
  return look.number;
}

void OneLook::noteChange() {
  ++changes;
}

detail::LookedAt* detail::lookedAt() {
  return OneLook::current() ? &look.lookedAt : nullptr;
}

}  // namespace kg
