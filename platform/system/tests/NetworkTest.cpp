// Reachability follows the device's radios; socket streams open over real
// TCP and report through the run loop.
#include <CFNetwork/CFSocketStream.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <SystemConfiguration/SCNetworkReachability.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

using kg::device::Radio;

// Builds the address in the phone's layout, which has a length byte that the host's sockaddr_in
// lacks. The port is stored in network byte order.
kg::bsd::sockaddr_in phoneAddress(const char* dotted, int port = 0) {
  kg::bsd::sockaddr_in a{};
  a.sin_len = sizeof a;
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  ::inet_pton(AF_INET, dotted, &a.sin_addr);
  return a;
}

// The result points into the argument. For a temporary, as in plain(phoneAddress(...)), it is
// valid only until the end of the full expression.
const kg::bsd::sockaddr* plain(const kg::bsd::sockaddr_in& a) {
  return reinterpret_cast<const kg::bsd::sockaddr*>(&a);
}

// Callbacks arrive through the run loop, so waiting means running it, not sleeping. Tests assert
// the result, so an event that never comes fails the test instead of hanging it.
bool waitOnMainLoop(const std::function<bool()>& done) {
  return NSRunLoop::mainRunLoop().runUntil(done, 10);
}

class NetworkTest : public kg::testing::TemporaryDeviceTest {
 protected:
  // Runs once, before the first test of the suite. The tests then move time on themselves with
  // advanceVirtualClock().
  static void SetUpTestSuite() { kg::useVirtualClock(); }
};

// Walks one device through WiFi, cellular only, airplane mode and back. The callback count is
// carried from step to step, so the order of the steps matters.
TEST_F(NetworkTest, ReachabilityFollowsWiFiAndCellularDataAndCallsTheScheduledCallback) {
  kg::device::RadioOwner owner;
  auto linkLocal =
      SCNetworkReachabilityCreateWithAddress(nullptr, plain(phoneAddress("169.254.0.0")));
  auto loopback = SCNetworkReachabilityCreateWithAddress(nullptr, plain(phoneAddress("127.0.0.1")));
  auto named = SCNetworkReachabilityCreateWithName(nullptr, "www.example.com");
  ASSERT_TRUE(linkLocal && loopback && named);
  EXPECT_FALSE(SCNetworkReachabilityCreateWithName(nullptr, ""));
  auto flagsOf = [](const SCNetworkReachabilityRef& target) {
    // Starts with every bit set, so a call that left the flags untouched could not pass for "not
    // reachable", which is 0.
    SCNetworkReachabilityFlags flags = 0xffffffff;
    EXPECT_TRUE(SCNetworkReachabilityGetFlags(target, &flags));
    return flags;
  };
  EXPECT_EQ(flagsOf(linkLocal),
            kSCNetworkReachabilityFlagsReachable | kSCNetworkReachabilityFlagsIsDirect);
  EXPECT_EQ(flagsOf(named), kSCNetworkReachabilityFlagsReachable);

  struct Seen {
    std::vector<SCNetworkReachabilityFlags> flags;
  } seen;
  // The context has no retain or release function, so seen must outlive the scheduling; the test
  // unschedules the target before seen goes away.
  SCNetworkReachabilityContext context{0, &seen, nullptr, nullptr, nullptr};
  ASSERT_TRUE(SCNetworkReachabilitySetCallback(
      named,
      [](SCNetworkReachabilityRef, SCNetworkReachabilityFlags flags, void* info) {
        // The callback is a plain function pointer and can capture nothing, so it reaches the list
        // through info.
        static_cast<Seen*>(info)->flags.push_back(flags);
      },
      &context));
  ASSERT_TRUE(SCNetworkReachabilityScheduleWithRunLoop(named, CFRunLoopGetCurrent(),
                                                       kCFRunLoopDefaultMode));

  // WiFi off: only the cellular network is left.
  kg::device::setRadioEnabled(Radio::WiFi, false);
  kg::advanceVirtualClock(1.1);
  ASSERT_TRUE(waitOnMainLoop([&] { return !seen.flags.empty(); }));
  EXPECT_EQ(seen.flags.back(), kSCNetworkReachabilityFlagsReachable |
                                   kSCNetworkReachabilityFlagsIsWWAN |
                                   kSCNetworkReachabilityFlagsTransientConnection);
  // The link-local target depends on WiFi alone: cellular still reaches the named host, but not
  // this address.
  EXPECT_EQ(flagsOf(linkLocal), 0u);

  // Airplane mode: nothing is reachable but the device itself.
  kg::device::setRadioEnabled(Radio::AirplaneMode, true);
  kg::advanceVirtualClock(0.6);
  // The count must be exactly 2: one call for losing WiFi and one for losing the cellular network.
  ASSERT_TRUE(waitOnMainLoop([&] { return seen.flags.size() == 2; }));
  EXPECT_EQ(seen.flags.back(), 0u);
  EXPECT_EQ(flagsOf(loopback), kSCNetworkReachabilityFlagsReachable |
                                   kSCNetworkReachabilityFlagsIsLocalAddress |
                                   kSCNetworkReachabilityFlagsIsDirect);

  // Unscheduled, the callback is not called again.
  EXPECT_TRUE(SCNetworkReachabilityUnscheduleFromRunLoop(named, CFRunLoopGetCurrent(),
                                                         kCFRunLoopDefaultMode));
  // The first call already removed the target from this loop and mode, so there is nothing left to
  // remove.
  EXPECT_FALSE(SCNetworkReachabilityUnscheduleFromRunLoop(named, CFRunLoopGetCurrent(),
                                                          kCFRunLoopDefaultMode));
  // Leaving airplane mode is a change that a scheduled target would report. The count staying at 2
  // therefore shows that unscheduling took effect.
  kg::device::setRadioEnabled(Radio::AirplaneMode, false);
  kg::advanceVirtualClock(0.6);
  kg::advanceVirtualClock(0);
  EXPECT_EQ(seen.flags.size(), 2u);
}

