/*
 * Checks which substrate libraries are picked for a bundle identifier and how the loader behaves
 * with and without the safe mode marker. The fixture fills the temporary device's DynamicLibraries
 * folder with fake libraries and filter plists that are paired by base name. The tests then
 * compare the chosen paths, or the loader's safeMode, loaded and failed results, with what those
 * files call for.
 */
#include <KGControl/ControlProtocol.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGSpringBoard/SafeModeMarker.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SubstrateLoader.h"

namespace {

namespace fs = std::filesystem;
using kg::springboard::librariesForBundle;

class SubstrateLoaderTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void library(const std::string& name) {
    // The text makes the file exist without being loadable, which is enough for choosing and makes
    // every attempt to load it fail.
    std::ofstream(device_.root() / "Library/MobileSubstrate/DynamicLibraries" / name)
        << "not really ELF";
  }
  void filter(const std::string& base, plist::Value value) {
    plist::writeFile("/Library/MobileSubstrate/DynamicLibraries/" + base + ".plist", value);
  }
  static plist::Value bundles(std::vector<std::string> ids) {
    plist::Array array(ids.begin(), ids.end());
    return plist::Dictionary{{"Filter", plist::Dictionary{{"Bundles", array}}}};
  }
};

TEST_F(SubstrateLoaderTest, OnlyLibrariesWhoseFilterNamesTheBundleAreChosen) {
  // B is created before A, yet A is expected first in the result.
  library("B.dylib");
  filter("B", bundles({"com.apple.mobilesafari", "com.apple.springboard"}));
  library("A.dylib");
  filter("A", bundles({"com.apple.springboard"}));
  library("Safari.dylib");
  filter("Safari", bundles({"com.apple.mobilesafari"}));
  library("NoFilter.dylib");
  // These three have a filter that cannot match: NoFilter has no plist, NoBundles lists no
  // bundles, and Broken has a plist that does not parse.
  library("NoBundles.dylib");
  filter("NoBundles", plist::Dictionary{{"Filter", plist::Dictionary{}}});
  library("Broken.dylib");
  std::ofstream(device_.root() / "Library/MobileSubstrate/DynamicLibraries/Broken.plist")
      << "<plist";
  // A filter without a library is not enough, and neither is a matching filter beside a folder
  // that merely ends in .dylib.
  filter("Orphan", bundles({"com.apple.springboard"}));
  fs::create_directory(device_.root() / "Library/MobileSubstrate/DynamicLibraries/Folder.dylib");
  filter("Folder", bundles({"com.apple.springboard"}));

  EXPECT_EQ(librariesForBundle("com.apple.springboard"),
            (std::vector<std::string>{"/Library/MobileSubstrate/DynamicLibraries/A.dylib",
                                      "/Library/MobileSubstrate/DynamicLibraries/B.dylib"}));
  // The two are B, whose filter names both bundles, and Safari.
  EXPECT_EQ(librariesForBundle("com.apple.mobilesafari").size(), 2u);
}

TEST_F(SubstrateLoaderTest, SafeModeMarkerLoadsNothingAndIsRemoved) {
  library("A.dylib");
  filter("A", bundles({"com.apple.springboard"}));
  // The constant is a path on the device, so it is mapped to the host before the test touches the
  // file directly.
  auto marker = *kg::files::hostPath(kg::springboard::kSafeModeMarkerPath);
  std::ofstream(marker) << "";
  auto result = kg::springboard::runSubstrateLoader();
  EXPECT_TRUE(result.safeMode);
  EXPECT_TRUE(result.loaded.empty());
  // Removing the marker limits safe mode to one run, which is why the second call below goes on to
  // load.
  EXPECT_FALSE(fs::exists(marker));

  // Without the marker the (unloadable) library is tried and reported.
  result = kg::springboard::runSubstrateLoader();
  EXPECT_FALSE(result.safeMode);
  EXPECT_TRUE(result.loaded.empty());
  EXPECT_EQ(result.failed, librariesForBundle("com.apple.springboard"));
}

}  // namespace
