// SpringBoard's own screens on a booted device, driven through kgsim: the
// lock screen, the status bar as the radios change, and the home screen.
#include <KGTesting/KeptSnapshot.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGTesting/WaitFor.h>
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kg::testing::TemporaryDevice;

// The Camera's icon, first on the home screen's first page.
constexpr const char* kCameraX = "46";
constexpr const char* kCameraY = "55";

// The width and height in a JPEG file's header, read by libjpeg; nothing
// when it is no JPEG.
std::optional<std::pair<int, int>> jpegSize(const std::filesystem::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  jpeg_decompress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&jpeg);
  jpeg_stdio_src(&jpeg, in);
  std::optional<std::pair<int, int>> size;
  if (jpeg_read_header(&jpeg, TRUE) == JPEG_HEADER_OK) {
    size = {static_cast<int>(jpeg.image_width), static_cast<int>(jpeg.image_height)};
  }
  jpeg_destroy_decompress(&jpeg);
  std::fclose(in);
  return size;
}

// The mean brightness, 0 to 255, of one row of a JPEG picture.
double rowBrightness(const std::filesystem::path& file, int wanted) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return -1;
  jpeg_decompress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&jpeg);
  jpeg_stdio_src(&jpeg, in);
  jpeg_read_header(&jpeg, TRUE);
  jpeg.out_color_space = JCS_GRAYSCALE;
  jpeg_start_decompress(&jpeg);
  std::vector<JSAMPLE> row(jpeg.output_width);
  double mean = -1;
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW rows[] = {row.data()};
    const int y = static_cast<int>(jpeg.output_scanline);
    jpeg_read_scanlines(&jpeg, rows, 1);
    if (y != wanted) continue;
    double sum = 0;
    for (JSAMPLE v : row) sum += v;
    mean = sum / static_cast<double>(row.size());
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  std::fclose(in);
  return mean;
}

class SystemScreensTest : public ::testing::Test {
 protected:
  SystemScreensTest() : device(TemporaryDevice::installed()) {
    EXPECT_EQ(device.boot({"--virtual-clock"}).status, 0);
  }
  ~SystemScreensTest() override { device.kgsim({"shutdown"}); }

  std::string shown() const { return device.kgsim({"dump", "--text"}).out; }
  bool showing(const std::string& text) const { return shown().find(text) != std::string::npos; }
  void ok(const std::vector<std::string>& words) const {
    auto result = device.kgsim(words);
    EXPECT_EQ(result.status, 0) << words[0] << ": " << result.err;
  }
  bool locked() const {
    return device.waitFor(kg::testing::stateField("Locked", true), std::chrono::milliseconds(1));
  }
  void snapshot(const std::string& name) const {
    auto file = device.outside() / (name + ".png");
    ok({"snapshot", file.string(), "--scale", "2"});
    kg::testing::keepSnapshot(file);
  }

  TemporaryDevice device;
};

TEST_F(SystemScreensTest, TheLockScreenTakesTouchesLetsNotificationCenterOverAndUnlocks) {
  ok({"lock"});
  EXPECT_TRUE(locked());
  auto twice = device.kgsim({"lock"});
  EXPECT_NE(twice.status, 0);
  EXPECT_NE(twice.err.find("already locked"), std::string::npos) << twice.err;
  EXPECT_TRUE(showing("slider \"slide to unlock\"")) << shown();
  EXPECT_TRUE(showing("glyph lock"));
  snapshot("lock-screen");

  // A tap where the Camera's icon is reaches the lock screen, not the icon.
  ok({"tap", kCameraX, kCameraY});
  EXPECT_EQ(device.log().find("Camera: opened"), std::string::npos);
  EXPECT_NE(device.kgsim({"home"}).status, 0) << "the home button does not unlock";

  ok({"nc", "open"});
  EXPECT_TRUE(showing("glyph lock")) << shown();
  EXPECT_FALSE(showing("slide to unlock"));
  EXPECT_TRUE(locked());
  ok({"home"});  // puts Notification Center away, and no more
  EXPECT_TRUE(showing("slide to unlock"));
  EXPECT_TRUE(locked());

  // Half way along the track the knob springs back; to the end it unlocks.
  ok({"drag", "63", "432", "160", "432"});
  EXPECT_TRUE(locked());
  ok({"drag", "63", "432", "300", "432"});
  EXPECT_FALSE(locked());
  EXPECT_FALSE(showing("slide to unlock"));
  auto again = device.kgsim({"unlock"});
  EXPECT_NE(again.status, 0);
  EXPECT_NE(again.err.find("not locked"), std::string::npos) << again.err;

  ok({"lock"});
  ok({"unlock"});
  EXPECT_FALSE(locked());
  ok({"tap", kCameraX, kCameraY});
  EXPECT_TRUE(device.waitFor(kg::testing::logContaining("Camera: opened")));
}

