#include <Foundation/NSRunLoop.h>
#include <KGControl/ControlServer.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace {

using kg::control::ControlServer;
using kg::control::Reply;
using kg::control::Words;

// On a device of its own: a server logs to its device's system log.
class ControlServerTest : public kg::testing::TemporaryDeviceTest {
 protected:
  // Sends a request from another thread while the main run loop serves;
  // nothing when no reply came within the bound.
  std::optional<Reply> request(const Words& words, double boundSeconds = 10) {
    std::atomic<bool> done{false};
    std::optional<Reply> reply;
    std::thread client([&] {
      int fd = kg::control::connectTo(socket_);
      if (fd >= 0) {
        reply = kg::control::exchange(fd, words);
        ::close(fd);
      }
      done = true;
      NSRunLoop::mainRunLoop().performBlock([] {});  // wakes the waiting loop
    });
    NSRunLoop::mainRunLoop().runUntil([&] { return done.load(); }, boundSeconds);
    client.join();
    return reply;
  }

  const std::filesystem::path socket_ = device_.outside() / "test.sock";
};

TEST_F(ControlServerTest, AnswersRegisteredVerbsWithParsedValuesAndRefusesOthers) {
  ControlServer server("Tester");
  server.registerVerb("tap", [](const kg::control::Arguments& a) {
    return kg::control::ok(std::to_string(a.number("X") + a.number("Y")));
  });
  ASSERT_EQ(server.start(socket_), kg::Outcome::done());
  auto reply = request({"tap", "1", "2.5"});
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->ok);
  EXPECT_EQ(reply->body, "3.500000");
  reply = request({"tap", "1"});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  EXPECT_EQ(reply->status, "`tap` needs Y.");
  reply = request({"home"});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  EXPECT_EQ(reply->status, "Tester does not understand `home`.");
}

// A verb whose work could not be saved is no success: the reply says which
// file and why, and the log has the same line.
TEST_F(ControlServerTest, AVerbWhoseWriteFailedSaysWhy) {
  ControlServer server("Tester");
  device_.writeFile("/private/var/mobile/Library/Preferences/not-a-folder");
  server.registerVerb("home", [](const kg::control::Arguments&) {
    plist::writeFile("/private/var/mobile/Library/Preferences/not-a-folder/a.plist",
                     plist::Value(true));
    return kg::control::ok();
  });
  ASSERT_EQ(server.start(socket_), kg::Outcome::done());
  auto reply = request({"home"});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  const std::string saved =
      "/private/var/mobile/Library/Preferences/not-a-folder/a.plist: Not a directory";
  EXPECT_EQ(reply->status, "Tester could not save " + saved + ".");
  EXPECT_TRUE(device_.waitFor(kg::testing::logLine("Cannot save " + saved)));
}

TEST_F(ControlServerTest, VerbsOutsideTheTableAreAProgrammingError) {
  ControlServer server("Tester");
  EXPECT_DEATH(server.registerVerb("no-such-verb",
                                   [](const kg::control::Arguments&) { return kg::control::ok(); }),
               "");
}

// Clients that connect and send nothing, or half a line, never hold up the
// next request, and one that hangs up midway is forgotten.
TEST_F(ControlServerTest, SilentClientsCostNothing) {
  ControlServer server("Tester");
  server.registerVerb("ping",
                      [](const kg::control::Arguments&) { return kg::control::ok("pong"); });
  ASSERT_EQ(server.start(socket_), kg::Outcome::done());
  std::vector<int> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(kg::control::connectTo(socket_));
  ASSERT_TRUE(kg::control::writeAll(silent[0], "pi"));
  int hungUp = kg::control::connectTo(socket_);
  kg::control::writeAll(hungUp, "pi");
  ::close(hungUp);
  auto start = std::chrono::steady_clock::now();
  auto reply = request({"ping"});
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "pong");
  // The old server waited five seconds for each silent client.
  EXPECT_LT(seconds, 2.0);
  // The half-sent request still completes and is answered.
  ASSERT_TRUE(kg::control::writeAll(silent[0], "ng\n"));
  std::string bytes;
  NSRunLoop::mainRunLoop().runUntil(
      [&] {
        char buf[64];
        ssize_t n = ::recv(silent[0], buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) bytes.append(buf, static_cast<size_t>(n));
        return n == 0;
      },
      10);
  EXPECT_EQ(bytes, "OK\npong");
  for (int fd : silent) ::close(fd);
}

}  // namespace
