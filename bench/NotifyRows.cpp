// notify_post here to the callback in another process, against one Unix
// datagram sent to each observing process: with one observer and with twenty.
// Every observer takes both, on one run loop, and the two are sent in turn,
// so that both are timed at the same processes under the same load.
#include <CoreFoundation/notify.h>
#include <KGDeviceFiles/DevicePath.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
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
constexpr int kWarmUp = 100;
constexpr const char* kName = "com.example.bench.notify";

using Children = std::vector<std::unique_ptr<ChildProcess>>;

// One datagram to each observer's address in one call; a receiver whose queue
// is full is passed over, as notify_post does.
class Datagrams {
 public:
  explicit Datagrams(const std::vector<std::string>& names)
      : addresses_(names.size()), messages_(names.size()) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      auto& address = addresses_[i];
      address.sun_family = AF_UNIX;
      std::memcpy(address.sun_path + 1, names[i].data(), names[i].size());
      auto& header = messages_[i].msg_hdr;
      header.msg_name = &address;
      header.msg_namelen =
          static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + names[i].size());
      header.msg_iov = &byte_;
      header.msg_iovlen = 1;
    }
  }
  ~Datagrams() { close(fd_); }
  Datagrams(const Datagrams&) = delete;
  Datagrams& operator=(const Datagrams&) = delete;

  void send() {
    for (std::size_t next = 0; next < messages_.size();) {
      int sent = sendmmsg(fd_, messages_.data() + next,
                          static_cast<unsigned>(messages_.size() - next), MSG_DONTWAIT);
      next += sent > 0 ? static_cast<std::size_t>(sent) : 1;
    }
  }

 private:
  char wake_ = 1;
  iovec byte_{&wake_, 1};
  std::vector<sockaddr_un> addresses_;
  std::vector<mmsghdr> messages_;
  int fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
};

struct Latencies {
  double notify = 0;
  double datagram = 0;
};

// Median microseconds from sending until every observer has stamped its
// wake-up (so that no observer's place in the order favours either), for a
// post and for a datagram, taken in turn.
Latencies medianLatencies(int observers) {
  const std::string prefix = "kgbench-notify/" + std::to_string(getpid()) + "/";
  std::vector<std::string> addresses;
  Children children;
  for (int i = 0; i < observers; ++i) {
    addresses.push_back(prefix + std::to_string(i));
    children.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{KG_NOTIFY_HELPER, "stamp", kName, addresses.back()}));
    if (children.back()->readLine(10) != "ready")
      throw std::runtime_error("an observer did not start");
  }
  Datagrams datagrams(addresses);
  std::vector<double> notify, datagram;
  for (int i = 0; i < 2 * (kPosts + kWarmUp); ++i) {
    const bool posts = i % 2 == 0;
    double sent = monotonicMicros();
    if (posts) {
      notify_post(kName);
    } else {
      datagrams.send();
    }
    double last = 0;
    for (auto& child : children) {
      auto line = child->readLine(10);
      if (!line) throw std::runtime_error("no delivery after " + std::to_string(i) + " sends");
      last = std::max(last, std::stod(*line) / 1e3);
    }
    if (i < 2 * kWarmUp) continue;
    (posts ? notify : datagram).push_back(last - sent);
  }
  return {median(std::move(notify)), median(std::move(datagram))};
}

}  // namespace

Rows notifyRows() {
  std::string pattern = (fs::temp_directory_path() / "kgbench-notify-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  kg::files::setRoot(pattern);
  Rows rows;
  for (int observers : {1, 20}) {
    std::string what = "notify_post → callback in another process, p50, " +
                       std::to_string(observers) +
                       (observers == 1 ? " observer" : " observers, the last");
    auto latencies = medianLatencies(observers);
    rows.push_back({what, latencies.notify, latencies.datagram, "µs",
                    observers == 1 ? "one datagram to the same observer's run loop, sent in turn"
                                   : "one datagram to each in one call, until the last has woken"});
  }
  std::error_code ec;
  fs::remove_all(pattern, ec);
  return rows;
}

}  // namespace kg::bench
