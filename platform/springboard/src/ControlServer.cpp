/*
 * Answers kgsim's requests on the main run loop, one connection at a time. start opens the socket
 * and listen registers it; acceptOne then reads the words, has handle run them against the widget
 * host and its window, and writes the reply. The registration is dropped while a command runs and
 * renewed afterwards, because some commands run the loop themselves. A pending exit is carried out
 * only once the reply has been written.
 */
#include "ControlServer.h"

#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGFoundation/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Testing.h>

#include "Lifecycle.h"
#include "ViewText.h"
#if KG_HAVE_RENDER
#include <KGRender/Renderer.h>
#endif

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>

namespace kg::springboard {
namespace {

using kg::sim::Reply;

Reply ok(std::string body = "") {
  return {true, "", std::move(body)};
}
Reply error(std::string sentence) {
  return {false, std::move(sentence), ""};
}

// strtod stops at the first character it cannot use, so the end pointer must reach the terminator:
// "12.5" passes, while "12x" and the empty string are refused.
bool number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == 0;
}

// The verb is word 0, so a drag with two points needs 1 + 2 * 2 = 5 words, with x at words 1 and 3
// and y at words 2 and 4. When a later number is bad, out may already hold the earlier points.
bool points(const std::vector<std::string>& words, size_t count, std::vector<CGPoint>& out) {
  if (words.size() != 1 + 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    if (!number(words[1 + 2 * i], x) || !number(words[2 + 2 * i], y)) return false;
    out.push_back(CGPointMake(x, y));
  }
  return true;
}

struct Delivery {
  bool received = false;
};

void delivered(CFNotificationCenterRef, void* observer, const char*, const void*, const void*) {
  static_cast<Delivery*>(observer)->received = true;
}

}  // namespace

bool postAndWait(const std::string& name, double realTimeoutSeconds) {
  Delivery delivery;
  auto center = CFNotificationCenterGetDarwinNotifyCenter();
  // Observers run in the order they were added, so this one runs after
  // everything else in the process that observes the name.
  CFNotificationCenterAddObserver(center, &delivery, delivered, name.c_str(), nullptr,
                                  CFNotificationSuspensionBehaviorDeliverImmediately);
  notify_post(name.c_str());
  bool done =
      NSRunLoop::mainRunLoop().runUntil([&] { return delivery.received; }, realTimeoutSeconds);
  // The observer is a local of this function, so it has to be unregistered on a timeout as well; a
  // later delivery would write into a stack frame that is gone.
  CFNotificationCenterRemoveObserver(center, &delivery, name.c_str(), nullptr);
  return done;
}

bool ControlServer::start(std::string* why) {
  auto path = kg::device::hostPath(kg::sim::kControlSocketPath);
  if (!path) {
    if (why) *why = "the control socket is outside the device root";
    return false;
  }
  listenFd_ = kg::sim::listenAt(*path, why);
  if (listenFd_ < 0) return false;
  listen();
  return true;
}

// The token is kept so that acceptOne can withdraw the registration while a command runs.
void ControlServer::listen() {
  token_ = NSRunLoop::mainRunLoop().addFileDescriptor(listenFd_, [this] { acceptOne(); });
}

void ControlServer::acceptOne() {
  int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  // The read happens on the main run loop, so a client that connects and sends nothing would stall
  // the whole of SpringBoard; a receive gives up after five seconds.
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  auto words = kg::sim::readRequest(fd);
  // The registration is still in place here, so leaving early needs no call to listen.
  if (!words || words->empty()) {
    ::close(fd);
    return;
  }
  // Commands that run the loop inside (post, advance) must not take the next
  // connection before this one is answered.
  NSRunLoop::mainRunLoop().removeFileDescriptor(token_);
  setHandlingCommand(true);
  Reply reply;
  // An exception must not leave this block: the client would get no answer, the command flag would
  // stay set and the socket would stay unregistered.
  try {
    reply = handle(*words);
  } catch (const std::exception& e) {
    NSLog("SpringBoard: `%@` failed: %@", (*words)[0], e.what());
    reply = error("SpringBoard failed while handling `" + (*words)[0] + "`: " + e.what() + ".");
  }
  setHandlingCommand(false);
  auto exitStatus = pendingExit();
  // A failed command keeps its own reply, but the pending exit below still takes place.
  if (exitStatus && reply.ok) {
    reply.status = *exitStatus == kg::sim::kExitPowerDown ? "powering-off" : "restarting";
  }
  kg::sim::writeAll(fd, kg::sim::encodeReply(reply));
  ::close(fd);
  // Exiting before the write above would leave kgsim without its answer.
  if (exitStatus) exitNow(*exitStatus);
  listen();
}

// Branches test the word count along with the verb, so a known verb with the wrong arguments falls
// through to the last error.
Reply ControlServer::handle(const std::vector<std::string>& words) {
  const std::string& verb = words[0];
  const auto& window = host_.window();
  if (verb == "ping") return ok();
  if (verb == "nc" && words.size() == 2 && words[1] == "open") {
    return ok(host_.open() ? "" : "Notification Center is already open\n");
  }
  if (verb == "nc" && words.size() == 2 && words[1] == "close") {
    return ok(host_.close() ? "" : "Notification Center is already closed\n");
  }
  std::vector<CGPoint> p;
  if (verb == "tap" && points(words, 1, p)) {
    kg::ui::tap(*window, p[0]);
    return ok();
  }
  if (verb == "drag" && points(words, 2, p)) {
    kg::ui::drag(*window, p[0], p[1], 10);
    return ok();
  }
  if (verb == "rotate" && words.size() == 2) {
    // atoi gives 0 for text that is not a number, which the range check then refuses.
    int orientation = std::atoi(words[1].c_str());
    if (orientation < 1 || orientation > 4) return error("The orientation must be 1, 2, 3 or 4.");
    host_.rotate(orientation);
    return ok();
  }
  if (verb == "dump" && words.size() == 1) {
    // Pending layout is settled first, so that the dump gives the frames as they will be drawn.
    window->layoutIfNeeded();
    return ok(kg::ui::dumpJSON(*window) + "\n");
  }
  if (verb == "dump" && words.size() == 2 && words[1] == "text") {
    window->layoutIfNeeded();
    return ok(describeVisibleContent(*window));
  }
  if (verb == "snapshot" && words.size() == 3) {
#if KG_HAVE_RENDER
    double scale = 0;
    if (!number(words[2], scale) || scale <= 0) return error("The scale must be above 0.");
    window->layoutIfNeeded();
    std::string why;
    if (!kg::render::writePNG(*window, words[1], scale, &why)) {
      return error("Cannot write the snapshot " + words[1] + ": " + why + ".");
    }
    return ok(words[1] + "\n");
#else
    return error("This build of SpringBoard has no renderer, so it takes no snapshots.");
#endif
  }
  if (verb == "advance" && words.size() == 2) {
    double seconds = 0;
    if (!number(words[1], seconds) || seconds < 0) return error("Time only moves forward.");
    if (!kg::usingVirtualClock()) {
      return error("The device runs on the real clock; boot it with `kgsim boot --virtual-clock`.");
    }
    kg::advanceVirtualClock(seconds);
    return ok();
  }
  if (verb == "post" && words.size() == 2 && !words[1].empty()) {
    if (!postAndWait(words[1], 10))
      return error("The notification " + words[1] + " was not delivered.");
    return ok();
  }
  return error("SpringBoard does not understand `" + verb + "` with these arguments.");
}

}  // namespace kg::springboard
