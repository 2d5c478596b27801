#pragma once
// One look at the device's files. A task made of many readers that each read
// what they need themselves (Notification Center's opening, every page
// reading its settings and the radios) would look at the same file again and
// again within microseconds. While a OneLook lives on a thread, what that
// thread finds out about a file's identity, and that the device root is still
// its folder, holds for the rest of the look: the task sees the files as one
// instant showed them, and a change another process makes meanwhile shows at
// the next task. A change this process makes through the device-file calls
// ends what every look took as known.
#include <cstdint>

namespace kg {

class OneLook {
 public:
  OneLook();
  ~OneLook();
  OneLook(const OneLook&) = delete;
  OneLook& operator=(const OneLook&) = delete;

  // Names what this thread's look knows now: 0 outside a look, and another
  // number once this process has changed a file since. What a reader kept
  // under one number holds while the number is the same.
  static std::uint64_t current();
  // Called by every call that changes a device file.
  static void noteChange();
};

}  // namespace kg