TEST_F(SystemScreensTest, TheStatusBarFollowsTheRadiosAndItsOverrides) {
  EXPECT_TRUE(showing("glyph signal"));
  EXPECT_TRUE(showing("glyph wifi"));
  EXPECT_FALSE(showing("glyph bluetooth"));
  struct Step {
    std::vector<std::string> radio;
    const char* shows;
    const char* hides;
  };
  for (const Step& step :
       std::vector<Step>{{{"bluetooth", "on"}, "glyph bluetooth", "glyph airplane"},
                         {{"wifi", "off"}, "glyph signal", "glyph wifi"},
                         {{"airplane", "on"}, "glyph airplane", "glyph signal"},
                         {{"airplane", "off"}, "glyph signal", "glyph airplane"},
                         {{"bluetooth", "off"}, "glyph battery", "glyph bluetooth"}}) {
    std::vector<std::string> words{"radio"};
    words.insert(words.end(), step.radio.begin(), step.radio.end());
    ok(words);
    ok({"advance", "3"});
    const std::string text = shown();
    EXPECT_NE(text.find(step.shows), std::string::npos) << step.radio[0] << "\n" << text;
    EXPECT_EQ(text.find(step.hides), std::string::npos) << step.radio[0] << "\n" << text;
  }

  ok({"status-bar", "--time", "12:00 PM", "--battery", "42", "--carrier", "Carrier"});
  ok({"status-bar", "--battery", "43"});
  for (const char* text : {"label \"12:00 PM\"", "label \"43%\"", "label \"Carrier\""}) {
    EXPECT_TRUE(showing(text)) << text << " in\n" << shown();
  }
  for (const auto& wrong :
       std::vector<std::vector<std::string>>{{"status-bar"},
                                             {"status-bar", "--battery", "101"},
                                             {"status-bar", "--time"},
                                             {"status-bar", "--colour", "red"}}) {
    EXPECT_NE(device.kgsim(wrong).status, 0) << wrong.back();
  }
  ok({"status-bar", "--clear"});
  EXPECT_TRUE(showing("label \"Kestrel Mobile\""));
}

TEST_F(SystemScreensTest, APhonesHomeScreenStaysUpright) {
  EXPECT_TRUE(showing("image /System/Library/CoreServices/SpringBoard.app/Wallpaper@2x.png"));
  snapshot("home-screen");
  // SpringBoard's own black bar is what the picture shows, not a program's grey
  // one; its top row lies above the bar's writing.
  auto picture = device.outside() / "home-screen.jpg";
  ok({"snapshot", picture.string(), "--scale", "1"});
  EXPECT_LT(rowBrightness(picture, 1), 100);
  ok({"rotate", "3"});
  EXPECT_NE(device.kgsim({"dump"}).out.find("[0, 0, 320, 480]"), std::string::npos);
  ok({"tap", kCameraX, kCameraY});
  EXPECT_TRUE(device.waitFor(kg::testing::logContaining("Camera: opened")));
}

TEST_F(SystemScreensTest, TheShutterSavesWhatTheViewfinderShowsIntoTheCameraRoll) {
  ok({"launch", "com.apple.camera"});
  const std::string camera = shown();
  // The viewfinder's 320 x 426 points at the screen's scale of 2.
  EXPECT_NE(camera.find("Viewfinder@2x.png at (0, 0, 320, 426)"), std::string::npos) << camera;
  EXPECT_NE(camera.find("mode switch \"Photo\""), std::string::npos) << camera;
  snapshot("camera");
  const std::string roll = "/private/var/mobile/Media/DCIM/100APPLE/";
  for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
    ok({"tap", "160", "453"});
    ASSERT_TRUE(device.waitFor(kg::testing::logContaining("Camera: saved " + roll + name)));
    EXPECT_EQ(jpegSize(device.host(roll + name)), (std::pair{640, 852})) << name;
  }

  // Video is not recorded: the switch says so and the shutter saves nothing.
  ok({"tap", "272", "453"});
  EXPECT_TRUE(showing("mode switch \"Video\""));
  // The switch is found by the mode its dump shows.
  ok({"tap-text", "Video"});
  EXPECT_TRUE(showing("mode switch \"Photo\""));
  ok({"tap-text", "Photo"});
  EXPECT_TRUE(showing("mode switch \"Video\""));
  ok({"tap", "160", "453"});
  EXPECT_TRUE(device.waitFor(kg::testing::logContaining("is not available on this device")));
  EXPECT_FALSE(std::filesystem::exists(device.host(roll + "IMG_0003.JPG")));
}

}  // namespace
