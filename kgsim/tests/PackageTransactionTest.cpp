// `kgsim install` and `kgsim remove` of packages as one change of the device:
// killed at chosen moments, or on a full disk, the device is afterwards
// exactly as before or exactly as after, and `kgsim packages` says which.
#include <KGTesting/TemporaryDevice.h>
#include <KGTesting/TreeContents.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "DebWriter.h"

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;
using kgsim::testing::controlFor;
using kgsim::testing::debPackage;
using kgsim::testing::TarItem;

// The differences, for a readable failure.
std::string differences(const std::map<std::string, std::string>& a,
                        const std::map<std::string, std::string>& b) {
  // The first pass finds paths that are gone or changed, the second those that are new. A changed
  // path is in both maps, so the second pass does not name it again.
  std::string text;
  for (const auto& [path, kind] : a) {
    auto it = b.find(path);
    if (it == b.end())
      text += "  only before: " + path + "\n";
    else if (it->second != kind)
      text += "  changed: " + path + "\n";
  }
  for (const auto& [path, kind] : b) {
    if (!a.count(path)) text += "  only after: " + path + "\n";
  }
  // With thousands of files a failed comparison could fill the log, so the text stops at 2000
  // characters.
  return text.substr(0, 2000);
}

// The version `kgsim packages` lists for `name`, or nothing.
std::string listedVersion(const std::string& out, const std::string& name) {
  // The space after the name keeps "com.example.many" from matching a longer name that begins with
  // it. The hit must also open a line; otherwise the package counts as not listed. For
  // "com.example.many  2.0 ..." the search skips the name's 16 characters and the spaces, and
  // returns "2.0", up to the next space.
  size_t at = out.find(name + " ");
  if (at == std::string::npos || (at > 0 && out[at - 1] != '\n')) return "";
  size_t start = out.find_first_not_of(' ', at + name.size());
  return out.substr(start, out.find(' ', start) - start);
}

// Each test gets an installed device of its own and a folder for its packages. That folder lies
// beside the device's root, not in it, so that the packages never show up when two states of the
// device's tree are compared.
class PackageTransaction : public ::testing::Test {
 protected:
  PackageTransaction()
      : device_(TemporaryDevice::installed()),
        work_(device_.root().parent_path() / (device_.root().filename().string() + "-debs")) {
    fs::create_directories(work_);
  }
  // Runs before the members are destroyed, so the packages go first and the device after them.
  ~PackageTransaction() override { fs::remove_all(work_); }

