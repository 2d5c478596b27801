/*
 * Tests the device profile: the default, the presets, and the profile file that replaces the
 * default. A profile goes from presetProfile through writeProfile to the file, and currentProfile
 * answers from what the process has read until a write or forgetProfile makes it look anew. The
 * last test needs no device, as it checks the tables of fields and text lines against each other.
 */
#include <KGDevice/Profile.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/OneLook.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

class ProfileTest : public ::testing::Test {
 protected:
  // Built anew for each test, so a profile written by one does not become the starting point of
  // another.
  kg::testing::TemporaryDevice device_;
};

TEST_F(ProfileTest, DefaultDeviceIsAnIPhone4WithoutAProfileFile) {
  auto p = kg::device::currentProfile();
  EXPECT_EQ(p.modelIdentifier, "iPhone3,1");
  EXPECT_EQ(p.modelName, "iPhone");
  EXPECT_EQ(p.systemVersion, "5.0.1");
  EXPECT_EQ(p.buildVersion, "9A405");
  EXPECT_EQ(p.board, "N90AP");
  EXPECT_EQ(p.screenWidth, 320);
  EXPECT_EQ(p.screenHeight, 480);
  EXPECT_EQ(p.screenScale, 2);
  EXPECT_EQ(p.idiom, 0);
  // Only the lengths of the two identifiers are checked, so their values may change without
  // breaking this test.
  EXPECT_EQ(p.uniqueIdentifier.size(), 40u);
  EXPECT_EQ(p.imei.size(), 15u);
}

TEST_F(ProfileTest, PresetsDifferByKind) {
  struct Case {
    const char* id;
    const char* name;
    int idiom;
    double width;
    bool torch;
    bool cellular;
  };
  // The two iPads differ here in cellular alone, which shows that it is not derived from the
  // idiom: both have idiom 1, but only iPad2,2 has a radio.
  for (const Case& c : {Case{"iPhone3,1", "iPhone", 0, 320, true, true},
                        Case{"iPhone4,1", "iPhone", 0, 320, true, true},
                        Case{"iPod4,1", "iPod touch", 0, 320, false, false},
                        Case{"iPod1,1", "iPod touch", 0, 320, false, false},
                        Case{"iPad2,1", "iPad", 1, 768, false, false},
                        Case{"iPad2,2", "iPad", 1, 768, false, true}}) {
    // Names the preset in a failure message, since the checks below are the same lines for all the
    // cases.
    SCOPED_TRACE(c.id);
    auto p = kg::device::presetProfile(c.id);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->modelIdentifier, c.id);
    EXPECT_EQ(p->modelName, c.name);
    EXPECT_EQ(p->idiom, c.idiom);
    EXPECT_EQ(p->screenWidth, c.width);
    EXPECT_EQ(p->hasTorch, c.torch);
    EXPECT_EQ(p->hasCellular, c.cellular);
  }
  EXPECT_EQ(kg::device::presetProfile("iPad2,2")->screenHeight, 1024);
  // An unknown identifier gives an empty result rather than the default device.
  EXPECT_FALSE(kg::device::presetProfile("Nokia3310"));
  EXPECT_EQ(kg::device::presetModelIdentifiers().front(), "iPhone3,1");
}

// Also within a look that read the profile before it was written.
TEST_F(ProfileTest, WrittenProfileIsWhatTheDeviceAnswers) {
  kg::OneLook look;
  // This read comes first on purpose: it gives the look an older answer that the write below has
  // to replace.
  ASSERT_EQ(kg::device::currentProfile().modelIdentifier, "iPhone3,1");
  auto p = *kg::device::presetProfile("iPad2,2");
  // The name mixes a two-byte UTF-8 letter with characters that are markup in XML, so it comes
  // back equal only if the file keeps both intact.
  p.wifiNetworkName = "Caf\xc3\xa9 <&> Net";
  ASSERT_TRUE(kg::device::writeProfile(p));
  EXPECT_TRUE(std::filesystem::exists(device_.root() / "private/var/db/kgsim/profile.plist"));
  auto read = kg::device::currentProfile();
  EXPECT_EQ(read.modelIdentifier, "iPad2,2");
  EXPECT_EQ(read.idiom, 1);
  EXPECT_EQ(read.screenWidth, 768);
  EXPECT_EQ(read.wifiNetworkName, p.wifiNetworkName);
  EXPECT_EQ(read.uniqueIdentifier, p.uniqueIdentifier);
  EXPECT_EQ(read.physicalMemory, p.physicalMemory);
}

