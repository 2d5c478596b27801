#include <Foundation/NSFileManager.h>
#include <KGTesting/TemporaryDevice.h>
#include <Shared/Keys.h>
#include <Shared/Paths.h>
#include <Shared/Settings.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Deletion.h"

namespace {

namespace fs = std::filesystem;

class Deletion : public kg::testing::TemporaryDeviceTest {
 protected:
  void SetUp() override {
    TemporaryDeviceTest::SetUp();
    fs::create_directories(host(plugin_) / "Contents");
    std::ofstream(host(plugin_) / "Contents" / "code") << "x";
    fs::create_directories(host(userData_).parent_path());
    std::ofstream(host(userData_)) << "keep me";
    fs::permissions(host(userData_), fs::perms(0644));
  }

  void requestDeletion(const std::string& path) {
    ASSERT_TRUE(kg::shared::setSetting(kg::shared::kTempDeleteDirectoryPath, plist::Value(path)));
    kg::assistant::deletePlugin();
  }

  void expectRefused(const std::string& path, const fs::path& mustRemain) {
    requestDeletion(path);
    EXPECT_TRUE(fs::exists(fs::symlink_status(mustRemain))) << mustRemain;
    const auto log = logTexts();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind("Remove Plugin: " + path + " \u2014 Error: ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("not an entry of the plugin folder"), std::string::npos) << log[0];
    EXPECT_EQ(log[1].rfind("File type ", 0), 0u);
    EXPECT_EQ(log[2].rfind("POSIX Permissions ", 0), 0u);
  }

  const std::string plugin_ = kg::shared::bundlePathForPlugin("Old");
  const std::string userData_ = "/private/var/mobile/Library/Notes/notes.db";
};

TEST_F(Deletion, RemovesAPluginFolderWithEverythingInIt) {
  requestDeletion(plugin_);
  EXPECT_FALSE(fs::exists(host(plugin_)));
  EXPECT_TRUE(fs::exists(host(kg::shared::pluginsFolder())));
  EXPECT_TRUE(logTexts().empty());
  EXPECT_EQ(kg::shared::settingString(kg::shared::kTempDeleteDirectoryPath), plugin_);
}

TEST_F(Deletion, MissingItemLogsTheThreeLines) {
  const auto path = kg::shared::bundlePathForPlugin("Gone");
  requestDeletion(path);
  const auto log = logTexts();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].rfind("Remove Plugin: " + path + " \u2014 Error: ", 0), 0u) << log[0];
  EXPECT_GT(log[0].size(), ("Remove Plugin: " + path + " \u2014 Error: ").size());
  EXPECT_EQ(log[1], "File type (null)");
  EXPECT_EQ(log[2], "POSIX Permissions (null)");
  EXPECT_TRUE(fs::exists(host(plugin_)));
}

TEST_F(Deletion, AbsentKeyRemovesNothing) {
  ASSERT_TRUE(kg::shared::writeMainSettings({}));
  kg::assistant::deletePlugin();
  EXPECT_TRUE(fs::exists(host(plugin_)));
  EXPECT_TRUE(logTexts().empty());
}

TEST_F(Deletion, PathOutsideTheSupportFolderIsLeftAlone) {
  expectRefused(userData_, host(userData_));
  EXPECT_EQ(logTexts()[1], "File type NSFileTypeRegular");
  EXPECT_EQ(logTexts()[2], "POSIX Permissions 420");
}

TEST_F(Deletion, DotDotCannotLeaveTheSupportFolder) {
  expectRefused(kg::shared::pluginsFolder() + "../../../../private/var/mobile/Library/Notes",
                host(userData_));
}

TEST_F(Deletion, TheSupportFolderItselfIsNotRemoved) {
  expectRefused(kg::shared::kSupportFolder, host(plugin_));
  device_.clearLog();
  expectRefused(std::string(kg::shared::kSupportFolder) + "/Plugins/..", host(plugin_));
}

TEST_F(Deletion, ALinkThatLeavesThePluginsFolderIsRemovedButNotItsTarget) {
  const auto link = kg::shared::bundlePathForPlugin("Escape");
  fs::create_directory_symlink(host("/private/var/mobile/Library/Notes"), host(link));
  device_.clearLog();
  expectRefused(link + "/notes.db", host(userData_));
  device_.clearLog();
  requestDeletion(link);
  EXPECT_TRUE(logTexts().empty());
  EXPECT_FALSE(fs::exists(fs::symlink_status(host(link))));
  EXPECT_TRUE(fs::exists(host(userData_)));
}

TEST_F(Deletion, OnlyADirectEntryOfThePluginsFolderIsRemoved) {
  const std::string plugins = kg::shared::pluginsFolder();
  fs::create_directories(host(plugins) / "Nested.bundle" / "Inner.bundle");
  fs::create_directory_symlink(host(plugins), host(plugins) / "Loop.bundle");
  const struct {
    std::string path;
    bool removed;
  } cases[] = {
      {plugins, false},
      {plugins.substr(0, plugins.size() - 1), false},
      {plugins + ".", false},
      {plugins + "Old.bundle/..", false},
      {plugins + "Nested.bundle/Inner.bundle", false},
      {plugins + "Loop.bundle/Old.bundle", true},
      {plugins + "Loop.bundle", true},
      {plugins + "Nested.bundle/", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const bool nestedThere = fs::exists(host(plugins) / "Nested.bundle");
    requestDeletion(c.path);
    EXPECT_TRUE(fs::is_directory(host(plugins)));
    EXPECT_EQ(logTexts().empty(), c.removed);
    device_.clearLog();
    if (!c.removed && nestedThere) {
      EXPECT_TRUE(fs::exists(host(plugins) / "Nested.bundle"));
    }
  }
  EXPECT_FALSE(fs::exists(host(plugin_)));
  EXPECT_FALSE(fs::exists(fs::symlink_status(host(plugins) / "Loop.bundle")));
  EXPECT_FALSE(fs::exists(host(plugins) / "Nested.bundle"));
}

TEST_F(Deletion, SymlinkInsideTheSupportFolderIsRemoved) {
  const auto link = kg::shared::bundlePathForPlugin("Alias");
  fs::create_directory_symlink(host(plugin_), host(link));
  requestDeletion(link);
  EXPECT_TRUE(logTexts().empty());
  EXPECT_FALSE(fs::exists(fs::symlink_status(host(link))));
  EXPECT_TRUE(fs::exists(host(plugin_) / "Contents" / "code"));
}

}  // namespace