  std::string write(const std::string& name, const std::string& bytes) {
    fs::path file = work_ / name;
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before its path is handed to a command.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
  CommandResult kgsimStoppedAt(const std::vector<std::string>& args, const std::string& moment) {
    // The variable reaches kgsim through the environment and is removed right after. Left set, it
    // would also stop the next command, the one expected to recover the device.
    setenv("KG_PACKAGE_STOP_AT", moment.c_str(), 1);
    CommandResult result = device_.kgsim(args);
    unsetenv("KG_PACKAGE_STOP_AT");
    return result;
  }

  // Must stay above `work_`: members are initialised in the order they are declared, and `work_`
  // is computed from this device's root.
  TemporaryDevice device_;
  fs::path work_;
};

// Version 1 has `count` files and "gone"; version 2 changes every file, drops
// "gone" and adds "fresh".
std::string manyFiles(const std::string& version, size_t count) {
  // Every file holds the version as its contents, which is how each one differs between the two
  // packages. The folder Fresh is not listed as an item of its own, so installing version 2 also
  // has to create a parent folder.
  std::vector<TarItem> items{{"./Library/", '5'}, {"./Library/Many/", '5'}};
  for (size_t i = 0; i < count; ++i) {
    items.push_back({"./Library/Many/f" + std::to_string(i), '0', version});
  }
  items.push_back(
      {version == "1.0" ? "./Library/Many/gone" : "./Library/Many/Fresh/fresh", '0', version});
  return debPackage(controlFor("com.example.many", version), items);
}

TEST_F(PackageTransaction, AKilledInstallOrRemovalLeavesTheDeviceBeforeOrAfter) {
  const char* many = std::getenv("KG_PACKAGE_KILL_FILES");  // 20000 by hand
  // Without the variable there are 1000 numbered files.
  const size_t count = many ? std::strtoul(many, nullptr, 10) : 1000;
  std::string v1 = write("v1.deb", manyFiles("1.0", count));
  std::string v2 = write("v2.deb", manyFiles("2.0", count));
  // Three states are recorded: without the package, with version 2, and with version 1. Version 1
  // is installed last because every round below starts from it, so "before" must be the state that
  // installing it over version 2 leaves.
  const auto without = kg::testing::treeContents(device_.root());
  ASSERT_EQ(device_.kgsim({"install", v2}).status, 0);
  const auto after = kg::testing::treeContents(device_.root());
  ASSERT_EQ(device_.kgsim({"install", v1}).status, 0);
  const auto before = kg::testing::treeContents(device_.root());
  // For 1000 numbered files this gives 1001 files and 1003 steps. The moments then include
  // staging:500, staging:1001, placing:501, placing:1002 and placing:1003, which covers the first,
  // a middle and the last step of each phase.
  const size_t files = count + 1, steps = 1 + files + 1;  // a folder, the files, "gone"
  // `done` tells which way an interrupted install must go. Even after the last placing step it is
  // undone; from "placed" on it is completed. There is no third outcome.
  const struct {
    std::string moment;
    bool done;
  } moments[] = {
      {"journal", false},
      {"staging:1", false},
      {"staging:" + std::to_string(files / 2), false},
      {"staging:" + std::to_string(files), false},
      {"placing:1", false},
      {"placing:" + std::to_string(steps / 2), false},
      {"placing:" + std::to_string(steps - 1), false},
      {"placing:" + std::to_string(steps), false},
      {"placed", true},
      {"database", true},
  };
  for (const auto& m : moments) {
    SCOPED_TRACE(m.moment);
    // Version 2 goes over version 1, so each kill interrupts files being replaced, one being
    // dropped and one being added.
    CommandResult killed = kgsimStoppedAt({"install", v2}, m.moment);
    // 128 plus the signal number is the usual way to report a process ended by a signal, 137 for
    // SIGKILL. It proves that the moment was reached; an install that ran to its end would return
    // 0.
    EXPECT_EQ(killed.status, 128 + SIGKILL) << killed.out << killed.err;
    // This is the first command after the kill, and its error output reports the recovery. It has
    // to run before the tree is read, or the comparison would see the half-made change.
    CommandResult listed = device_.kgsim({"packages"});
    EXPECT_NE(listed.err.find(m.done ? "The interrupted install of com.example.many 2.0 was "
                                       "completed: the device is as after it."
                                     : "The interrupted install of com.example.many 2.0 was "
                                       "undone: the device is as before it."),
              std::string::npos)
        << listed.err;
    EXPECT_EQ(listedVersion(listed.out, "com.example.many"), m.done ? "2.0" : "1.0");
    auto now = kg::testing::treeContents(device_.root());
    // Compared with == inside EXPECT_TRUE, so a failure prints the short list of differences and
    // not both maps in full.
    EXPECT_TRUE(now == (m.done ? after : before)) << differences(m.done ? after : before, now);
    if (m.done) {
      // Only a completed install leaves version 2 behind. Going back to version 1 restores the
      // starting state; if that fails, the later rounds would mean nothing, hence ASSERT.
      ASSERT_EQ(device_.kgsim({"install", v1}).status, 0);
    }
  }

  // A removal killed halfway is undone; once marked made, it is finished.
  kgsimStoppedAt({"remove", "com.example.many"}, "placing:" + std::to_string(files / 2));
  EXPECT_NE(device_.kgsim({"packages"}).err.find("removal of com.example.many was undone"),
            std::string::npos);
  // The undone removal must leave version 1 exactly as it was, which is also what the next removal
  // starts from.
  EXPECT_TRUE(kg::testing::treeContents(device_.root()) == before);
  kgsimStoppedAt({"remove", "com.example.many"}, "placed");
  CommandResult listed = device_.kgsim({"packages"});
  EXPECT_NE(listed.err.find("removal of com.example.many was completed"), std::string::npos);
  EXPECT_EQ(listedVersion(listed.out, "com.example.many"), "");
  auto now = kg::testing::treeContents(device_.root());
  // Compared with the state recorded before any install, so neither the package's files nor traces
  // of the interrupted changes may remain in the tree.
  EXPECT_TRUE(now == without) << differences(without, now);
}

}  // namespace

