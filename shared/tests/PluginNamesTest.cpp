#include <Shared/Paths.h>
#include <Shared/PluginNames.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

using kg::shared::pluginNameFromEntry;

struct NameCase {
  const char* entry;
  const char* name;
};

TEST(PluginNames, RemovesEveryBundleOccurrence) {
  const NameCase cases[] = {
      {"Power.bundle", "Power"},
      {"Foo.bundle.bundle", "Foo"},
      {"My.bundleX.bundle", "MyX"},
      {".bundle", ""},
      {"notes.txt", "notes.txt"},
      {".DS_Store", ".DS_Store"},
      {"Power.Bundle", "Power.Bundle"},
      {"a.bundl.bundlee", "a.bundle"},  // one pass: no new occurrence is formed
  };
  for (const auto& c : cases) EXPECT_EQ(pluginNameFromEntry(c.entry), c.name) << c.entry;
}

TEST(PluginNames, BundleEntryNeedsTheExactExtension) {
  EXPECT_TRUE(kg::shared::isBundleEntry("A.bundle"));
  EXPECT_TRUE(kg::shared::isBundleEntry("Foo.bundle.bundle"));
  EXPECT_FALSE(kg::shared::isBundleEntry("A.bundleX"));
  EXPECT_FALSE(kg::shared::isBundleEntry("A.Bundle"));
  EXPECT_FALSE(kg::shared::isBundleEntry("notes.txt"));
  EXPECT_FALSE(kg::shared::isBundleEntry(".DS_Store"));
  EXPECT_FALSE(kg::shared::isBundleEntry("bundle"));
}

TEST(PageNumbers, ReadLikeIntValueAndAbsentIsZero) {
  const plist::Dictionary table{
      {"A", plist::Value(std::int64_t{0})},
      {"B", plist::Value(std::int64_t{3})},
      {"Hidden", plist::Value(std::int64_t{kg::shared::kHiddenPageNumber})},
      {"Text", plist::Value(std::string("4"))},
      {"Nested", plist::Value(plist::Dictionary{})},
      {"Above32Bits", plist::Value(std::int64_t{4294967297})},
      {"HiddenAbove32Bits", plist::Value(std::int64_t{4294967395})},
      {"FarNegative", plist::Value(std::int64_t{-4294967295})},
  };
  const struct {
    const char* name;
    int page;
  } cases[] = {{"A", 0},
               {"B", 3},
               {"Hidden", 99},
               {"Text", 4},
               {"Nested", 0},
               {"Missing", 0},
               {"b", 0},
               // Beyond 32 bits a number stays out of range, never wrapping to a page or to 99.
               {"Above32Bits", INT_MAX},
               {"HiddenAbove32Bits", INT_MAX},
               {"FarNegative", INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(kg::shared::pageNumberFor(table, c.name), c.page) << c.name;
}

TEST(Paths, FoldersAndBundlePaths) {
  EXPECT_EQ(kg::shared::pluginsFolder(), "/Library/Application Support/Kestrelgate Pro/Plugins/");
  EXPECT_EQ(kg::shared::themesFolder(), "/Library/Application Support/Kestrelgate Pro/Themes/");
  EXPECT_EQ(kg::shared::bundlePathForPlugin("Power"),
            "/Library/Application Support/Kestrelgate Pro/Plugins/Power.bundle");
}

}  // namespace
