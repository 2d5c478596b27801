/*
 * Asks the Linux kernel over netlink for the host's interface addresses and traffic counters. One
 * process-wide object holds a socket subscribed to change announcements, a second socket for
 * requests, and the names and addresses last read. Each call first drains the announcements and
 * repeats the full reading, links before addresses, only if something was announced or nothing is
 * kept. Addresses go out as a shared snapshot, while counters are read anew on each call. A mutex
 * guards all of this state, and a forked child drops the sockets and addresses and starts over.
 */
#include "HostNetlink.h"

#include <KGDeviceFiles/SafeFile.h>
#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>

namespace kg::sys {
namespace {

using kg::files::UniqueFd;

// With groups 0 the socket carries only answers to its own requests; other masks subscribe it to
// the kernel's multicast announcements. It is non-blocking, so ask() can bound its wait with poll.
// The result is empty when the socket cannot be made or bound.
UniqueFd routingSocket(unsigned groups) {
  UniqueFd fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = groups;
  if (fd && ::bind(fd.get(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return {};
  return fd;
}

// The fixed header of a message, or null when the message is too short for it.
template <class Header>
const Header* headerOf(const nlmsghdr& message) {
  if (message.nlmsg_len < NLMSG_LENGTH(sizeof(Header))) return nullptr;
  return static_cast<const Header*>(NLMSG_DATA(&message));
}

// Every attribute of a message whose fixed header is `Header`.
template <class Header>
void forEachAttribute(const nlmsghdr& message, const std::function<void(const rtattr&)>& take) {
  if (message.nlmsg_len < NLMSG_LENGTH(sizeof(Header))) return;
  int length = static_cast<int>(message.nlmsg_len - NLMSG_LENGTH(sizeof(Header)));
  const auto* header = static_cast<const Header*>(NLMSG_DATA(&message));
  const auto* attribute = reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(header) +
                                                          NLMSG_ALIGN(sizeof(Header)));
  // RTA_OK checks each attribute against the bytes left, so a cut-off or malformed one ends the
  // walk instead of being read past the message.
  for (; RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) take(*attribute);
}

// Sets only the bytes the prefix covers, so the caller must pass a zeroed mask.
void setPrefixMask(sockaddr_storage& mask, int family, unsigned prefix) {
  if (family == AF_INET) {
    auto& in = reinterpret_cast<sockaddr_in&>(mask);
    in.sin_family = AF_INET;
    // Prefix 24 shifts by 8 and gives 255.255.255.0. Prefix 0 is handled apart because shifting a
    // 32-bit value by 32 is undefined.
    in.sin_addr.s_addr = prefix == 0 ? 0 : htonl(~0u << (32 - std::min(prefix, 32u)));
    return;
  }
  auto& in6 = reinterpret_cast<sockaddr_in6&>(mask);
  in6.sin6_family = AF_INET6;
  // Each round uses up to 8 bits of the prefix: 60 gives seven bytes of 0xff, then 0xff00 >> 4 cut
  // to its low byte, 0xf0.
  for (unsigned byte = 0; byte < 16 && prefix > 0; ++byte, prefix -= std::min(prefix, 8u)) {
    in6.sin6_addr.s6_addr[byte] = static_cast<std::uint8_t>(0xff00 >> std::min(prefix, 8u));
  }
}

// Accepts a payload only when its size is exactly that of the family's address; otherwise returns
// false with `out` unchanged.
bool setAddress(sockaddr_storage& out, int family, const rtattr& attribute, int index) {
  const void* bytes = RTA_DATA(&attribute);
  const auto size = RTA_PAYLOAD(&attribute);
  if (family == AF_INET && size == sizeof(in_addr)) {
    auto& in = reinterpret_cast<sockaddr_in&>(out);
    in.sin_family = AF_INET;
    std::memcpy(&in.sin_addr, bytes, size);
    return true;
  }
  if (family == AF_INET6 && size == sizeof(in6_addr)) {
    auto& in6 = reinterpret_cast<sockaddr_in6&>(out);
    in6.sin6_family = AF_INET6;
    std::memcpy(&in6.sin6_addr, bytes, size);
    // Link-local addresses are ambiguous without their interface, so only these carry its index as
    // scope.
    if (IN6_IS_ADDR_LINKLOCAL(&in6.sin6_addr) || IN6_IS_ADDR_MC_LINKLOCAL(&in6.sin6_addr)) {
      in6.sin6_scope_id = static_cast<std::uint32_t>(index);
    }
    return true;
  }
  return false;
}

// An address message as getifaddrs(3) reads it: the local address when there
// is one, else the address; the broadcast address, else (point to point) the
// address beside a local one.
std::optional<HostAddress> addressOf(const nlmsghdr& message,
                                     const std::map<int, std::string>& names) {
  const auto* header = headerOf<ifaddrmsg>(message);
  if (!header) return std::nullopt;
  const int family = header->ifa_family;
  const int index = static_cast<int>(header->ifa_index);
  auto name = names.find(index);
  // The names come from the link reading made just before; an address whose link is not in it,
  // such as one that appeared in between, is skipped.
  if ((family != AF_INET && family != AF_INET6) || name == names.end()) return std::nullopt;
  std::optional<sockaddr_storage> address, local, broadcast;
  forEachAttribute<ifaddrmsg>(message, [&](const rtattr& a) {
    auto take = [&](std::optional<sockaddr_storage>& into) {
      sockaddr_storage s{};
      if (setAddress(s, family, a, index)) into = s;
    };
    if (a.rta_type == IFA_ADDRESS) take(address);
    if (a.rta_type == IFA_LOCAL) take(local);
    if (a.rta_type == IFA_BROADCAST) take(broadcast);
  });
  if (!address && !local) return std::nullopt;
  HostAddress entry{name->second, local ? *local : *address, {}, std::nullopt};
  setPrefixMask(entry.netmask, family, header->ifa_prefixlen);
  if (broadcast) {
    entry.destination = broadcast;
  } else if (local && address) {
    entry.destination = address;
  }
  return entry;
}

// Prefers the 64-bit statistics whichever order the attributes come in: `wide` stops a later
// 32-bit record from replacing them. With neither record the counters stay zero.
InterfaceCounters countersOf(const nlmsghdr& message) {
  InterfaceCounters counters;
  bool wide = false;
  forEachAttribute<ifinfomsg>(message, [&](const rtattr& a) {
    if (a.rta_type == IFLA_STATS64 && RTA_PAYLOAD(&a) >= sizeof(rtnl_link_stats64)) {
      rtnl_link_stats64 s;
      // Copied out because attributes are aligned to 4 bytes only, less than 64-bit fields may
      // need.
      std::memcpy(&s, RTA_DATA(&a), sizeof s);
      counters = {s.rx_bytes, s.rx_packets, s.rx_errors, s.tx_bytes, s.tx_packets, s.tx_errors};
      wide = true;
    } else if (!wide && a.rta_type == IFLA_STATS && RTA_PAYLOAD(&a) >= sizeof(rtnl_link_stats)) {
      rtnl_link_stats s;
      std::memcpy(&s, RTA_DATA(&a), sizeof s);
      counters = {s.rx_bytes, s.rx_packets, s.rx_errors, s.tx_bytes, s.tx_packets, s.tx_errors};
    }
  });
  return counters;
}

std::optional<std::string> linkName(const nlmsghdr& message) {
  std::optional<std::string> name;
  forEachAttribute<ifinfomsg>(message, [&](const rtattr& a) {
    if (a.rta_type == IFLA_IFNAME && RTA_PAYLOAD(&a) > 0) {
      // strnlen ends the name at its NUL, or at the end of the payload if there is none.
      name = std::string(static_cast<const char*>(RTA_DATA(&a)),
                         strnlen(static_cast<const char*>(RTA_DATA(&a)), RTA_PAYLOAD(&a)));
    }
  });
  return name;
}

// The public calls take mutex_; the private functions expect it to be held, except
// forgetInChild(), which replaces it.
class HostInterfaces {
 public:
  HostInterfaces() {
    ::pthread_atfork(nullptr, nullptr, [] { instance().forgetInChild(); });
  }
  static HostInterfaces& instance() {
    // Never deleted, so the fork handler and calls made while the process exits still find it.
    static auto* interfaces = new HostInterfaces;
    return *interfaces;
  }

  // Null when the kernel could not be read. A later reading swaps in a new vector rather than
  // changing this one, so callers may go on using it without the lock.
  std::shared_ptr<const std::vector<HostAddress>> addresses() {
    std::lock_guard lock(mutex_);
    return fresh() ? addresses_ : nullptr;
  }

  // Names that match no kept link, and links the kernel refuses to report, are absent from the
  // result rather than zero.
  std::map<std::string, InterfaceCounters> counters(const std::vector<std::string>& names) {
    std::map<std::string, InterfaceCounters> all;
    std::lock_guard lock(mutex_);
    std::map<std::string, InterfaceCounters> dumped;
    if (!fresh(&dumped)) return all;
    for (const auto& [index, name] : names_) {
      if (std::find(names.begin(), names.end(), name) == names.end()) continue;
      // A reading of the links made just now holds them already.
      if (auto it = dumped.find(name); it != dumped.end()) {
        all[name] = it->second;
        continue;
      }
      ifinfomsg link{};
      link.ifi_family = AF_UNSPEC;
      link.ifi_index = index;
      // Without NLM_F_DUMP the kernel answers for the one link with this index.
      ask(RTM_GETLINK, 0, link, [&](const nlmsghdr& message) {
        if (message.nlmsg_type == RTM_NEWLINK) all[name] = countersOf(message);
      });
    }
    return all;
  }

 private:
  // The kept names and addresses, read again when the kernel has announced a
  // change since (or lost announcements, its queue full); a reading made now
  // leaves each link's counters in `counters`. Called under mutex_.
  bool fresh(std::map<std::string, InterfaceCounters>* counters = nullptr) {
    if (!open()) return false;
    // A non-null addresses_ also marks names_ as current; the two are replaced together.
    if (addresses_ && !announced()) return true;
    std::map<int, std::string> names;
    std::map<std::string, InterfaceCounters> read;
    bool ok = ask(RTM_GETLINK, NLM_F_DUMP, ifinfomsg{}, [&](const nlmsghdr& message) {
      const auto* header = headerOf<ifinfomsg>(message);
      if (message.nlmsg_type != RTM_NEWLINK || !header) return;
      auto name = linkName(message);
      if (!name) return;
      names[header->ifi_index] = *name;
      read[*name] = countersOf(message);
    });
    auto addresses = std::make_shared<std::vector<HostAddress>>();
    // Runs second because addressOf() turns interface indexes into names through the map just
    // filled.
    ok = ok && ask(RTM_GETADDR, NLM_F_DUMP, ifaddrmsg{}, [&](const nlmsghdr& message) {
           if (message.nlmsg_type != RTM_NEWADDR) return;
           if (auto entry = addressOf(message, names)) addresses->push_back(std::move(*entry));
         });
    if (!ok) {
      // Dropping the old addresses forces a full reading on the next call, since the announcement
      // that prompted this one has already been consumed.
      addresses_.reset();
      return false;
    }
    names_ = std::move(names);
    addresses_ = std::move(addresses);
    if (counters) *counters = std::move(read);
    return true;
  }

  // Announcements are subscribed to before the first reading, so that none
  // made after it can be missed.
  bool open() {
    if (!announcements_) {
      announcements_ = routingSocket(RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR);
      // Changes made while no socket was listening went unannounced, so what was kept can't be
      // relied on.
      addresses_.reset();
    }
    if (!queries_) queries_ = routingSocket(0);
    return announcements_ && queries_;
  }

  // Empties the queue without looking at the messages, so a burst of changes costs one new
  // reading.
  bool announced() {
    bool any = false;
    char buffer[8192];
    for (;;) {
      ssize_t n = ::recv(announcements_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0 || (n < 0 && errno == ENOBUFS)) {
        any = true;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return any;
      } else if (n >= 0 || errno != EINTR) {
        // A socket that no longer listens is made again at the next reading.
        announcements_ = UniqueFd();
        return true;
      }
    }
  }

  // Sends one request and hands each message of its answer to `take`; false
  // when the kernel refuses it or the answer cannot be read whole.
  template <class Body>
  bool ask(int type, int flags, const Body& body,
           const std::function<void(const nlmsghdr&)>& take) {
    struct {
      nlmsghdr header;
      Body body;
    } request{};
    const std::uint32_t sequence = ++sequence_;
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(Body));
    request.header.nlmsg_type = static_cast<std::uint16_t>(type);
    request.header.nlmsg_flags = static_cast<std::uint16_t>(NLM_F_REQUEST | flags);
    request.header.nlmsg_seq = sequence;
    request.body = body;
    if (::send(queries_.get(), &request, request.header.nlmsg_len, 0) < 0) return fail();
    for (;;) {
      // MSG_TRUNC makes recv return the datagram's full length even when it exceeds the buffer,
      // which is how the check below notices a cut answer.
      ssize_t n = ::recv(queries_.get(), buffer_, sizeof buffer_, MSG_TRUNC);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        // The kernel answers within the request; this wait is only a bound.
        pollfd ready{queries_.get(), POLLIN, 0};
        if (::poll(&ready, 1, 1000) == 1) continue;
        return fail();
      }
      if (n <= 0 || static_cast<std::size_t>(n) > sizeof buffer_) return fail();
      int left = static_cast<int>(n);
      for (auto* message = reinterpret_cast<const nlmsghdr*>(buffer_); NLMSG_OK(message, left);
           message = NLMSG_NEXT(message, left)) {
        // Skips leftovers of an earlier request, whose sequence number differs.
        if (message->nlmsg_seq != sequence) continue;
        if (message->nlmsg_type == NLMSG_DONE) return true;
        // A refusal (a link gone meanwhile) ends the answer; the socket goes on.
        if (message->nlmsg_type == NLMSG_ERROR) {
          const auto* error = headerOf<nlmsgerr>(*message);
          return error && error->error == 0;
        }
        take(*message);
        // A single answer has no NLM_F_MULTI flag and no closing NLMSG_DONE, so waiting for more
        // would run into the timeout.
        if (!(message->nlmsg_flags & NLM_F_MULTI)) return true;
      }
    }
  }

  // A socket that lost its place in an answer is not used again.
  bool fail() {
    queries_ = UniqueFd();
    return false;
  }

  // The child's descriptors refer to the same sockets as the parent's, and each process would take
  // messages meant for the other. With addresses_ empty, the next call opens new sockets and reads
  // everything again.
  void forgetInChild() {
    queries_ = UniqueFd();
    announcements_ = UniqueFd();
    addresses_.reset();
    new (&mutex_) std::mutex;  // a thread of the parent may have held it
  }

  std::mutex mutex_;
  UniqueFd queries_, announcements_;
  std::uint32_t sequence_ = 0;
  // Aligned because ask() reads message headers in place; shared by all requests, hence used only
  // under mutex_.
  alignas(nlmsghdr) char buffer_[65536];
  std::map<int, std::string> names_;
  std::shared_ptr<const std::vector<HostAddress>> addresses_;
};

}  // namespace

std::shared_ptr<const std::vector<HostAddress>> hostAddresses() {
  return HostInterfaces::instance().addresses();
}

std::map<std::string, InterfaceCounters> hostLinkCounters(const std::vector<std::string>& names) {
  return HostInterfaces::instance().counters(names);
}

}  // namespace kg::sys
