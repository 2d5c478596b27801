/*
 * Repeats, with plain structs and direct system calls, the work an opening of the widget cannot
 * avoid. The constructor does the part needed once: it flattens the shown view tree into a list,
 * notes whether radio or host data is wanted, and opens descriptors that later openings reuse.
 * Each open() then reads the settings files, makes the host queries and rebuilds the tree from the
 * list. That rebuilding takes a single pass because a parent stands before its children in the
 * list.
 */
#include "OpeningFloor.h"

#include <KGDevice/State.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace kg::bench {
namespace {

// A button's current image wins over its background image, so a button with both counts as one
// picture. Other kinds of view give null, which the constructor takes as no picture.
std::shared_ptr<UIImage> pictureOf(const UIView& view) {
  if (auto* image = dynamic_cast<const UIImageView*>(&view)) return image->image();
  if (auto* button = dynamic_cast<const UIButton*>(&view)) {
    if (auto image = button->currentImage()) return image;
    return button->currentBackgroundImage();
  }
  return nullptr;
}

// The host interface of the default route, as the phone's "en0" is found.
std::string defaultRouteInterface() {
  std::ifstream routes("/proc/net/route");
  std::string line;
  // The first line of the table holds the column headings.
  std::getline(routes, line);
  while (std::getline(routes, line)) {
    std::istringstream fields(line);
    std::string name, destination;
    fields >> name >> destination;
    if (destination == "00000000") return name;
  }
  return "lo";
}

int openOrThrow(const char* path) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(std::string("cannot open ") + path);
  return fd;
}

// Netlink wants the body straight after its header. Both structs are 16 bytes, so the request is
// 32 bytes with no gap, and its size can serve as the message length.
struct LinkRequest {
  nlmsghdr header;
  ifinfomsg link;
};

}  // namespace

OpeningFloor::OpeningFloor(const UIView& shown) : root_(kg::files::root()) {
  // Walks the tree with a stack of views and their parents' indexes. A view is appended before its
  // children are pushed, so its index is already known to them. Siblings come off in reverse: of A
  // and B, B and everything below it are listed first.
  std::vector<std::pair<const UIView*, int>> pending{{&shown, -1}};
  while (!pending.empty()) {
    auto [view, parent] = pending.back();
    pending.pop_back();
    ShownView plain{parent, view->frame(), {}, {}};
    if (auto* label = dynamic_cast<const UILabel*>(view)) plain.text = label->text();
    // The leading slash is cut off because joining an absolute path to root_ would discard root_.
    if (auto picture = pictureOf(*view); picture && !picture->filePath().empty())
      plain.picture = root_ / picture->filePath().substr(1);
    views_.push_back(std::move(plain));
    const int index = static_cast<int>(views_.size()) - 1;
    for (const auto& child : view->subviews()) pending.emplace_back(child.get(), index);
  }
  for (const auto& page : kg::shared::readEnabledList()) {
    radios_ = radios_ || page.stringValue() == "Comm";
    host_ = host_ || page.stringValue() == "Vitals";
  }
  loadAverages_ = openOrThrow("/proc/loadavg");
  routes_ = openOrThrow("/proc/net/route");
  addressChanges_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  // Joining these groups brings address changes to this socket alone. The link queries go through
  // a second one, so their replies do not mix with notifications.
  sockaddr_nl groups{};
  groups.nl_family = AF_NETLINK;
  groups.nl_groups = RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  links_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (addressChanges_ < 0 || links_ < 0 ||
      ::bind(addressChanges_, reinterpret_cast<sockaddr*>(&groups), sizeof groups) != 0)
    throw std::runtime_error("no routing socket");
  interfaces_ = {static_cast<int>(if_nametoindex("lo")),
                 static_cast<int>(if_nametoindex(defaultRouteInterface().c_str()))};
}

OpeningFloor::~OpeningFloor() {
  for (int fd : {loadAverages_, routes_, addressChanges_, links_}) {
    if (fd >= 0) ::close(fd);
  }
}

