// `kgsim window` on a virtual X server of its own, driven with xdotool and
// looked at with xwd, beside kgsim's own verbs on the same device.
#include <KGTesting/ChildProcess.h>
#include <KGTesting/TemporaryDevice.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;
using Clock = std::chrono::steady_clock;

// Runs the real window program against a private X server and judges it from outside: input goes
// in through xdotool, and pixels come back through xwd. The fixture starts the server and sets
// DISPLAY, which the windows and tools started later inherit. Screen dumps and the device's own
// snapshot are both turned into a `Picture`, so they can be compared channel by channel. Since
// windows follow the device with a delay, results are polled, and each gesture waits for the one
// before it to take effect.
bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

using Child = kg::testing::ChildProcess;

// With `text` the trailing newlines are dropped, so the result can be compared or put into another
// command. Binary output must pass false: a dump may end in bytes equal to a newline, and losing
// them would make it too short. A command that cannot be started gives an empty string.
std::string output(const std::string& command, bool text = true) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  ::pclose(pipe);
  while (text && !out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Checks again until the condition holds or the bound passes; each check is
// a round trip to another process, so the loop waits on them.
bool eventually(const std::function<bool()>& holds,
                std::chrono::milliseconds bound = kg::testing::kWaitBound) {
  auto deadline = Clock::now() + bound;
  while (Clock::now() < deadline) {
    if (holds()) return true;
  }
  // One last check after the deadline, so a condition that came true late is still accepted, and a
  // bound of zero still checks once.
  return holds();
}

// A width of 0 with no pixels means the image could not be read; `largestDifference` never accepts
// such a picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

// An xwd dump of a 24-bit window: big-endian header, colour map, then rows.
Picture readXwd(const std::string& bytes) {
  Picture picture;
  auto word = [&](size_t i) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
  };
  // The fixed part of the header has 25 words of 4 bytes. This check must come before the first
  // call of `word`, which does not look at the length itself.
  if (bytes.size() < 100) return picture;
  std::uint32_t headerSize = word(0), bitsPerPixel = word(11), bytesPerLine = word(12);
  std::uint32_t byteOrder = word(7), colours = word(19);
  int width = static_cast<int>(word(4)), height = static_cast<int>(word(5));
  // The colour map has 12 bytes for each entry: with a header of 100 bytes and 256 colours the
  // rows begin at 100 + 3072 = 3172. The header's size is read from the dump because the window's
  // name is stored within it.
  size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || bytes.size() < start + size_t(bytesPerLine) * height) return picture;
  picture.width = width;
  picture.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are `bytesPerLine` apart, which may be more than 4 bytes for each pixel.
      const auto* p =
          reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + 4 * x;
      // Byte order 0 means the lowest byte comes first: the bytes 33 22 11 00 (hex) give 0x112233.
      // In the other order the unused byte leads, and 00 11 22 33 gives the same value.
      std::uint32_t v =
          byteOrder == 0 ? (p[2] << 16 | p[1] << 8 | p[0]) : (p[1] << 16 | p[2] << 8 | p[3]);
      picture.pixels.push_back(v);
    }
  }
  return picture;
}

Picture readPng(const fs::path& file) {
  Picture picture;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    picture.width = cairo_image_surface_get_width(s);
    picture.height = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < picture.height; ++y) {
      // Cairo keeps a pixel as one 32-bit number in the machine's own byte order, so no bytes are
      // swapped here. Rows are `stride` bytes apart, and the mask drops the top byte, which is not
      // colour.
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
      for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(row[x] & 0xffffff);
    }
  }
  // Cairo returns a surface object even when loading fails, so it is destroyed on both paths.
  cairo_surface_destroy(s);
  return picture;
}

// The largest difference of one colour channel between the two pictures.
int largestDifference(const Picture& a, const Picture& b) {
  // 256 is more than two channels can ever differ, so pictures of unequal size, or empty ones,
  // fail whatever the tolerance.
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      // Converted to int before subtracting, as an unsigned difference would wrap around. For
      // 0x102030 and 0x102831 the channels differ by 1, 8 and 0, and the result is 8.
      int d = std::abs(int(a.pixels[i] >> shift & 0xff) - int(b.pixels[i] >> shift & 0xff));
      largest = std::max(largest, d);
    }
  }
  return largest;
}

TEST(KgsimWindow, WithoutADisplayItSaysSoInOneLine) {
  auto device = TemporaryDevice::installed();
  // Copied into a string because unsetenv may invalidate the pointer getenv returned; the copy is
  // used to put the variable back for later tests.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  CommandResult result = device.kgsim({"window"});
  if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kgsim: There is no display to open a window on (DISPLAY is not set).\n");
  EXPECT_NE(device.kgsim({"window", "--scale", "3"}).status, 0);
}

class KgsimWindowOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
      // A skip in SetUp also keeps the test's body from running.
      if (!onPath(tool)) GTEST_SKIP() << tool << " is not installed: no window test here.";
    }
    // Xvfb writes its display number on fd 3 once it takes connections.
    server_ =
        std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten",
                                                         "tcp", "-screen", "0", "800x1000x24"},
                                3);
    // The server chooses a free display number itself, so test runs side by side do not collide.
    // Waiting for the line also means that clients can connect from here on.
    std::string number = server_->firstLine(kg::testing::kWaitBound);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  // Starts `kgsim window` and returns its X window once it has drawn.
  std::string openWindow(const TemporaryDevice& device, std::unique_ptr<Child>& window) {
    // The process is handed to the caller, whose pointer decides how long the window lives.
    window = std::make_unique<Child>(
        std::vector<std::string>{(fs::path(std::getenv("KG_BIN_DIR")) / "kgsim").string(), "--root",
                                 device.root().string(), "window"});
    std::string line = window->firstLine(kg::testing::kWaitBound);
    EXPECT_EQ(line, "The window shows the device at " + device.root().string() +
                        " (booted); F1 lists its keys");
    // The search may print several windows for one process; the last one is taken.
    return output("xdotool search --pid " + std::to_string(window->pid()) + " | tail -1");
  }

  bool titleIs(const std::string& id, const std::string& title) {
    return eventually([&] { return output("xdotool getwindowname " + id) == title; });
  }

  // Lives as long as the fixture, and so longer than the windows, which are local to the test.
  std::unique_ptr<Child> server_;
};

TEST_F(KgsimWindowOnX, ShowsTheDeviceAndTakesTouchesAndKeys) {
  auto device = TemporaryDevice::installed();
  ASSERT_EQ(device.boot({"--virtual-clock"}).status, 0);
  std::unique_ptr<Child> first, second;
  std::string a = openWindow(device, first);
  std::string b = openWindow(device, second);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // Side by side: the server keeps no pixels of a covered window.
  ASSERT_EQ(std::system(("xdotool windowmove --sync " + a + " 0 0").c_str()), 0);
  ASSERT_EQ(std::system(("xdotool windowmove --sync " + b + " 400 0").c_str()), 0);
  EXPECT_TRUE(titleIs(a, "iPhone (iPhone3,1) - booted"));

  auto xdotool = [&](const std::string& what) {
    return std::system(("xdotool " + what + " >/dev/null").c_str()) == 0;
  };
  // The Camera's icon on the home screen.
  ASSERT_TRUE(xdotool("mousemove --window " + a + " 46 62 click 1"));
  // The drag below is meant to start over the Camera, so the test waits until the device reports
  // it in front.
  ASSERT_TRUE(device.waitFor(kg::testing::stateField("FrontmostApplication", "com.apple.camera")));

  // A drag down from the status bar, with the Camera in front.
  ASSERT_TRUE(xdotool("mousemove --window " + a + " 160 5 mousedown 1 mousemove --window " + a +
                      " 160 80 mousemove --window " + a + " 160 200 mouseup 1"));
  ASSERT_TRUE(device.waitFor(
      {"Notification Center open",
       {"/private/var/db/kgsim/state.plist.lock"},
       [](const TemporaryDevice& d) {
         return d.kgsim({"state", "--json"}).out.find("\"notificationCenterOpen\": true") !=
                std::string::npos;
       }}));

  // Power's respring button asks first.
  ASSERT_TRUE(xdotool("mousemove --window " + a + " 101 58 click 1"));
  // Asks the device, not the window, so this shows that the click had its effect there.
  EXPECT_TRUE(eventually([&] {
    return device.kgsim({"dump", "--text"}).out.find("sheet \"Respring\"") != std::string::npos;
  }));

  // Both windows show what the device draws.
  fs::path snapshot = device.outside() / "snapshot.png";
  // The snapshot at scale 1 is the reference for both windows. It is written outside the device's
  // root.
  ASSERT_EQ(device.kgsim({"snapshot", snapshot.string(), "--scale", "1"}).status, 0);
  Picture expected = readPng(snapshot);
  for (const auto& id : {a, b}) {
    // Starts at the value for "not comparable". The lambda updates it on every attempt, so a
    // failure reports the last difference measured.
    int difference = 256;
    EXPECT_TRUE(eventually([&] {
      difference = largestDifference(readXwd(output("xwd -silent -id " + id, false)), expected);
      // Up to 8 of 255 levels in a channel is tolerated; anything more counts as a different
      // picture.
      return difference <= 8;
    })) << "window "
        << id << " differs by " << difference;
  }

  // Closing one window leaves the device running; the other shows it off.
  ASSERT_TRUE(xdotool("windowfocus --sync " + a + " key --clearmodifiers ctrl+q"));
  EXPECT_TRUE(eventually([&] { return !first->running(); }));
  // The device still answers after the window that sent the touches has closed, so its life does
  // not depend on that window.
  EXPECT_EQ(device.kgsim({"dump", "--text"}).status, 0);
  ASSERT_EQ(device.kgsim({"shutdown"}).status, 0);
  EXPECT_TRUE(titleIs(b, "iPhone (iPhone3,1) - off"));
  // The remaining window outlives the shutdown and goes on showing the device as off.
  EXPECT_TRUE(second->running());
}

}  // namespace
