#include <KGTesting/TemporaryDevice.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PluginsFolder.h"
#include "Registration.h"
#include "RegistrationCases.h"

namespace {

using kg::testing::arrayOf;
using kg::testing::Names;
using kg::testing::RegistrationCase;
using kg::testing::tableOf;

// The listing-order cases need a folder listed in creation order.
class Registration : public kg::testing::TemporaryDeviceTest,
                     public ::testing::WithParamInterface<RegistrationCase> {
 protected:
  Registration() : TemporaryDeviceTest(kg::testing::TemporaryDevice::Listing::CreationOrder) {}
};

TEST_P(Registration, BringsThePluginListsInStep) {
  const auto& c = GetParam();
  ASSERT_TRUE(kg::testing::writeStartingLists(c));
  if (!c.listing.empty() &&
      !kg::testing::makePluginsFolderListedAs(host(kg::shared::pluginsFolder()), c.listing)) {
    GTEST_SKIP() << "this file system cannot list the Plugins folder in the order the case needs";
  }

  kg::assistant::registerPlugins();

  // An empty list must be written too: a missing file reads as empty as well.
  for (const char* path :
       {kg::shared::kEnabledListPath, kg::shared::kOrderTablePath, kg::shared::kDisabledListPath}) {
    EXPECT_TRUE(std::filesystem::exists(host(path))) << path;
  }
  EXPECT_EQ(kg::shared::readEnabledList(), arrayOf(c.expectedEnabled));
  EXPECT_EQ(kg::shared::readOrderTable(), tableOf(c.expectedOrderTable));
  EXPECT_EQ(kg::shared::readDisabledList(), arrayOf(c.expectedDisabled));
  EXPECT_EQ(logTexts(), c.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(Cases, Registration, ::testing::ValuesIn(kg::testing::kRegistrationCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

using RegistrationRuns = kg::testing::TemporaryDeviceTest;

TEST_F(RegistrationRuns, SecondRunFindsEverythingKnown) {
  kg::testing::createPluginEntry(host(kg::shared::pluginsFolder()), "A.bundle");
  kg::assistant::registerPlugins();
  device_.clearLog();
  kg::assistant::registerPlugins();
  EXPECT_EQ(logTexts(), (Names{"No new plugins."}));
  EXPECT_EQ(kg::shared::readEnabledList(), arrayOf({"A"}));
}

TEST_F(RegistrationRuns, ExistingDisabledListIsExtended) {
  ASSERT_TRUE(kg::shared::writeEnabledList(arrayOf({"A"})));
  ASSERT_TRUE(kg::shared::writeOrderTable(tableOf({{"A", 0}, {"Old", 99}})));
  ASSERT_TRUE(kg::shared::writeDisabledList(arrayOf({"Old"})));
  for (const char* entry : {"A.bundle", "Old.bundle", "New.bundle"}) {
    kg::testing::createPluginEntry(host(kg::shared::pluginsFolder()), entry);
  }
  kg::assistant::registerPlugins();
  EXPECT_EQ(kg::shared::readDisabledList(), arrayOf({"Old", "New"}));
  EXPECT_EQ(kg::shared::readOrderTable(), tableOf({{"A", 0}, {"Old", 99}, {"New", 0}}));
}

}  // namespace
