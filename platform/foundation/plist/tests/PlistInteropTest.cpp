// Property lists exchanged with Python's plistlib in both directions.
#include <KGDeviceFiles/PlistFile.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace {

// The same values as EXPECTED in plistlib_interop.py.
plist::Value expected() {
  using plist::Array;
  using plist::Dictionary;
  // Holds each byte value from 0 to 255 once, so the data entry also covers zero bytes and bytes
  // that are not valid text.
  plist::Data bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return Dictionary{
      {"unicode", "30\u00B015\u2032N 97\u00B045\u2032W"},
      {"emoji and markup", "\U0001F600 <&> \"q\""},
      {"ascii", "Camera (Default)"},
      {"empty string", ""},
      {"nested", Dictionary{{"list", Array{1, Array{2, Array{3, Dictionary{{"deep", true}}}}}},
                            {"empty dict", Dictionary{}},
                            {"empty list", Array{}}}},
      {"small", 7},
      {"above 2^32", (std::int64_t{1} << 33) + 5},
      {"negative", std::int64_t{-123456789012}},
      {"min", std::numeric_limits<std::int64_t>::min()},
      {"max", std::numeric_limits<std::int64_t>::max()},
      {"unsigned max", std::numeric_limits<std::uint64_t>::max()},
      {"real", 3.25},
      {"tiny", 1e-300},
      {"negative real", -0.5},
      {"date", plist::Date::fromUnixTime(1318408205)},
      {"data", bytes},
      {"yes", true},
      {"no", false},
  };
}

// Gives each test its own temporary folder, through which the C++ side and the Python script hand
// files to each other.
class PlistlibInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell's exit status is 0 when the import works; any other result skips the test instead
    // of failing it.
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "python3 with plistlib is not installed";
    }
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string
    // and holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "kg-plistlib.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp, when folder_ is still empty and there is nothing
    // to remove.
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  // Returns the status from std::system, where 0 means that the script ran and reported success.
  int runScript(const char* mode) {
    std::string command = "python3 '" KG_FOUNDATION_TEST_DIR "/plistlib_interop.py' " +
                          std::string(mode) + " '" + folder_.string() + "'";
    return std::system(command.c_str());
  }
  fs::path folder_;
};

// The script does the comparing here: its "check" mode must accept both encodings of the same
// values.
TEST_F(PlistlibInterop, PlistlibReadsWhatWeWrite) {
  ASSERT_TRUE(plist::writeHostFile(folder_ / "ours.xml", expected(), plist::Format::XML));
  ASSERT_TRUE(plist::writeHostFile(folder_ / "ours.bin", expected(), plist::Format::Binary));
  EXPECT_EQ(runScript("check"), 0);
}

TEST_F(PlistlibInterop, WeReadWhatPlistlibWrites) {
  ASSERT_EQ(runScript("write"), 0);
  // Both files must parse to values equal to expected(), so integers at the limits, dates and
  // nested containers have to survive unchanged.
  for (const char* name : {"python.xml", "python.bin"}) {
    auto value = plist::readHostFile(folder_ / name);
    ASSERT_TRUE(value.has_value()) << name;
    EXPECT_EQ(*value, expected()) << name << ":\n" << plist::description(*value);
  }
}

}  // namespace