namespace {

TEST_F(PackageTransaction, AFullDiskRefusesThePackageAndLeavesNothingOfIt) {
  std::string v1 =
      write("small.deb", debPackage(controlFor("com.example.big", "1.0"),
                                    {{"./Library/", '5'}, {"./Library/Big", '0', "1"}}));
  // Big is part of both versions with different contents, so a half-applied update would show in
  // it. Huge, at 4 MiB, is far beyond the limit set below.
  std::string v2 =
      write("big.deb", debPackage(controlFor("com.example.big", "2.0"),
                                  {{"./Library/", '5'},
                                   {"./Library/Big", '0', "2"},
                                   {"./Library/Huge", '0', std::string(4 << 20, 'x')}}));
  ASSERT_EQ(device_.kgsim({"install", v1}).status, 0);
  const auto before = kg::testing::treeContents(device_.root());
  // Files limited to 64 KiB, as on a disk that fills up.
  std::string command = "trap '' XFSZ; ulimit -f 64; exec '" +
                        std::string(std::getenv("KG_BIN_DIR")) + "/kgsim' install '" + v2 +
                        "' 2>&1";
  // kgsim is started through a shell here and not through `device_`, so the device is named in the
  // environment.
  setenv("KG_DEVICE_ROOT", device_.root().c_str(), 1);
  // Exceeding the file size limit normally sends SIGXFSZ, which ends a process. The shell ignores
  // that signal and `exec` hands this on to kgsim, so the write fails with an error kgsim can
  // report. Joining the error output to the pipe lets the message be checked.
  FILE* run = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, run)) out.append(buffer, n);
  int status = ::pclose(run);
  // `pclose` returns a wait status, not an exit code; it is 0 only for a normal exit with code 0.
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("com.example.big 2.0 is refused and the device is unchanged: cannot write "
                     "/Library/Huge"),
            std::string::npos)
      << out;
  auto now = kg::testing::treeContents(device_.root());
  EXPECT_TRUE(now == before) << differences(before, now);
}

