/*
 * Checks NSFileManager on a temporary device: listing, existence, attributes, creating, copying,
 * moving and removing. The tests mostly prepare and inspect files directly on the host, while the
 * manager is given device paths, so each side checks the other. Failures are judged by the result
 * together with the NSError code or text. The last test runs the manager against a thread that
 * keeps swapping a folder for a link, to show that nothing outside the device is touched.
 */
#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/SettledFiles.h>
#include <KGTesting/TemporaryDevice.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlugins = "/Library/Application Support/Kestrelgate Pro/Plugins";

class FileManager : public kg::testing::TemporaryDeviceTest {
 protected:
  NSFileManager& manager = NSFileManager::defaultManager();

  // Writes straight to the host, making parent folders as needed. The content is the single byte
  // "x", which later checks of size and contents rely on.
  void touch(const std::string& devicePath) {
    fs::create_directories(host(devicePath).parent_path());
    std::ofstream(host(devicePath)) << "x";
  }
};

TEST_F(FileManager, ListsEntriesInFileSystemOrderWithoutDots) {
  for (const char* name : {"B.bundle", ".DS_Store", "A.bundle", "notes.txt"}) {
    fs::create_directories(host(kPlugins) / name);
  }
  // The expected order is read from the host with readdir, since the order of entries depends on
  // the file system and a fixed list could fail. Hidden names such as .DS_Store belong to it.
  std::vector<std::string> expected;
  DIR* folder = opendir(host(kPlugins).c_str());
  while (dirent* entry = readdir(folder)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") expected.push_back(name);
  }
  closedir(folder);
  EXPECT_EQ(manager.contentsOfDirectoryAtPath(kPlugins), expected);
  EXPECT_EQ(manager.contentsOfDirectoryAtPath(std::string(kPlugins) + "/").size(), 4u);
}

// Listings of folders unchanged for a while are kept; each change of the
// entries must still show at the next listing.
TEST_F(FileManager, KeptListingsGiveWayToEveryChangeOfTheFolder) {
  using Names = std::vector<std::string>;
  struct Change {
    const char* folder;
    std::function<void(const fs::path&)> apply;
    Names expected;
  };
  const std::vector<Change> changes{
      {"/Library/Added",
       [](const fs::path& f) { fs::create_directory(f / "B.bundle"); },
       {"A.bundle", "B.bundle"}},
      {"/Library/Removed", [](const fs::path& f) { fs::remove(f / "A.bundle"); }, {}},
      {"/Library/Renamed",
       [](const fs::path& f) { fs::rename(f / "A.bundle", f / "C.bundle"); },
       {"C.bundle"}},
      {"/Library/Gone", [](const fs::path& f) { fs::remove_all(f); }, {}},
  };
  // All folders are made before the single wait, so that one wait serves every case.
  for (const auto& change : changes) fs::create_directories(host(change.folder) / "A.bundle");
  std::vector<fs::path> files;
  for (const auto& change : changes) files.push_back(host(change.folder));
  // Without this wait the folders would be too fresh for their listings to be kept, and the test
  // would pass without trying what it is for.
  ASSERT_TRUE(kg::testing::waitUntilSettled(files));
  for (const auto& change : changes) {
    // This first listing is the one that may be kept; the listing after the change must not repeat
    // it.
    ASSERT_EQ(manager.contentsOfDirectoryAtPath(change.folder), Names{"A.bundle"});
    change.apply(host(change.folder));
    Names names = manager.contentsOfDirectoryAtPath(change.folder);
    // Sorted because readdir promises no order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, change.expected) << change.folder;
  }
}

TEST_F(FileManager, MissingFolderListsAsEmptyWithAnError) {
  NSError error;
  EXPECT_TRUE(manager.contentsOfDirectoryAtPath("/Library/Nowhere", &error).empty());
  // An empty folder also lists as empty, so only the error tells a missing one apart.
  EXPECT_EQ(error.code, NSFileReadNoSuchFileError);
  EXPECT_EQ(error.domain, NSCocoaErrorDomain);
}

TEST_F(FileManager, ExistenceFollowsVarAndTellsFolders) {
  touch("/private/var/mobile/Library/Preferences/a.plist");
  // Starts as the wrong answer, so the check below passes only if the call really writes to it.
  bool isDirectory = true;
  EXPECT_TRUE(manager.fileExistsAtPath("/var/mobile/Library/Preferences/a.plist", &isDirectory));
  EXPECT_FALSE(isDirectory);
  EXPECT_TRUE(manager.fileExistsAtPath("/var/mobile", &isDirectory));
  EXPECT_TRUE(isDirectory);
  EXPECT_FALSE(manager.fileExistsAtPath("/var/mobile/none"));
  // A path that leaves the root is reported as missing, even though the host has such a file.
  EXPECT_FALSE(manager.fileExistsAtPath("/../../etc/passwd"));
}

