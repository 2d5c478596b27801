// The built-in images as the build installs them into the payload tree.
#include <KGDeviceFiles/PlistFile.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Relative to the payload root: with a leading slash, fs::path's / operator would drop the root
// and the tests would look at the host's own folders.
const char* const kThemes = "Library/Application Support/Kestrelgate Pro/Themes";

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// A file that cannot be opened gives an empty string instead of an error, so pngSize reports it as
// no PNG, and two missing files compare as equal.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size in the header chunk, or nothing when the file is no PNG.
std::optional<PngSize> pngSize(const fs::path& path) {
  const std::string bytes = readFile(path);
  // A PNG starts with an 8 byte signature, then the chunk's length (4), its type (4), the width
  // (4) and the height (4), 24 in all. The length test comes first, so be32 can index up to byte
  // 23.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return std::nullopt;
  }
  // PNG numbers are big-endian. The cast matters where char is signed: for 480, bytes 00 00 01 E0,
  // a plain char E0 would widen to FFFFFFE0 and wipe out the 01.
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return PngSize{be32(16), be32(20)};
}

class ArtPayload : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("KG_PAYLOAD_DIR");
    // A fatal failure in SetUp makes gtest skip the test's body, so no test runs against an empty
    // root.
    ASSERT_NE(dir, nullptr) << "KG_PAYLOAD_DIR is not set";
    root = dir;
  }
  void expectPng(const fs::path& relative, std::uint32_t width, std::uint32_t height) {
    const auto size = pngSize(root / relative);
    // ASSERT leaves only this helper, before the empty optional is read; the calling test goes on
    // and can report further images.
    ASSERT_TRUE(size) << relative << " is missing or no PNG";
    EXPECT_EQ(size->width, width) << relative;
    EXPECT_EQ(size->height, height) << relative;
  }
  fs::path root;
};

// Folder, then file names without scale suffix or extension. The phone has only an "on" picture,
// so it is left out of the on/off comparison below.
const std::vector<std::pair<std::string, std::vector<std::string>>> kButtonImages = {
    {"Power", {"lock", "respring", "safemode", "reboot", "turnoff"}},
    {"Comm",
     {"airplane_on", "airplane_off", "data_on", "data_off", "bluetooth_on", "bluetooth_off",
      "location_on", "location_off", "wifi_on", "wifi_off", "phone_on"}},
    {"Lumisnap", {"button_flash", "button_photo", "button_video"}},
};

// Each entry counts as a theme, even a stray file, which would then fail the image checks. The
// iterator throws when the folder is missing, and its order is unspecified.
std::vector<std::string> installedThemes(const fs::path& root) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(root / kThemes)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST_F(ArtPayload, EveryThemeHasEveryButtonImageAtBothScales) {
  const auto themes = installedThemes(root);
  // Without a minimum, an empty folder would let the loops below pass without checking anything.
  ASSERT_GE(themes.size(), 2u);
  for (const auto& theme : themes) {
    SCOPED_TRACE(theme);
    for (const auto& [folder, names] : kButtonImages) {
      for (const auto& name : names) {
        const fs::path stem = fs::path(kThemes) / theme / folder / name;
        expectPng(stem.string() + ".png", 60, 56);
        expectPng(stem.string() + "@2x.png", 120, 112);
      }
    }
    EXPECT_TRUE(pngSize(root / kThemes / theme / "preview.png"));
  }
}

TEST_F(ArtPayload, OnAndOffPicturesDiffer) {
  for (const auto& theme : installedThemes(root)) {
    for (const char* radio : {"airplane", "data", "bluetooth", "location", "wifi"}) {
      const fs::path comm = root / kThemes / theme / "Comm";
      // Compares the encoded bytes of the 1x files, not their pixels. If both are missing, both
      // read as empty and the check fails too.
      EXPECT_NE(readFile(comm / (std::string(radio) + "_on.png")),
                readFile(comm / (std::string(radio) + "_off.png")))
          << theme << " " << radio;
    }
  }
}

// The browser stores a theme's title and finds its folder by it, and offers
// mail only for an address with "@".
TEST_F(ArtPayload, ThemeDescriptionsNameTheirFolder) {
  int withMail = 0;
  for (const auto& theme : installedThemes(root)) {
    SCOPED_TRACE(theme);
    const auto plist = plist::readHostFile(root / kThemes / theme / "theme.plist");
    // Must stop the test here, as the next line dereferences the dictionary.
    ASSERT_TRUE(plist && plist->isDictionary());
    const plist::Dictionary& description = *plist->asDictionary();
    EXPECT_EQ(plist::stringForKey(description, "Theme"), theme);
    for (const char* key : {"Author", "Description", "Website"}) {
      // A missing key and an empty string fail alike.
      EXPECT_FALSE(plist::stringForKey(description, key).value_or("").empty()) << key;
    }
    const auto email = plist::stringForKey(description, "Email");
    // Default must carry no address, while another theme may leave it out; the count at the end
    // demands at least one that has it.
    if (theme == "Default") {
      EXPECT_FALSE(email);
    } else if (email) {
      EXPECT_NE(email->find('@'), std::string::npos);
      ++withMail;
    }
  }
  EXPECT_GE(withMail, 1);
}

TEST_F(ArtPayload, SystemAndProgramImages) {
  const fs::path weeApps = "System/Library/WeeAppPlugins";
  // Stretched with caps of 35 points above and below and 4 at the sides.
  for (const char* bundle : {"Kestrelgate.bundle", "StocksWeeApp.bundle"}) {
    const auto size = pngSize(root / weeApps / bundle / "WeeAppBackground@2x.png");
    ASSERT_TRUE(size) << bundle;
    // The caps are in points and the picture is at 2x: 2 * (35 + 35) = 140 pixels. Strictly more
    // leaves at least one row between the caps to stretch.
    EXPECT_GT(size->height, 2u * 70) << bundle;
    EXPECT_GT(size->width, 2u * 8) << bundle;
  }
  // A plugin folder holding only an icon would be registered as a plugin.
  const fs::path plugins = "Library/Application Support/Kestrelgate Pro/Plugins";
  for (const char* plugin : {"Power", "Comm", "Lumisnap", "Vitals"}) {
    const fs::path bundle = plugins / (std::string(plugin) + ".bundle");
    if (fs::exists(root / bundle / "Info.plist")) {
      expectPng(bundle / "icon.png", 29, 29);
    } else {
      EXPECT_FALSE(fs::exists(root / bundle / "icon.png")) << plugin;
    }
  }
  const fs::path app = "Applications/KestrelgatePrefs.app";
  for (const char* name : {"nopreview.png", "shadow.png", "twitter.png", "announce.png",
                           "cydia.png", "accounts.png", "appsby.png"}) {
    EXPECT_TRUE(pngSize(root / app / name)) << name;
  }
  expectPng(app / "Default.png", 320, 480);
  expectPng(app / "Dummy_Landscape.png", 480, 320);
  expectPng(app / "Battery_Dummy.png", 123, 60);
}

}  // namespace
