/*
 * Places a device path under a root taken from the first environment variable that is set and not
 * empty. Trailing slashes go, so "/tmp/dev/" and "/private" give "/tmp/dev/private".
 */
#include "DeviceFiles.h"

#include <cstdlib>

namespace kg::device::detail {

std::string hostPath(const std::string& devicePath) {
  std::string root;
  if (const char* r = std::getenv("KG_DEVICE_ROOT"); r && *r) {
    root = r;
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    root = std::string(x) + "/kestrelgate/device";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    root = std::string(h) + "/.local/share/kestrelgate/device";
  }
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root + devicePath;
}

}  // namespace kg::device::detail