// A listener on a loopback port; closed with the object.
struct Listener {
  // Member initialisers run before the constructor's body, so the socket exists by the time it is
  // bound.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  Listener() {
    sockaddr_in a{};
    // The port stays 0 from the initialisation, which lets the kernel pick a free one. It is known
    // only after the bind, so it is read back with getsockname and turned into host byte order.
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd, 4);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd); }
};

// One list per stream: the order of events is checked within each stream, but not between the two.
struct Events {
  std::vector<CFStreamEventType> write, read;
};

// Here info is the Events object given in the client context, which must live as long as the
// stream may report.
void onWrite(CFWriteStreamRef, CFStreamEventType type, void* info) {
  static_cast<Events*>(info)->write.push_back(type);
}
void onRead(CFReadStreamRef, CFStreamEventType type, void* info) {
  static_cast<Events*>(info)->read.push_back(type);
}

TEST_F(NetworkTest, AStreamToALoopbackListenerOpensCarriesBytesAndEnds) {
  Listener listener;
  CFReadStreamRef read;
  CFWriteStreamRef write;
  CFStreamCreatePairWithSocketToHost(nullptr, "127.0.0.1",
                                     static_cast<std::uint32_t>(listener.port), &read, &write);
  ASSERT_TRUE(read && write);
  Events events;
  CFStreamClientContext context{0, &events, nullptr, nullptr, nullptr};
  constexpr CFOptionFlags kAll = kCFStreamEventOpenCompleted | kCFStreamEventHasBytesAvailable |
                                 kCFStreamEventCanAcceptBytes | kCFStreamEventErrorOccurred |
                                 kCFStreamEventEndEncountered;
  // The clients are set and the streams scheduled before opening, so that the first event already
  // has somewhere to go.
  ASSERT_TRUE(CFWriteStreamSetClient(write, kAll, onWrite, &context));
  ASSERT_TRUE(CFReadStreamSetClient(read, kAll, onRead, &context));
  CFWriteStreamScheduleWithRunLoop(write, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
  CFReadStreamScheduleWithRunLoop(read, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
  ASSERT_TRUE(CFWriteStreamOpen(write));
  ASSERT_TRUE(CFReadStreamOpen(read));
  // A stream can be opened only once; the second attempt is refused.
  EXPECT_FALSE(CFWriteStreamOpen(write));
  // Nothing is reported inside the open calls: only through the run loop.
  EXPECT_TRUE(events.write.empty());
  // The connection completes although nobody has called accept yet, because the kernel finishes
  // the handshake for a listening socket. The write stream then reports two events, the read
  // stream just its opening, as the peer has sent nothing.
  ASSERT_TRUE(waitOnMainLoop([&] { return events.write.size() >= 2 && !events.read.empty(); }));
  EXPECT_EQ(events.write[0], kCFStreamEventOpenCompleted);
  EXPECT_EQ(events.write[1], kCFStreamEventCanAcceptBytes);
  EXPECT_EQ(events.read[0], kCFStreamEventOpenCompleted);
  EXPECT_EQ(CFWriteStreamGetStatus(write), kCFStreamStatusOpen);

  int peer = ::accept(listener.fd, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  const std::uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(CFWriteStreamWrite(write, hello, sizeof hello), 5);
  // Zeroed and longer than the message, so the five received bytes are followed by a NUL and can
  // be compared as a string.
  char got[8] = {};
  EXPECT_EQ(::recv(peer, got, sizeof got, 0), 5);
  EXPECT_STREQ(got, "hello");

  ::send(peer, "hi", 2, 0);
  ASSERT_TRUE(waitOnMainLoop([&] { return events.read.size() >= 2; }));
  EXPECT_EQ(events.read[1], kCFStreamEventHasBytesAvailable);
  std::uint8_t buffer[8];
  // Asks for up to 8 bytes and gets the 2 that are there. Taking them now leaves nothing unread,
  // so the next event can be the end of the stream.
  EXPECT_EQ(CFReadStreamRead(read, buffer, sizeof buffer), 2);
  ::close(peer);
  ASSERT_TRUE(waitOnMainLoop([&] { return events.read.size() >= 3; }));
  EXPECT_EQ(events.read[2], kCFStreamEventEndEncountered);
  EXPECT_EQ(CFReadStreamGetStatus(read), kCFStreamStatusAtEnd);
  CFReadStreamClose(read);
  CFWriteStreamClose(write);
  EXPECT_EQ(CFWriteStreamGetStatus(write), kCFStreamStatusClosed);
}

TEST_F(NetworkTest, AStreamToAClosedPortReportsTheErrorThroughTheRunLoop) {
  int port;
  {
    // The inner scope closes the listener again. What remains is the number of a port that was
    // just free and has no listener, so a connection to it is refused.
    Listener gone;
    port = gone.port;
  }
  // The same through a socket signature with a phone-shaped address.
  auto address = phoneAddress("127.0.0.1", port);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&address);
  CFSocketSignature signature{PF_INET, SOCK_STREAM, IPPROTO_TCP,
                              kgMakeCFObject(plist::Data(bytes, bytes + sizeof address))};
  // Both ways of creating the stream must fail alike, so they share one body. Each asks for the
  // write stream only and passes null in place of the read stream.
  for (bool bySignature : {false, true}) {
    CFWriteStreamRef write;
    if (bySignature) {
      CFStreamCreatePairWithPeerSocketSignature(nullptr, &signature, nullptr, &write);
    } else {
      CFStreamCreatePairWithSocketToHost(nullptr, "127.0.0.1", static_cast<std::uint32_t>(port),
                                         nullptr, &write);
    }
    ASSERT_TRUE(write);
    Events events;
    CFStreamClientContext context{0, &events, nullptr, nullptr, nullptr};
    CFWriteStreamSetClient(
        write,
        kCFStreamEventOpenCompleted | kCFStreamEventErrorOccurred | kCFStreamEventEndEncountered,
        onWrite, &context);
    CFWriteStreamScheduleWithRunLoop(write, CFRunLoopGetCurrent(), kCFRunLoopCommonModes);
    // Opening succeeds even here, because it only starts the connection. The refusal comes later,
    // as an event.
    ASSERT_TRUE(CFWriteStreamOpen(write));
    ASSERT_TRUE(waitOnMainLoop([&] { return !events.write.empty(); }));
    // The whole list is compared: a single error, with neither an opening before it nor an end
    // after it.
    EXPECT_EQ(events.write, std::vector<CFStreamEventType>{kCFStreamEventErrorOccurred});
    CFStreamError error = CFWriteStreamGetError(write);
    EXPECT_EQ(error.domain, kCFStreamErrorDomainPOSIX);
    EXPECT_EQ(error.error, ECONNREFUSED);
    EXPECT_EQ(CFWriteStreamGetStatus(write), kCFStreamStatusError);
  }
  // Both start as null, so the check below holds whether the call stores null or leaves them
  // alone. An empty host name must yield no stream at all.
  CFReadStreamRef read = nullptr;
  CFWriteStreamRef write = nullptr;
  CFStreamCreatePairWithSocketToHost(nullptr, "", 80, &read, &write);
  EXPECT_FALSE(read || write);
}

}  // namespace