TEST_F(ProfileTest, UnreadableProfileFileFallsBackToTheDefault) {
  std::filesystem::create_directories(device_.root() / "private/var/db/kgsim");
  FILE* f = std::fopen((device_.root() / "private/var/db/kgsim/profile.plist").c_str(), "w");
  // The text breaks off inside a key, so the file exists but cannot be parsed as a plist.
  std::fputs("<plist><dict><key>Model", f);
  std::fclose(f);
  EXPECT_EQ(kg::device::currentProfile().modelIdentifier, "iPhone3,1");
}

TEST_F(ProfileTest, AProcessReadsTheProfileOnceWithItsIdentityAndCapabilities) {
  auto pod = *kg::device::presetProfile("iPod4,1");
  ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile("iPhone4,1")));
  auto phone = kg::device::currentProfile();
  EXPECT_EQ(phone.carrierName, "Kestrel Mobile");
  EXPECT_EQ(plist::stringForKey(phone.capabilities, "marketing-name"), "iPhone 4S");
  EXPECT_TRUE(plist::boolForKey(phone.capabilities, "camera-flash"));
  EXPECT_EQ(phone.wifiAddress.size(), 17u);
  EXPECT_NE(phone.wifiAddress, pod.wifiAddress);
  // The iPod preset has no cellular radio, so the fields that belong to one are empty rather than
  // filled with made-up values.
  EXPECT_TRUE(pod.carrierName.empty());
  EXPECT_TRUE(pod.imei.empty());

  // A file changed behind the process's back is not read again until the
  // process forgets what it read.
  auto d = plist::readDictionary(kg::device::kProfilePath);
  d["ModelIdentifier"] = "iPod4,1";
  // Writing the plist directly goes round writeProfile, so this process is not told that its kept
  // profile is out of date.
  ASSERT_TRUE(plist::writeFile(kg::device::kProfilePath, plist::Value(d)));
  EXPECT_EQ(kg::device::currentProfile().modelIdentifier, "iPhone4,1");
  kg::device::forgetProfile();
  EXPECT_EQ(kg::device::currentProfile().modelIdentifier, "iPod4,1");
}

// `kgsim state` shows each shown field under a key of its own, and its
// lines name only fields it shows: a misspelt name would print nothing.
TEST(ProfileFieldsTest, LinesNameOnlyShownFieldsEachUnderItsOwnKey) {
  std::set<std::string> keys;
  for (const auto& field : kg::device::profileFields()) {
    if (field.shown == kg::device::ProfileShown::Never) continue;
    // This must stop the test on a null key, because the next line builds a std::string from it.
    ASSERT_TRUE(field.jsonKey) << field.storedKey;
    // insert reports false in second when the key is already there, which is how two fields
    // sharing a key are found.
    EXPECT_TRUE(keys.insert(field.jsonKey).second) << field.jsonKey;
  }
  // Only the part before the first dot has to be a key: "a.b" is looked up as "a", and a name
  // without a dot is looked up whole.
  auto shown = [&](std::string name) { return keys.contains(name.substr(0, name.find('.'))); };
  for (auto lines : {kg::device::profileHeadingLines(), kg::device::profileIdentityLines()}) {
    for (const auto& line : lines) {
      SCOPED_TRACE(line.label);
      if (line.unless) {
        // A line with a condition needs both a shown field to test and a text to print in the
        // other case.
        EXPECT_TRUE(shown(line.unless) && line.otherwise);
      }
      std::string text = line.text;
      // Takes one {name} per round and cuts the text behind it. For "A {x} b {y.z}" open is 2 and
      // close 4, so "x" is checked and " b {y.z}" is left; the next round checks "y", and the loop
      // ends when no brace is found.
      for (size_t open; (open = text.find('{')) != std::string::npos;) {
        size_t close = text.find('}', open);
        // An unclosed brace ends the test here, before npos is used to work out a length.
        ASSERT_NE(close, std::string::npos);
        EXPECT_TRUE(shown(text.substr(open + 1, close - open - 1))) << text;
        text.erase(0, close + 1);
      }
    }
  }
}

}  // namespace
