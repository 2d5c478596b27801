#include <Foundation/DevicePath.h>
#include <Shared/Keys.h>
#include <Shared/Settings.h>
#include <gtest/gtest.h>

namespace {

TEST(Settings, MissingFileReadsAsEmpty) {
  EXPECT_TRUE(kg::shared::readMainSettings().empty());
  EXPECT_FALSE(kg::shared::settingBool(kKestrelgateEnableWidget));
}

}  // namespace
