// notify_post here to the callback in another process, against one Unix
// datagram sent to each observing process: with one observer and with twenty
// (the one timed is the last to be sent its wake-up in the floor).
#include <CoreFoundation/notify.h>
#include <KGFoundation/DevicePath.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../platform/runtime/tests/ChildProcess.h"
#include "BenchSupport.h"

namespace fs = std::filesystem;

namespace kg::bench {
namespace {

constexpr int kPosts = 2000;
constexpr const char* kName = "com.example.bench.notify";

using Children = std::vector<std::unique_ptr<ChildProcess>>;

// The children, the timed one last; each has said "ready".
Children start(int count,
               const std::function<std::vector<std::string>(int index, bool timed)>& argv) {
  Children children;
  for (int i = 0; i < count; ++i) {
    children.push_back(std::make_unique<ChildProcess>(argv(i, i == count - 1)));
    if (children.back()->readLine(10) != "ready")
      throw std::runtime_error("a helper did not start");
  }
  return children;
}

// The median microseconds from `send` to the timed child's stamp.
double medianLatency(ChildProcess& timed, const std::function<void()>& send) {
  std::vector<double> latencies;
  for (int i = 0; i < kPosts + 100; ++i) {
    double sent = monotonicMicros();
    send();
    auto line = timed.readLine(10);
    if (!line) throw std::runtime_error("no delivery after " + std::to_string(i) + " posts");
    if (i >= 100) latencies.push_back(std::stod(*line) / 1e3 - sent);
  }
  return median(std::move(latencies));
}

double notifyLatency(int observers) {
  auto children = start(observers, [](int, bool timed) {
    return std::vector<std::string>{KG_NOTIFY_HELPER, timed ? "stamp" : "sink", kName};
  });
  return medianLatency(*children.back(), [] { notify_post(kName); });
}

double datagramLatency(int observers) {
  const std::string prefix = "kgbench-floor/" + std::to_string(getpid()) + "/";
  auto children = start(observers, [&](int index, bool timed) {
    return std::vector<std::string>{binary("kg_floor_datagram"), timed ? "stamp" : "sink",
                                    prefix + std::to_string(index)};
  });
  std::vector<sockaddr_un> addresses(static_cast<std::size_t>(observers));
  std::vector<mmsghdr> messages(static_cast<std::size_t>(observers));
  static char wake = 1;
  iovec byte{&wake, 1};
  for (int i = 0; i < observers; ++i) {
    std::string name = prefix + std::to_string(i);
    auto& address = addresses[static_cast<std::size_t>(i)];
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    auto& message = messages[static_cast<std::size_t>(i)];
    message = {};
    message.msg_hdr.msg_name = &address;
    message.msg_hdr.msg_namelen =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    message.msg_hdr.msg_iov = &byte;
    message.msg_hdr.msg_iovlen = 1;
  }
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // A receiver whose queue is full is passed over, as notify_post does.
  double latency = medianLatency(*children.back(), [&] {
    for (std::size_t next = 0; next < messages.size();) {
      int sent = sendmmsg(fd, messages.data() + next, static_cast<unsigned>(messages.size() - next),
                          MSG_DONTWAIT);
      next += sent > 0 ? static_cast<std::size_t>(sent) : 1;
    }
  });
  close(fd);
  return latency;
}

}  // namespace

Rows notifyRows() {
  std::string pattern = (fs::temp_directory_path() / "kgbench-notify-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  kg::device::setRoot(pattern);
  Rows rows;
  for (int observers : {1, 20}) {
    std::string what = "notify_post → callback in another process, p50, " +
                       std::to_string(observers) + (observers == 1 ? " observer" : " observers");
    double now = notifyLatency(observers);
    double floor = datagramLatency(observers);
    rows.push_back({what, now, floor, "µs",
                    observers == 1 ? "one AF_UNIX datagram wake-up"
                                   : "one datagram to each, the timed one last"});
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
  return rows;
}

}  // namespace kg::bench
