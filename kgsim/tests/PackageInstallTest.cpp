// Installing packages into a device root and removing them: exactly their
// files go in and come out, and a refused package changes nothing.
#include <KGTesting/TemporaryDevice.h>
#include <KGTesting/TreeContents.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../package/DebPackage.h"
#include "../package/PackageDatabase.h"
#include "../package/PackageError.h"
#include "../package/PackageInstaller.h"
#include "DebWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace kgsim::package;
using kgsim::testing::controlFor;
using kgsim::testing::debPackage;
using kgsim::testing::TarItem;

class PackageInstall : public kg::testing::TemporaryDeviceTest {
 protected:
  InstallResult install(const std::string& deb) {
    return installPackage(device_.root(), readDebPackage(deb));
  }
  // Follows links, so reading a link gives its target's content. A file that can't be opened gives
  // an empty string, not an error.
  std::string read(const std::string& devicePath) {
    std::ifstream in(host(devicePath), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Starts with "./" as the archive's member names do, and ends with a slash so that names can be
// appended directly.
const std::string kThemes = "./Library/Application Support/Kestrelgate Pro/Themes/";

// The version is written into lock.png, so a test can tell from the content which version is in
// place. Type '5' is a folder and '0' a regular file; the mode 0600 on lock.png differs from its
// neighbours' so that a lost mode shows.
std::string themePackage(const std::string& version, bool withPreview) {
  std::vector<TarItem> items = {
      {"./", '5'},
      {"./Library/", '5', "", "", 0755},
      {"./Library/Application Support/", '5', "", "", 0755},
      {"./Library/Application Support/Kestrelgate Pro/", '5', "", "", 0755},
      {kThemes, '5', "", "", 0755},
      {kThemes + "Glass/", '5', "", "", 0755},
      {kThemes + "Glass/Power/", '5', "", "", 0755},
      {kThemes + "Glass/theme.plist", '0', "<plist/>", "", 0644},
      {kThemes + "Glass/Power/lock.png", '0', "lock " + version, "", 0600},
  };
  if (withPreview) items.push_back({kThemes + "Glass/preview.png", '0', "preview"});
  return debPackage(controlFor("com.example.glass", version), items);
}

TEST_F(PackageInstall, PlacesExactlyItsFilesAndRemovesThemAgain) {
  // Another theme beside the package's own makes Themes a shared folder, which removing the
  // package must leave alone.
  device_.writeFile("/Library/Application Support/Kestrelgate Pro/Themes/Default/theme.plist");
  auto before = kg::testing::treeContents(device_.root());
  // A device without a database loads as an empty one instead of throwing.
  PackageDatabase empty = PackageDatabase::load(device_.root());
  EXPECT_TRUE(empty.packages().empty());

  InstallResult result = install(themePackage("1.0", true));
  // Only files count: theme.plist, lock.png and preview.png make 3, while the seven folder entries
  // add nothing.
  EXPECT_EQ(result.placed, 3u);
  EXPECT_EQ(read("/Library/Application Support/Kestrelgate Pro/Themes/Glass/Power/lock.png"),
            "lock 1.0");
  EXPECT_EQ(fs::status(host("/Library/Application Support/Kestrelgate Pro/Themes/Glass/Power/"
                            "lock.png"))
                .permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  PackageDatabase database = PackageDatabase::load(device_.root());
  const InstalledPackage* glass = database.find("com.example.glass");
  // Stops the test here on null, since the next lines dereference the pointer.
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(glass->status.get("Status"), "install ok installed");
  EXPECT_EQ(glass->status.get("Version"), "1.0");
  EXPECT_NE(read("/private/var/lib/dpkg/status").find("Package: com.example.glass\n"),
            std::string::npos);

  // An upgrade drops what the new version no longer has.
  result = install(themePackage("2.0", false));
  EXPECT_EQ(result.earlierVersion, "1.0");
  // preview.png is the one file that 1.0 had and 2.0 lacks. The other two are replaced and don't
  // count as removed.
  EXPECT_EQ(result.removedOld, 1u);
  EXPECT_FALSE(
      fs::exists(host("/Library/Application Support/Kestrelgate Pro/Themes/Glass/preview.png")));
  EXPECT_EQ(read("/Library/Application Support/Kestrelgate Pro/Themes/Glass/Power/lock.png"),
            "lock 2.0");

  // Two files are left after the upgrade, theme.plist and lock.png; the folders that go with them
  // are not in the count.
  EXPECT_EQ(removePackage(device_.root(), "com.example.glass").removed, 2u);
  auto after = kg::testing::treeContents(device_.root());
  // What is left of the database is its empty status file and folder.
  for (const char* database : {"/private/var/lib", "/private/var/lib/dpkg",
                               "/private/var/lib/dpkg/info", "/private/var/lib/dpkg/status"}) {
    // An erase count of 1 also proves that the entry was there, so the comparison below starts
    // from exactly these four extras.
    EXPECT_EQ(after.erase(database), 1u) << database;
  }
  // Equal trees mean that the Glass folders are gone while Themes, with Default in it, is still
  // there.
  EXPECT_EQ(after, before);
  EXPECT_THROW(removePackage(device_.root(), "com.example.glass"), PackageError);
}

TEST_F(PackageInstall, AnUpgradeWithoutFolderEntriesStillRemovesItsFoldersLater) {
  auto before = kg::testing::treeContents(device_.root());
  install(
      debPackage(controlFor("com.example.folders", "1.0"),
                 {{"./Library/", '5'}, {"./Library/Made/", '5'}, {"./Library/Made/a", '0', "1"}}));
  // This archive lists only the file, so /Library/Made had a folder entry in 1.0 alone. Removing
  // 2.0 must still delete that folder, or the trees at the end would differ.
  install(debPackage(controlFor("com.example.folders", "2.0"), {{"./Library/Made/a", '0', "2"}}));
  removePackage(device_.root(), "com.example.folders");
  auto after = kg::testing::treeContents(device_.root());
  for (const char* database : {"/private/var/lib", "/private/var/lib/dpkg",
                               "/private/var/lib/dpkg/info", "/private/var/lib/dpkg/status"}) {
    after.erase(database);
  }
  EXPECT_EQ(after, before);
}

TEST_F(PackageInstall, AbsoluteLinkTargetsStayOnTheDevice) {
  install(debPackage(controlFor("com.example.links"),
                     {{"./Library/", '5'},
                      {"./Library/Real/", '5'},
                      {"./Library/Real/file", '0', "real"},
                      {"./Library/Absolute", '2', "", "/Library/Real/file"},
                      {"./Library/Relative", '2', "", "Real/file"},
                      // "/var" is the device's link to "/private/var".
                      {"./var/Absolute", '2', "", "/Library/Real/file"}}));
  // An absolute target would be resolved against the host's root, so it is stored relative to the
  // link's folder. /Library/Absolute sits one folder deep, so a single ".." reaches the device
  // root, and Library/Real/file follows.
  EXPECT_EQ(fs::read_symlink(host("/Library/Absolute")), "../Library/Real/file");
  EXPECT_EQ(read("/Library/Absolute"), "real");
  EXPECT_EQ(read("/Library/Relative"), "real");
  // The link really lands in /private/var, two folders deep, so its target has to climb twice.
  // Counting from the spelling /var would climb once and end in /private/Library, where there is
  // no such file.
  EXPECT_EQ(read("/var/Absolute"), "real");
}

TEST_F(PackageInstall, RefusesBadPackagesAndChangesNothing) {
  // The device: one installed package with a settings file, a platform
  // library no package owns, and a link that leads out of the root.
  install(debPackage(
      controlFor("com.example.owner"),
      {{"./Library/", '5'},
       {"./Library/Owned/", '5'},
       {"./Library/Owned/file", '0', "mine"},
       {"./private/var/mobile/Library/Preferences/com.example.settings.plist", '0', "settings"}}));
  // Written straight to the device and not through a package, so the database has no owner for it.
  device_.writeFile("/System/Library/Frameworks/libKGFoundation.so", "the platform");
  // A sibling of the root, named after it so that it belongs to this device alone. Anything that
  // escapes through /Library/Out would land here.
  fs::path outside =
      device_.root().parent_path() / (device_.root().filename().string() + "-outside");
  fs::create_directories(outside);
  fs::create_symlink(outside, host("/Library/Out"));
  // Through this link /Library/Root/Library/Deep is really /Library/Deep. A link there to
  // ../../../evil seems to stay inside, as its folder looks four deep, but from the real depth of
  // two it climbs one level above the root.
  fs::create_symlink("..", host("/Library/Root"));  // inside: the root itself
  // A valid package that is never installed whole; one case below cuts its last 40 bytes off.
  std::string good = debPackage(controlFor("com.example.good"), {{"./Library/Good", '0', "x"}});
  // Taken after all the setup, so the links, the platform file and the owner's database entry are
  // part of what must stay the same.
  const auto before = kg::testing::treeContents(device_.root());

  // The rows cover the archive's format, its control fields, where members land and whose files
  // they would replace. In the row for another package's file the first member, /Library/Good, is
  // acceptable by itself, so the row also shows that a fault in a later member leaves nothing of
  // the earlier ones behind.
  const struct {
    const char* what;
    // In the row with links B and L, the target B/../../etc looks harmless if B and ".." are
    // cancelled as text, which gives /Library/deep/etc. But B points three folders up, to the
    // device root, so the two ".." that follow climb out of it. Targets must therefore be resolved
    // link by link.
    std::string deb;
    // A part of the expected message. It ties each refusal to its own cause, so a package turned
    // down for some other reason fails the test.
    const char* reason;
  } cases[] = {
      {"absolute member", debPackage(controlFor("a.bad"), {{"/Library/Evil", '0', "x"}}),
       "member /Library/Evil has an absolute path"},
      {"member with ..", debPackage(controlFor("a.bad"), {{"./Library/../../evil", '0', "x"}}),
       "holds \"..\""},
      {"through a link of the device",
       debPackage(controlFor("a.bad"), {{"./Library/Out/evil", '0', "x"}}),
       "leads through a symbolic link out of the device root"},
      {"through its own link",
       debPackage(controlFor("a.bad"),
                  {{"./Library/Up", '2', "", "."}, {"./Library/Up/evil", '0', "x"}}),
       "leads through the package's own symbolic link /Library/Up"},
      {"its own link placed after",
       debPackage(controlFor("a.bad"),
                  {{"./Library/Later/evil", '0', "x"}, {"./Library/Later", '2', "", "."}}),
       "leads through the package's own symbolic link /Library/Later"},
      {"link out from a shallower folder than it seems",
       debPackage(controlFor("a.bad"),
                  {{"./Library/Root/Library/Deep/", '5'},
                   {"./Library/Root/Library/Deep/x", '2', "", "../../../evil"}}),
       "outside the device root"},
      {"link out of the root",
       debPackage(controlFor("a.bad"), {{"./Library/Escape", '2', "", "../../.."}}),
       "outside the device root"},
      // Protected places are found by what a path resolves to, not by its
      // spelling: "/var" is the device's link to "/private/var".
      {"the database through the device's link",
       debPackage(controlFor("a.bad"),
                  {{"./var/lib/dpkg/info/com.example.owner.list", '0', "/private/var/mobile\n"}}),
       "package database"},
      {"another package's file through the device's link",
       debPackage(controlFor("a.bad"),
                  {{"./var/mobile/Library/Preferences/com.example.settings.plist", '0', "evil"}}),
       "belongs to the installed package com.example.owner"},
      {"one file under two spellings",
       debPackage(controlFor("a.bad"),
                  {{"./private/var/mobile/Library/Preferences/com.example.new.plist", '0', "1"},
                   {"./var/mobile/Library/Preferences/com.example.new.plist", '0', "2"}}),
       "is the same device file as member /private/var/mobile/Library/Preferences/"
       "com.example.new.plist"},
      {"a link out through another link of the package",
       debPackage(controlFor("a.bad"), {{"./Library/deep/", '5'},
                                        {"./Library/deep/deeper/", '5'},
                                        {"./Library/deep/deeper/B", '2', "", "../../.."},
                                        {"./Library/deep/deeper/L", '2', "", "B/../../etc"}}),
       "the symbolic link /Library/deep/deeper/L points to B/../../etc, outside the device root"},
      {"a platform file no package owns",
       debPackage(controlFor("a.bad"),
                  {{"./System/Library/Frameworks/libKGFoundation.so", '0', "evil"}}),
       "would replace /System/Library/Frameworks/libKGFoundation.so, which no package owns"},
      {"the device's own link", debPackage(controlFor("a.bad"), {{"./var", '2', "", "/Library"}}),
       "would replace /var, which no package owns"},
      {"another package's file",
       debPackage(controlFor("a.bad"),
                  {{"./Library/Good", '0', "x"}, {"./Library/Owned/file", '0', "x"}}),
       "member /Library/Owned/file belongs to the installed package com.example.owner"},
      {"hard link",
       debPackage(controlFor("a.bad"), {{"./Library/Hard", '1', "", "Library/Owned/file"}}),
       "hard link"},
      {"the package database",
       debPackage(controlFor("a.bad"), {{"./private/var/lib/dpkg/status", '0', "Package: x\n"}}),
       "package database"},
      {"file over a folder", debPackage(controlFor("a.bad"), {{"./Library/Owned", '0', "x"}}),
       "a folder on the device"},
      {"truncated", good.substr(0, good.size() - 40), "truncated"},
      {"not an archive", "just some text\n", "not an ar archive"},
      {"no Package", debPackage("Version: 1.0\n", {{"./Library/Good", '0', "x"}}),
       "no Package field"},
      {"no Version", debPackage("Package: a.bad\n", {{"./Library/Good", '0', "x"}}),
       "no Version field"},
  };
  // All cases share one device with no reset between them, so a case that changes it makes the
  // tree check of later cases fail too; look at the first failure.
  for (const auto& c : cases) {
    try {
      // Reading the archive and placing its files both happen in this call, so a truncated archive
      // and a bad path are caught by the same handler.
      install(c.deb);
      // Records the failure without leaving the loop, so the tree check below still runs for this
      // case.
      ADD_FAILURE() << c.what << ": installed";
    } catch (const PackageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.what << ": " << error.what();
    }
    // Compares the whole tree, database included, so a partly placed package or a stray status
    // entry shows up.
    EXPECT_EQ(kg::testing::treeContents(device_.root()), before) << c.what << " changed the device";
  }
  // The folder lies beside the root, not in it, so it needs its own check that nothing was written
  // through /Library/Out.
  EXPECT_TRUE(fs::is_empty(outside));
  fs::remove_all(outside);
}

}  // namespace

namespace {

// The path spelled as it resolves. The package ships and lists this file under /var, the device's
// link, so finding this spelling in the results shows that the two are treated as one file.
const std::string kConf = "/private/var/mobile/Library/Preferences/com.example.conf.plist";
const std::string kOther = "/private/var/mobile/Library/Preferences/com.example.other.plist";

// The last argument adds a control member, conffiles, with one absolute device path on each line.
// ConfProgram is not listed there, which makes it an ordinary file to compare with. Every file's
// content carries the version, so it shows which package wrote it.
std::string confPackage(const std::string& version) {
  using kgsim::testing::TarItem;
  return debPackage(
      controlFor("com.example.conf", version),
      {{"./var/mobile/Library/Preferences/com.example.conf.plist", '0', "conf " + version},
       {"." + kOther, '0', "other " + version},
       {"./Library/ConfProgram", '0', "program " + version}},
      {{"./conffiles", '0',
        "/var/mobile/Library/Preferences/com.example.conf.plist\n" + kOther + "\n"}});
}

TEST_F(PackageInstall, ConffilesTheUserChangedSurviveUpgradeAndRemoveUntilPurged) {
  install(confPackage("1.0"));
  // Edits the file behind the installer's back. The temporary stream closes at the end of this
  // statement, so the text is on disk before the upgrade looks at it.
  std::ofstream(host(kConf)) << "the user's own";
  InstallResult upgraded = install(confPackage("2.0"));
  // Only the edited file is reported as kept; kOther still matches what 1.0 shipped, so it is not
  // in the list.
  EXPECT_EQ(upgraded.keptConffiles, std::vector<std::string>{kConf});
  EXPECT_EQ(read(kConf), "the user's own");
  EXPECT_EQ(read(kOther), "other 2.0");  // unchanged by the user: replaced
  EXPECT_EQ(read("/Library/ConfProgram"), "program 2.0");
  // The database records each conffile as the package shipped it.
  std::string status = read("/private/var/lib/dpkg/status");
  // The entry must use the resolved path, although the package lists the file under /var. The text
  // after the space is not checked.
  EXPECT_NE(status.find("Conffiles:\n " + kConf + " "), std::string::npos) << status;

  RemoveResult removed = removePackage(device_.root(), "com.example.conf");
  // A plain removal keeps both conffiles, even kOther, which the user never touched. Being edited
  // matters for an upgrade, not here.
  EXPECT_EQ(removed.keptConffiles, (std::vector<std::string>{kConf, kOther}));
  EXPECT_FALSE(fs::exists(host("/Library/ConfProgram")));
  EXPECT_EQ(read(kConf), "the user's own");
  PackageDatabase database = PackageDatabase::load(device_.root());
  ASSERT_NE(database.find("com.example.conf"), nullptr);
  // The entry stays in the database with this status instead of vanishing, so find still returns
  // it although the program is gone.
  EXPECT_EQ(database.find("com.example.conf")->status.get("Status"), kConfigFilesStatus);
  // Only conffiles are left, so a second plain removal has nothing to do and is refused.
  EXPECT_THROW(removePackage(device_.root(), "com.example.conf"), PackageError);

  // Installed again, the kept file is still the user's.
  install(confPackage("2.0"));
  // The kept file differs from what the package ships, so installing must not overwrite it, even
  // after a removal in between.
  EXPECT_EQ(read(kConf), "the user's own");
  // Purging works directly on an installed package, with no plain removal first, and deletes the
  // conffiles whether edited or not.
  removePackage(device_.root(), "com.example.conf", {.purge = true});
  EXPECT_FALSE(fs::exists(host(kConf)));
  EXPECT_FALSE(fs::exists(host(kOther)));
  // The entry goes too, unlike after a plain removal. Loading again checks what is stored on the
  // device.
  EXPECT_EQ(PackageDatabase::load(device_.root()).find("com.example.conf"), nullptr);
}

}  // namespace
