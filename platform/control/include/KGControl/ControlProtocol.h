#pragma once
// What kgsim, launchd and SpringBoard agree on: where the device keeps its
// control socket and log, how SpringBoard tells launchd why it ended, and the
// control socket's request and reply framing.
//
// A request is one line: the verb and its arguments separated by tabs. The
// reply is a status line, "OK", "OK restarting N" (SpringBoard's start N
// ends), "OK powering-off" or
// "ERR <one sentence>", followed by the body up to the end of the connection.
#include <KGCore/OutcomeOf.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kg::control {

inline constexpr const char* kControlSocketPath = "/private/var/run/springboard.sock";
inline constexpr const char* kSpringBoardIdentifier = "com.apple.springboard";
// The device path of a program's control socket: SpringBoard's for its
// identifier, else one under "/private/var/run/programs/". The identifier
// must be plain (KGDevice/Applications.h).
std::string controlSocketPath(const std::string& bundleIdentifier);
// Posted by a process of the device after a pass of its main loop that may
// have changed what its screen shows; windows redraw on it.
inline constexpr const char* kScreenChangedNotification = "com.kestrelgate.kgsim.screen-changed";
inline constexpr const char* kSystemLogPath = "/private/var/log/syslog";

// SpringBoard's exit status tells launchd what to do next.
inline constexpr int kExitRelaunch = 10;
inline constexpr int kExitReboot = 11;
inline constexpr int kExitPowerDown = 12;

struct Reply {
  bool ok = false;
  std::string status;  // after "OK " or "ERR "
  std::string body;
};

// A moment of the virtual clock as the `clock` verb writes it, to the microsecond.
std::string momentText(double moment);

std::string encodeRequest(const std::vector<std::string>& words);
std::vector<std::string> decodeRequest(const std::string& line);
std::string encodeReply(const Reply& reply);
Reply decodeReply(const std::string& bytes);

// A listening socket at a host path (replacing a stale one), reachable by
// its owner only whatever the umask.
kg::OutcomeOf<int> listenAt(const std::filesystem::path& socketPath);
// A connected socket, or -1 with errno set: ENOENT or ECONNREFUSED when
// nobody listens there, EACCES when the socket is not ours to reach.
int connectTo(const std::filesystem::path& socketPath);
// Snapshots larger than this many pixels per point would not fit in memory.
inline constexpr double kMaxSnapshotScale = 8;
inline constexpr const char* kSnapshotScaleRange =
    "The scale must be above 0 and at most 8 (a larger snapshot would not fit in memory).";

// How long a client waits for a reply: 30 seconds, or KG_SIM_TIMEOUT seconds.
double exchangeTimeoutSeconds();
// Sends the request on a connected socket and reads the whole reply; nothing
// when the connection broke before a status line came back, or when no reply
// came within `timeoutSeconds` (then `timedOut` is set).
std::optional<Reply> exchange(int fd, const std::vector<std::string>& words,
                              double timeoutSeconds = exchangeTimeoutSeconds(),
                              bool* timedOut = nullptr);
// Reads one request line from an accepted connection (bounded in size).
std::optional<std::vector<std::string>> readRequest(int fd);
bool writeAll(int fd, const std::string& bytes);

}  // namespace kg::control
