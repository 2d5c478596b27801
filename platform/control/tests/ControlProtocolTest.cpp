/*
 * Checks the protocol between kgsim and a device process at three levels: requests and replies
 * encoded and decoded in memory, a full exchange over a Unix socket, and the permissions of the
 * socket file. The socket tests each work in a fresh temporary folder and remove it at the end.
 */
#include <KGControl/ControlProtocol.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace {

using namespace kg::control;

TEST(ControlProtocol, RequestsAndRepliesSurviveTheirFraming) {
  // A space inside a word must not split it, since file names may hold one.
  EXPECT_EQ(decodeRequest(encodeRequest({"snapshot", "/tmp/a b.png", "2"})),
            (std::vector<std::string>{"snapshot", "/tmp/a b.png", "2"}));
  // A tab inside a word comes back as a space, so the request still has two words.
  EXPECT_EQ(decodeRequest(encodeRequest({"post", "a\tb"})),
            (std::vector<std::string>{"post", "a b"}));
  Reply r = decodeReply(encodeReply({true, "restarting", "body\nlines\n"}));
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.status, "restarting");
  EXPECT_EQ(r.body, "body\nlines\n");
  r = decodeReply(encodeReply({false, "The orientation must be 1, 2, 3 or 4.", ""}));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, "The orientation must be 1, 2, 3 or 4.");
}

TEST(ControlProtocol, ExchangesOverASocketWithALongPath) {
  char pattern[] = "/tmp/kgsb-control-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  // Longer than a socket address holds.
  std::filesystem::path deep = dir / std::string(120, 'd');
  // The folder's name alone is 120 characters, more than the 108 bytes Linux gives a socket path,
  // yet short enough for a file name.
  std::filesystem::create_directories(deep);
  auto listening = listenAt(deep / "springboard.sock");
  ASSERT_TRUE(listening) << listening.reason();
  int listener = *listening;
  // The socket is already listening before this thread starts, so the client below can connect
  // even if accept() has not been reached yet.
  std::thread server([&] {
    int fd = ::accept(listener, nullptr, nullptr);
    auto words = readRequest(fd);
    // Echoes the second word, which proves that the request arrived split as it was sent.
    writeAll(fd, encodeReply({true, "", words ? (*words)[1] : "none"}));
    ::close(fd);
  });
  int fd = connectTo(deep / "springboard.sock");
  ASSERT_GE(fd, 0);
  auto reply = exchange(fd, {"echo", "hello"});
  ::close(fd);
  // Joined before the ASSERT on the reply: a failed ASSERT returns from the test, and destroying a
  // thread still joinable ends the program.
  server.join();
  ::close(listener);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "hello");
  EXPECT_LT(connectTo(dir / "nobody.sock"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace

TEST(ControlProtocol, SocketIsOwnerOnlyWhateverTheUmask) {
  char pattern[] = "/tmp/kgsb-control-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  // With a umask of 0 the system masks no permission bits, so the 0600 expected below has to come
  // from listenAt() itself. The umask belongs to the whole process and is put back right after the
  // call.
  mode_t previous = ::umask(0);
  auto listening = listenAt(dir / "springboard.sock");
  ::umask(previous);
  ASSERT_TRUE(listening) << listening.reason();
  int listener = *listening;
  struct stat info;
  ASSERT_EQ(::stat((dir / "springboard.sock").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
      << "nothing is left at the name it was bound at";
  ::close(listener);
  std::filesystem::remove_all(dir);
}