// A package as a package author builds it: plain `dpkg-deb --build`.
TEST_F(PackageTransaction, PackagesThatDpkgDebBuildsInstall) {
  if (std::system("dpkg-deb --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "dpkg-deb is not installed (Debian's dpkg package)";
  }
  // The empty string leaves the choice of compression to dpkg-deb itself.
  for (const char* compression : {"", "-Zxz", "-Zzstd", "-Zgzip", "-Znone"}) {
    SCOPED_TRACE(compression);
    fs::path tree = work_ / "tree";
    // The tree is built afresh each round; `create_symlink` throws if the link of the previous
    // round is still there.
    fs::remove_all(tree);
    fs::create_directories(tree / "DEBIAN");
    fs::create_directories(tree / "Library/Authored");
    std::ofstream(tree / "DEBIAN/control") << controlFor("com.example.authored", "1.0")
                                           << "Maintainer: An Author <author@example.invalid>\n";
    // The contents are the option under test, so each round installs a different file.
    std::ofstream(tree / "Library/Authored/file") << compression;
    // The target is relative, so on the device the link leads to the file beside it.
    fs::create_symlink("file", tree / "Library/Authored/link");
    std::string deb = (work_ / "authored.deb").string();
    // --root-owner-group records root as the owner of the files, so the test can build the package
    // as an ordinary user.
    std::string build = std::string("dpkg-deb --root-owner-group ") + compression + " --build '" +
                        tree.string() + "' '" + deb + "' >/dev/null";
    ASSERT_EQ(std::system(build.c_str()), 0);
    CommandResult installed = device_.kgsim({"install", deb});
    EXPECT_EQ(installed.status, 0) << installed.err;
    // Reading through the link checks both at once: that it was installed as a link to the right
    // place and that the file has its contents.
    std::ifstream in(device_.host("/Library/Authored/link"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), compression);
    EXPECT_EQ(device_.kgsim({"remove", "com.example.authored"}).status, 0);
    // The folder goes with its last contents, and the next round starts on a device without the
    // package.
    EXPECT_FALSE(fs::exists(device_.host("/Library/Authored")));
  }
}

}  // namespace

namespace {

TEST_F(PackageTransaction, PackagesShowsControlCharactersEscaped) {
  // The name carries real control bytes: an escape sequence that clears a terminal, and a bell.
  // Printed as they are, they would act on the terminal of whoever lists the packages.
  std::string deb = write(
      "loud.deb", debPackage("Package: com.example.loud\nName: Loud\x1b[2J\x07\nVersion: 1.0\n",
                             {{"./Library/Loud", '0', "x"}}));
  ASSERT_EQ(device_.kgsim({"install", deb}).status, 0);
  std::string out = device_.kgsim({"packages"}).out;
  // The doubled backslashes make this look for the visible text \x1b and \x07, followed directly
  // by the end of the line.
  EXPECT_NE(out.find("Loud\\x1b[2J\\x07\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
}

}  // namespace

namespace {

// On a 2 MB disk of its own (a tmpfs in a mount namespace of the test's own,
// where that is allowed), a package that unpacks to 3 MB is refused before
// anything is unpacked, with the figures.
TEST(PackageSpace, APackageLargerThanTheFreeSpaceIsRefusedWithTheFigures) {
  // A trial run decides whether the machine allows a mount namespace at all, so a machine that
  // does not skips the test and does not fail it.
  if (std::system("unshare -m true 2>/dev/null") != 0) {
    GTEST_SKIP() << "this machine lets the test make no mount namespace of its own";
  }
  fs::path work = fs::temp_directory_path() / ("kgsim-space-" + std::to_string(::getpid()));
  fs::create_directories(work / "disk");
  // Stays empty and is given to `init` as its payload.
  fs::create_directories(work / "payload");
  // The package lies outside the small disk, so only what it unpacks to, 3 << 20 bytes, counts
  // against the 2 MB.
  std::ofstream(work / "big.deb", std::ios::binary)
      << debPackage(controlFor("com.example.big"),
                    {{"./Library/", '5'}, {"./Library/Big", '0', std::string(3 << 20, '\0')}});
  std::string kgsim = std::string(std::getenv("KG_BIN_DIR")) + "/kgsim";
  std::string disk = (work / "disk").string();
  // Exit code 77 marks a refused mount, apart from any failure of kgsim. The install follows only
  // if `init` worked, while `ls` runs in either case and adds the names in the dpkg folder to the
  // output.
  std::string script = "mount -t tmpfs -o size=2m tmpfs '" + disk +
                       "' || exit 77; KG_PAYLOAD_DIR='" + (work / "payload").string() + "' '" +
                       kgsim + "' --root '" + disk + "/device' init >/dev/null && '" + kgsim +
                       "' --root '" + disk + "/device' install '" + (work / "big.deb").string() +
                       "'; ls '" + disk + "/device/private/var/lib/dpkg'";
  // The script sits in double quotes and its paths in single ones, so it must hold no double quote
  // itself. The mount exists only in this namespace and disappears with its last process, so
  // nothing has to be unmounted.
  std::string command = "unshare -m sh -c \"" + script + "\" 2>&1";
  FILE* run = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, run)) out.append(buffer, n);
  int status = ::pclose(run);
  // Removed before the checks, because the skip on the next line leaves the test at once.
  fs::remove_all(work);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs mount: " << out;
  EXPECT_NE(out.find("com.example.big 1.0 is refused and the device is unchanged: it needs 3.0 MB "
                     "and the device's disk has "),
            std::string::npos)
      << out;
  // Nothing was staged or recorded.
  EXPECT_EQ(out.find("kgsim-staging"), std::string::npos) << out;
  // The listing of the dpkg folder is part of this output, so a recorded package would show as the
  // file "status".
  EXPECT_EQ(out.find("status"), std::string::npos) << out;
}

}  // namespace
