// Links placed where the system opens, creates, maps, copies or locks files
// under the device root: a link to an outside file, a dangling link to an
// outside name and a linked folder. None of them may change anything outside.
#include <KGTesting/TemporaryDevice.h>
#include <KGTesting/TreeContents.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kg::testing::TemporaryDevice;

// ToOutsideFile tempts a writer to change an existing file, Dangling to create a new one, and
// Folder to work inside a directory that lies elsewhere.
enum class Link { ToOutsideFile, Dangling, Folder };

const char* linkName(Link link) {
  switch (link) {
    case Link::ToOutsideFile:
      return "link to an outside file";
    case Link::Dangling:
      return "dangling link";
    case Link::Folder:
      return "linked folder";
  }
  return "";
}

// Computes the 64-bit FNV-1a hash of the name as 16 hex digits; the multiplication wraps modulo
// 2^64. The result has to agree with the file name the device uses for the counter, or the link
// would sit where nothing opens it and the case would prove nothing.
std::string counterFile(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

struct Place {
  const char* what;
  std::string devicePath;  // the file, or for Link::Folder the folder replaced by a link
  // The folder that Link::Folder swaps for a link; empty for a place that does not list that kind.
  std::string folderPath;
  std::vector<Link> links;
  // Makes the system touch the place once the link is in position.
  std::function<void(TemporaryDevice&)> act;
  // Looks at the device after the outside tree has been compared and before shutdown; by default
  // it does nothing.
  std::function<void(TemporaryDevice&, Link)> check = [](TemporaryDevice&, Link) {};
};

const std::string kPower = "/Library/Application Support/Kestrelgate Pro/Plugins/Power.bundle";

// A failed ASSERT leaves just this function; the calling test goes on to its comparison.
void bootAndOpen(TemporaryDevice& device) {
  ASSERT_EQ(device.kgsim({"boot", "--virtual-clock"}).status, 0);
  ASSERT_EQ(device.kgsim({"nc", "open"}).status, 0);
}

std::vector<Place> places() {
  return {
      {"a notification counter",
       "/private/var/run/kgnotify/names/" + counterFile("com.example.escape"),
       "/private/var/run/kgnotify/names",
       {Link::ToOutsideFile, Link::Dangling, Link::Folder},
       [](TemporaryDevice& device) {
         device.kgsim({"post", "com.example.escape"});
       }},
      {"a payload file copied by init",
       "/System/Library/WeeAppPlugins/Kestrelgate.bundle/Info.plist",
       "/System/Library/WeeAppPlugins/Kestrelgate.bundle",
       {Link::ToOutsideFile, Link::Dangling, Link::Folder},
       [](TemporaryDevice& device) { device.kgsim({"init"}); },
       [](TemporaryDevice& device, Link link) {
         if (link == Link::Folder) return;  // init refuses; the folder stays a link
         fs::path copied =
             device.root() / "System/Library/WeeAppPlugins/Kestrelgate.bundle/Info.plist";
         EXPECT_FALSE(fs::is_symlink(copied));
         EXPECT_TRUE(fs::is_regular_file(copied));
       }},
      {"a plugin's Info.plist",
       kPower + "/Info.plist",
       kPower,
       {Link::ToOutsideFile, Link::Dangling, Link::Folder},
       bootAndOpen,
       [](TemporaryDevice& device, Link) {
         // No text of the plugin may appear, whichever kind of link was used: content reached
         // through a link must not be used either, even if nothing outside was written.
         EXPECT_EQ(device.kgsim({"dump", "--text"}).out.find("Power/lock"), std::string::npos);
       }},
      {"the device's stderr.log",
       "/private/var/log/stderr.log",
       "/private/var/log",
       {Link::ToOutsideFile, Link::Dangling, Link::Folder},
       [](TemporaryDevice& device) {
         device.kgsim({"boot", "--virtual-clock"});
       }},
      {"the state's lock file",
       "/private/var/db/kgsim/state.plist.lock",
       "",
       {Link::ToOutsideFile, Link::Dangling},
       bootAndOpen},
  };
}

TEST(DeviceRootEscapes, NothingOutsideTheRootIsWrittenOrUsed) {
  for (const Place& place : places()) {
    for (Link link : place.links) {
      SCOPED_TRACE(std::string(place.what) + ", " + linkName(link));
      // A new device for each pair of place and link, so that no link or log of an earlier case is
      // left.
      auto device = TemporaryDevice::installed();
      fs::path outside =
          device.root().parent_path() / (device.root().filename().string() + "-outside");
      fs::create_directories(outside);
      std::ofstream(outside / "victim") << "the outside file\n";
      // The leading slash must go, since joining an absolute path would discard the root. The next
      // line uses relative_path instead because folderPath may be empty, where substr(1) would
      // throw.
      fs::path host = device.root() / place.devicePath.substr(1);
      fs::path hostFolder = device.root() / fs::path(place.folderPath).relative_path();
      fs::create_directories(host.parent_path());
      if (link == Link::Folder) {
        fs::create_directories(hostFolder);
        // The link leads to a full copy of the folder, so the system finds valid files there and
        // cannot pass just because they are missing.
        fs::copy(hostFolder, outside / "folder", fs::copy_options::recursive);
        fs::remove_all(hostFolder);
        fs::create_directory_symlink(outside / "folder", hostFolder);
      } else {
        // Where the device already has the file, the outside one gets its contents, so it would be
        // accepted if it were followed. Otherwise it keeps its one line of text.
        if (link == Link::ToOutsideFile && fs::is_regular_file(host)) {
          fs::copy_file(host, outside / "victim", fs::copy_options::overwrite_existing);
        }
        fs::remove(host);
        // Nothing in the test creates "new", so it can appear in the outside folder only if
        // something wrote through the dangling link.
        fs::create_symlink(outside / (link == Link::Dangling ? "new" : "victim"), host);
      }
      // Taken after the links are in place, so that the comparison shows the effect of `act`
      // alone.
      auto before = kg::testing::treeContents(outside);
      place.act(device);
      EXPECT_EQ(kg::testing::treeContents(outside), before);
      place.check(device, link);
      device.kgsim({"shutdown"});
      fs::remove_all(outside);
    }
  }
}

}  // namespace