TEST_F(FileManager, RemovesFoldersWithEverythingInThem) {
  touch(std::string(kPlugins) + "/Old.bundle/Contents/Old");
  // A removal that followed this link would delete the "keep" file made in the next line.
  fs::create_directory_symlink(host("/Applications"), host(kPlugins) / "Old.bundle/link");
  touch("/Applications/keep");
  NSError error;
  EXPECT_TRUE(manager.removeItemAtPath(std::string(kPlugins) + "/Old.bundle", &error));
  EXPECT_FALSE(fs::exists(host(kPlugins) / "Old.bundle"));
  EXPECT_TRUE(fs::exists(host("/Applications/keep"))) << "symlinks are removed, not followed";
}

TEST_F(FileManager, FailedRemovalNamesTheItemAndTheReason) {
  NSError error;
  EXPECT_FALSE(manager.removeItemAtPath(std::string(kPlugins) + "/Gone.bundle", &error));
  // Removal reports NSFileNoSuchFileError, whereas listing a folder and reading attributes report
  // NSFileReadNoSuchFileError.
  EXPECT_EQ(error.code, NSFileNoSuchFileError);
  // The message names just the last part of the path, in typographic quotes.
  EXPECT_EQ(error.localizedDescription,
            "\u201CGone.bundle\u201D couldn\u2019t be removed because it doesn\u2019t exist.");
  EXPECT_FALSE(manager.removeItemAtPath("/../outside", &error));
  EXPECT_NE(error.localizedDescription.find("outside the device"), std::string::npos);
}

TEST_F(FileManager, AttributesUseFoundationsTexts) {
  touch("/Applications/file");
  fs::permissions(host("/Applications/file"), fs::perms(0640));
  NSError error;
  auto file = manager.attributesOfItemAtPath("/Applications/file", &error);
  EXPECT_EQ(plist::stringForKey(file, NSFileType), NSFileTypeRegular);
  EXPECT_EQ(plist::integerForKey(file, NSFilePosixPermissions), 0640);
  EXPECT_EQ(plist::integerForKey(file, NSFileSize), 1);
  EXPECT_TRUE(plist::valueForKey(file, NSFileModificationDate)->isDate());
  auto folder = manager.attributesOfItemAtPath("/Applications", &error);
  EXPECT_EQ(plist::stringForKey(folder, NSFileType), NSFileTypeDirectory);
  // The last link of a path is described itself and not followed, so "/var" shows as a link and
  // not as a folder.
  auto link = manager.attributesOfItemAtPath("/var", &error);
  EXPECT_EQ(plist::stringForKey(link, NSFileType), NSFileTypeSymbolicLink);
  EXPECT_TRUE(manager.attributesOfItemAtPath("/Applications/none", &error).empty());
  EXPECT_EQ(error.code, NSFileReadNoSuchFileError);
}

TEST_F(FileManager, CreatedFilesAreNeverWorldWritable) {
  const char* path = "/var/mobile/Library/Preferences/com.example.created.plist";
  auto bytes = plist::serialize(plist::Dictionary{{"k", 1}}, plist::Format::Binary);
  // The permissions 511 are 0777 in octal; the file must still end up as 0644, without write
  // access for group and others.
  plist::Dictionary attributes{
      {NSFileModificationDate, plist::Date::fromUnixTime(1318408205)},
      {NSFileOwnerAccountName, "mobile"},
      {NSFileGroupOwnerAccountName, "everyone"},
      {NSFilePosixPermissions, 511},
      {NSFileExtensionHidden, false},
  };
  ASSERT_TRUE(manager.createFileAtPath(path, bytes, attributes));
  EXPECT_EQ(plist::readDictionary(path), (plist::Dictionary{{"k", 1}}));
  struct stat info;
  ASSERT_EQ(stat(host("/private/var/mobile/Library/Preferences/com.example.created.plist").c_str(),
                 &info),
            0);
  // The mask drops the file type from st_mode but keeps the set-id and sticky bits, so those must
  // be clear as well.
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  // Writing the contents updates the modification time, so the requested date has to be applied
  // after the write.
  EXPECT_EQ(info.st_mtime, 1318408205);
  EXPECT_EQ(info.st_uid, geteuid()) << "no account \"mobile\" here, so the owner stays";
}

TEST_F(FileManager, OwnerAndGroupAreAppliedWhenTheAccountsExist) {
  // Only root may give a file to another owner, so the test is skipped for ordinary users.
  if (geteuid() != 0) GTEST_SKIP() << "changing owners needs root";
  const char* path = "/Applications/owned";
  plist::Dictionary attributes{{NSFileOwnerAccountName, "nobody"},
                               {NSFileGroupOwnerAccountName, "nogroup"}};
  ASSERT_TRUE(manager.createFileAtPath(path, {}, attributes));
  NSError error;
  auto result = manager.attributesOfItemAtPath(path, &error);
  EXPECT_EQ(plist::stringForKey(result, NSFileOwnerAccountName), "nobody");
  EXPECT_EQ(plist::stringForKey(result, NSFileGroupOwnerAccountName), "nogroup");
}

