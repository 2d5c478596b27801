// `kgsim record`: the screen as the device draws it, frame by frame through
// Debian's ffmpeg into a video file.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "Commands.h"

// POSIX leaves it to the program to declare this; ffmpeg is started with the same environment.
extern char** environ;

namespace kgsim {
namespace {

namespace fs = std::filesystem;

// Used for the rate told to ffmpeg, the pacing of the snapshots and the length printed at the end;
// these must agree or the video plays at the wrong speed.
constexpr int kFramesPerSecond = 10;

// The handler only sets this flag, the kind of object a signal handler may write. The recording
// loop looks at it between frames, so the video is still closed properly.
volatile sig_atomic_t interrupted = 0;
void stop(int) {
  interrupted = 1;
}

// Chooses the codec by file name, ignoring case: clip.WEBM gets VP9, and every other name gets
// H.264.
std::vector<std::string> encoder(const fs::path& file) {
  std::string name = file.string();
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name.ends_with(".webm")) {
    return {"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8", "-b:v", "1M"};
  }
  return {"-c:v", "libx264", "-preset", "veryfast", "-movflags", "+faststart"};
}

// The value -1 means not started. The cleanup in recordCommand relies on it to skip closing and
// waiting when ffmpeg never ran.
struct Encoder {
  pid_t pid = -1;
  int input = -1;
};

// ffmpeg reading PNG frames on its standard input; its complaints go to `log`.
Encoder startEncoder(const fs::path& file, const fs::path& log) {
  std::vector<std::string> words{"ffmpeg",     "-hide_banner", "-loglevel",
                                 "error",      "-y",           "-f",
                                 "image2pipe", "-framerate",   std::to_string(kFramesPerSecond),
                                 "-c:v",       "png",          "-i",
                                 "-"};
  for (auto& w : encoder(file)) words.push_back(w);
  // Encoders want even sizes; the pixel format is one every player reads.
  for (const char* w : {"-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-pix_fmt", "yuv420p"}) {
    words.push_back(w);
  }
  words.push_back(file.string());
  // These pointers lead into the strings of words, so words must not change from here until the
  // spawn.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int pipeFds[2];
  // Close-on-exec keeps the child from inheriting the pipe's write end. If ffmpeg held a copy, it
  // would never see the end of its input. The copy made on descriptor 0 does not carry the flag
  // and stays open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw Failure("Cannot make a pipe for ffmpeg.");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  Encoder encoder;
  // posix_spawnp returns the error number instead of setting errno, so the message is built from
  // the result.
  int failed = ::posix_spawnp(&encoder.pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[0]);
  if (failed) {
    ::close(pipeFds[1]);
    throw Failure(std::string("Cannot start ffmpeg (") + std::strerror(failed) +
                  "); `kgsim record` needs Debian's ffmpeg package.");
  }
  encoder.input = pipeFds[1];
  return encoder;
}

// A pipe may take only part of a frame, so writing goes on from where it stopped and is retried
// after a signal. False means that the reader is gone or the write failed.
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A moment already past returns at once. A signal may cut the sleep short, which lets Ctrl-C take
// effect without waiting for the next frame.
void sleepUntil(std::chrono::steady_clock::time_point moment) {
  auto left = moment - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return;
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  timespec pause{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  ::nanosleep(&pause, nullptr);
}

}  // namespace

int recordCommand(Context& context, const Args& args) {
  requireBooted(context);
  const fs::path file = fs::absolute(args.text("FILE"));
  const bool bounded = args.has("--seconds");
  // At 10 frames a second, 2.5 seconds make 25 frames; 0.01 rounds to 0 and is raised to 1.
  // Without a limit the count is -1, which the loop reads as endless.
  const long frames =
      bounded ? std::max(1L, std::lround(args.number("--seconds") * kFramesPerSecond)) : -1;
  char pattern[] = "/tmp/kgsim-record-XXXXXX";
  if (!::mkdtemp(pattern)) throw Failure("Cannot make a folder for the frames in /tmp.");
  const fs::path work = pattern;
  const fs::path frame = work / "frame.png";
  struct sigaction quiet {
  }, oldPipe{}, oldInt{}, oldTerm{};
  // With SIGPIPE ignored, writing to an ffmpeg that has quit returns an error to writeAll instead
  // of killing this process before it cleans up.
  quiet.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &quiet, &oldPipe);
  struct sigaction ending {};
  ending.sa_handler = stop;
  ::sigaction(SIGINT, &ending, &oldInt);
  ::sigaction(SIGTERM, &ending, &oldTerm);
  // A Failure is kept as text rather than passed on at once, so that closing the pipe, waiting,
  // deleting the folder and restoring the signal handlers still happen.
  std::string failure;
  long written = 0;
  Encoder ffmpeg;
  try {
    ffmpeg = startEncoder(file, work / "ffmpeg.log");
    if (!bounded) std::cerr << "Recording " << file.string() << "; Ctrl-C ends it.\n";
    const auto start = std::chrono::steady_clock::now();
    for (; !interrupted && (frames < 0 || written < frames); ++written) {
      // Each moment is counted from the start, frame 25 at 2500 ms, so small delays do not add up.
      // After a slow snapshot the next frames are taken without a pause until the schedule is met.
      sleepUntil(start + std::chrono::milliseconds(1000 * written / kFramesPerSecond));
      sendToSpringBoard(context, {"snapshot", frame.string(), "--scale", "1"});
      if (!writeAll(ffmpeg.input, contents(frame))) {
        failure = "ffmpeg stopped taking frames";
        break;
      }
    }
  } catch (const Failure& error) {
    failure = error.what();
  }
  int status = 0;
  // Closing the pipe is what tells ffmpeg that the frames have ended. Waiting first would block
  // both processes for good.
  if (ffmpeg.input >= 0) ::close(ffmpeg.input);
  if (ffmpeg.pid > 0) ::waitpid(ffmpeg.pid, &status, 0);
  // The log lies in the work folder, so it is read before that folder is deleted.
  std::string complaint = contents(work / "ffmpeg.log");
  std::error_code ec;
  fs::remove_all(work, ec);
  ::sigaction(SIGPIPE, &oldPipe, nullptr);
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGTERM, &oldTerm, nullptr);
  // Checked only when nothing failed earlier, so the first cause is the one reported.
  if (failure.empty() && ffmpeg.pid > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    failure = "ffmpeg could not encode the video";
  }
  if (!failure.empty()) {
    while (!complaint.empty() && complaint.back() == '\n') complaint.pop_back();
    throw Failure("Cannot record " + file.string() + ": " + failure +
                  (complaint.empty() ? "." : " (ffmpeg: " + complaint + ")."));
  }
  std::cout << "Recorded " << written << (written == 1 ? " frame (" : " frames (")
            << static_cast<double>(written) / kFramesPerSecond << " s) to " << file.string()
            << "\n";
  return 0;
}

}  // namespace kgsim
