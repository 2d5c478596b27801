#include <KGPropertyList/Plist.h>
#include <ThemeCheck/ThemeCheck.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using kg::themecheck::checkTheme;
using kg::themecheck::Problem;

fs::path shippedThemes() {
  const char* payload = std::getenv("KG_PAYLOAD_DIR");
  return fs::path(payload ? payload : "") / "Library/Application Support/Kestrelgate Pro/Themes";
}

// A PNG header of the given size: all the check reads of a picture.
void writePngHeader(const fs::path& file, unsigned width, unsigned height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (unsigned value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
  }
  bytes += std::string("\x08\x06\0\0\0", 5);
  std::ofstream(file, std::ios::binary) << bytes;
}

class ThemeCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_directory(shippedThemes() / "Frost")) << shippedThemes();
    dir_ = fs::temp_directory_path() / ("themecheck-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(shippedThemes() / "Frost", frost(), fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path frost() const { return dir_ / "Frost"; }
  std::vector<Problem> check() const { return checkTheme(frost(), shippedThemes() / "Default"); }
  void writeDescription(const plist::Dictionary& description) {
    auto bytes = plist::serialize(plist::Value(description));
    std::ofstream(frost() / "theme.plist", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }

  fs::path dir_;
};

TEST_F(ThemeCheckTest, TheShippedThemesHaveNothingWrong) {
  EXPECT_EQ(checkTheme(shippedThemes() / "Frost", shippedThemes() / "Default"),
            std::vector<Problem>{});
  EXPECT_EQ(checkTheme(shippedThemes() / "Default", shippedThemes() / "Default"),
            std::vector<Problem>{});
}

TEST_F(ThemeCheckTest, ReportsExactlyAMissingAResizedPictureAndAKeyOfTheWrongType) {
  fs::remove(frost() / "Power/lock.png");
  writePngHeader(frost() / "Comm/wifi_on.png", 40, 40);
  writeDescription({{"Theme", "Frost"}, {"Author", 7}});
  auto problems = check();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].place, "Power");
  EXPECT_EQ(problems[0].text, "lock.png is missing: its button shows no picture");
  EXPECT_EQ(problems[1].place, "Comm");
  EXPECT_TRUE(problems[1].text.starts_with("wifi_on.png is 40x40 pixels; Default's is "))
      << problems[1].text;
  EXPECT_EQ(problems[2],
            (Problem{"theme.plist", "\"Author\" is an integer, not a text: it counts as missing"}));
}

// Power and Comm check only the theme folder, Lumisnap each file: a missing
// Lumisnap picture is replaced by Default's, a Power picture is not.
TEST_F(ThemeCheckTest, SaysWhatTheRuleShowsForEachMissingPicture) {
  fs::remove_all(frost() / "Power");
  fs::remove(frost() / "Lumisnap/button_flash.png");
  fs::remove(frost() / "Lumisnap/button_photo@2x.png");
  auto problems = check();
  ASSERT_EQ(problems.size(), 7u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(problems[i].place, "Power");
    EXPECT_TRUE(problems[i].text.ends_with("is missing: its button shows no picture"));
  }
  EXPECT_EQ(problems[5], (Problem{"Lumisnap",
                                  "button_flash.png is missing: Default's picture "
                                  "is shown instead"}));
  EXPECT_EQ(problems[6], (Problem{"Lumisnap",
                                  "button_photo@2x.png is missing: double-scale "
                                  "screens show button_photo.png enlarged"}));
}

TEST_F(ThemeCheckTest, JudgesTheDescription) {
  struct Case {
    std::optional<plist::Dictionary> description;  // none: no theme.plist
    std::string problem;                           // empty: none
  };
  const std::vector<Case> cases = {
      {std::nullopt, "there is none: the theme browser cannot choose this theme"},
      {plist::Dictionary{{"Theme", "Frost"}, {"Email", plist::Array{}}},
       "\"Email\" is an array, not a text: it counts as missing"},
      {plist::Dictionary{{"Theme", "Ice"}},
       "\"Theme\" is \"Ice\" but the folder is \"Frost\": once chosen, the plugins find no such "
       "theme and show Default's pictures"},
      {plist::Dictionary{{"Theme", "Frost"}, {"Website", "(c) 2012"}}, ""},
  };
  for (const auto& c : cases) {
    fs::remove(frost() / "theme.plist");
    if (c.description) writeDescription(*c.description);
    auto problems = check();
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty());
    } else {
      EXPECT_EQ(problems, (std::vector<Problem>{{"theme.plist", c.problem}}));
    }
  }
}

TEST_F(ThemeCheckTest, APictureThatIsNotAPngIsReported) {
  std::ofstream(frost() / "Power/reboot.png") << "not a picture";
  EXPECT_EQ(check(),
            (std::vector<Problem>{
                {"Power", "reboot.png is not a PNG picture: its button shows no picture"}}));
}

}  // namespace