TEST_F(FileManager, CreatesCopiesAndMovesInsideTheDevice) {
  NSError error;
  // Fails because /Library/A is missing and the call may not make parents. With parents allowed,
  // the next two calls succeed, even for a folder that exists; without them, an existing folder is
  // an error.
  EXPECT_FALSE(manager.createDirectoryAtPath("/Library/A/B", false, &error));
  EXPECT_TRUE(manager.createDirectoryAtPath("/Library/A/B", true, &error));
  EXPECT_TRUE(manager.createDirectoryAtPath("/Library/A/B", true, &error));
  EXPECT_FALSE(manager.createDirectoryAtPath("/Library/A/B", false, &error));
  EXPECT_EQ(error.code, NSFileWriteFileExistsError);
  touch("/Library/A/B/file");
  // The link's text is a device path, and the copy must carry it over unchanged.
  fs::create_directory_symlink("/Applications", host("/Library/A/link"));
  EXPECT_TRUE(manager.copyItemAtPath("/Library/A", "/Library/C", &error));
  EXPECT_TRUE(fs::exists(host("/Library/C/B/file")));
  EXPECT_EQ(fs::read_symlink(host("/Library/C/link")), "/Applications") << "links copy as links";
  // The destination exists by now, so a second copy must fail rather than merge into it or replace
  // it.
  EXPECT_FALSE(manager.copyItemAtPath("/Library/A", "/Library/C", &error));
  EXPECT_EQ(error.code, NSFileWriteFileExistsError);
  EXPECT_TRUE(manager.moveItemAtPath("/Library/C", "/Library/D", &error));
  EXPECT_TRUE(fs::exists(host("/Library/D/B/file")));
  EXPECT_FALSE(fs::exists(host("/Library/C")));
  EXPECT_EQ(manager.contentsAtPath("/Library/D/B/file"), (std::vector<std::uint8_t>{'x'}));
  EXPECT_FALSE(manager.createDirectoryAtPath("/../escape", true, &error));
  EXPECT_FALSE(fs::exists(device_.outside() / "escape"));
}

// The settings program removes theme folders the user controls: a folder of
// the path swapped for a link to elsewhere between the resolution of the
// path and the act must never carry a removal or a permission change there.
TEST_F(FileManager, LinkSwappedIntoThePathNeverLeadsOutside) {
  const fs::path outside = device_.outside() / "victim";
  // The victim has the same names as the real folder, "sub/keep" and "file", so a call led through
  // the link would find something to remove or change.
  fs::create_directories(outside / "sub");
  std::ofstream(outside / "sub/keep") << "x";
  std::ofstream(outside / "file") << "x";
  fs::permissions(outside / "file", fs::perms(0644));
  const std::string themes = "/Library/Application Support/Kestrelgate Pro/Themes";
  const fs::path folder = host(themes) / "Mine";
  const fs::path link = host(themes) / "Mine.swap";
  fs::create_directories(folder);
  fs::create_directory_symlink(outside, link);
  // The descriptor stays with the real folder whichever name it has at the moment, so the loop
  // below refills that folder and never the victim.
  const int real = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(real, 0);

  // The thread starts after the last ASSERT, since an early return with a joinable std::thread
  // would end the whole program.
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
  });
  int removed = 0;
  int changed = 0;
  // Each round puts back what the previous one removed or changed. The results of these calls are
  // ignored, because mkdirat fails harmlessly when "sub" is still there.
  for (int i = 0; i < 2000; ++i) {
    mkdirat(real, "sub", 0755);
    close(openat(real, "sub/keep", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    close(openat(real, "file", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    fchmodat(real, "file", 0644, 0);
    NSError error;
    // Adds 1 for each success. A failure is expected whenever the name leads to the link, so
    // single results are not checked.
    removed += manager.removeItemAtPath(themes + "/Mine/sub", &error);
    changed +=
        manager.setAttributes({{NSFilePosixPermissions, 0600}}, themes + "/Mine/file", &error);
  }
  stop = true;
  swapper.join();
  close(real);

  // These two checks hold the actual promise: the victim's file still exists and its permissions
  // are still 0644.
  EXPECT_TRUE(fs::exists(outside / "sub/keep"));
  EXPECT_EQ(fs::status(outside / "file").permissions(), fs::perms(0644));
  // Without these counts, a manager that refused every call would pass too.
  EXPECT_GT(removed, 0) << "the folder was there for some of the calls";
  EXPECT_GT(changed, 0);
}

}  // namespace