std::size_t OpeningFloor::pictureCount() const {
  std::size_t count = 0;
  for (const auto& view : views_) count += !view.picture.empty();
  return count;
}

// What Vitals shows, asked of the host once, its figures made into texts.
void OpeningFloor::readHost() {
  auto settings = kg::readFileBytes(kg::shared::kVitalsSettingsPath);
  if (settings) plist::parse(*settings);
  char text[4096];
  std::vector<std::string> figures;
  auto figure = [&](double value) {
    std::snprintf(text, sizeof text, "%.2f", value);
    figures.emplace_back(text);
  };
  // Reading at offset 0 gets the current table again without reopening the file or seeking.
  if (::pread(routes_, text, sizeof text, 0) < 0) throw std::runtime_error("no routes");
  char changes[8192];
  // Empties the queue of address changes gathered since the last opening; the call fails at once
  // when none is left, which ends the loop.
  while (::recv(addressChanges_, changes, sizeof changes, MSG_DONTWAIT) > 0) {
  }
  for (int index : interfaces_) {
    LinkRequest request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETLINK;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.header.nlmsg_seq = ++sequence_;
    request.link.ifi_family = AF_UNSPEC;
    request.link.ifi_index = index;
    alignas(nlmsghdr) char reply[8192];
    if (::send(links_, &request, sizeof request, 0) < 0 ||
        ::recv(links_, reply, sizeof reply, 0) <= 0)
      throw std::runtime_error("no interface counters");
    figure(static_cast<double>(reinterpret_cast<nlmsghdr*>(reply)->nlmsg_len));
  }
  for (const char* folder : {"private/var/mobile", "", "private/var"}) {
    struct statfs sizes {};
    if (::statfs((root_ / folder).c_str(), &sizes) != 0)
      throw std::runtime_error("no file system sizes");
    figure(static_cast<double>(sizes.f_blocks * sizes.f_bsize));
    figure(static_cast<double>(sizes.f_bavail * sizes.f_bsize));
  }
  // One byte is held back for the terminator that sscanf needs.
  ssize_t length = ::pread(loadAverages_, text, sizeof text - 1, 0);
  if (length <= 0) throw std::runtime_error("no load averages");
  text[length] = 0;
  double averages[3] = {};
  std::sscanf(text, "%lf %lf %lf", &averages[0], &averages[1], &averages[2]);
  // The averages are already parsed into numbers here, since figure() overwrites the same text
  // buffer.
  for (double average : averages) figure(average);
}

void OpeningFloor::open() {
  for (const char* path :
       {kg::shared::kMainSettingsPath, kg::shared::kEnabledListPath, kg::shared::kOrderTablePath}) {
    auto bytes = kg::readFileBytes(path);
    if (!bytes || !plist::parse(*bytes))
      throw std::runtime_error(std::string("cannot read ") + path);
  }
  struct stat radios {};
  if (radios_ && ::stat((root_ / (kg::device::kStatePath + 1)).c_str(), &radios) != 0)
    throw std::runtime_error("no radio state");
  if (host_) readHost();

  struct PlainView {
    CGRect frame;
    std::string text;
    std::vector<std::unique_ptr<PlainView>> children;
  };
  // Finds a view's node by its list index. The pointers stay valid because moving a unique_ptr
  // into its parent, or growing the parent's vector, does not move the node itself. The tree is
  // freed on return, so that cost belongs to the opening too.
  std::vector<PlainView*> made;
  made.reserve(views_.size());
  std::unique_ptr<PlainView> top;
  for (const auto& shown : views_) {
    if (!shown.picture.empty()) {
      struct stat picture {};
      if (::stat(shown.picture.c_str(), &picture) != 0)
        throw std::runtime_error("no picture " + shown.picture.string());
    }
    auto view = std::make_unique<PlainView>(PlainView{shown.frame, shown.text, {}});
    made.push_back(view.get());
    if (shown.parent < 0) {
      top = std::move(view);
    } else {
      made[static_cast<std::size_t>(shown.parent)]->children.push_back(std::move(view));
    }
  }
}

}  // namespace kg::bench
