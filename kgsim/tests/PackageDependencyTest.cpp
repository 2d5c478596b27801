// Versions compared as dpkg compares them, and the relations an install or a
// removal must keep: Depends with versions and alternatives, Provides and
// Conflicts, refused with the names at fault unless forced.
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include "../package/DebPackage.h"
#include "../package/PackageDatabase.h"
#include "../package/PackageError.h"
#include "../package/PackageInstaller.h"
#include "../package/Version.h"
#include "DebWriter.h"

namespace {

using namespace kgsim::package;
using kgsim::testing::controlFor;
using kgsim::testing::debPackage;

TEST(PackageVersion, ComparesAsDpkgDoes) {
  // These rows pin what plain string comparison gets wrong. A tilde sorts before even the end of
  // the string, so 1.0~rc1 is older than 1.0. Runs of digits compare as numbers, so 1.10 beats 1.9
  // and 0001 equals 1. An epoch outranks all that follows it, so 1:0.1 beats 2.0, and a missing
  // epoch counts as 0.
  const struct {
    const char* a;
    const char* b;
    // The expected sign: -1 when a is older than b, 0 when they are equal, 1 when a is newer.
    int order;
  } cases[] = {
      {"1.0", "1.0", 0},         {"1.0", "1.0-1", -1}, {"1.0~rc1", "1.0", -1},
      {"1.0~~", "1.0~", -1},     {"1.10", "1.9", 1},   {"1.0a", "1.0", 1},
      {"1.0", "1.0.0", -1},      {"1:0.1", "2.0", 1},  {"0:1.0", "1.0", 0},
      {"2.0-1", "2.0-1~bpo", 1}, {"0001", "1", 0},     {"1.0+b1", "1.0", 1},
      {"1.0-2", "1.0-10", -1},   {"a", "b", -1},       {"1.0-1ubuntu1", "1.0-1", 1},
  };
  for (const auto& c : cases) {
    int order = compareVersions(c.a, c.b);
    // Reduces the result to its sign, so compareVersions may return any magnitude: 7 becomes 1 - 0
    // = 1 and -7 becomes 0 - 1 = -1.
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, which catches a rule applied to one side only.
    int reverse = compareVersions(c.b, c.a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.order) << c.b << " vs " << c.a;
  }
}

// The extra fields are raw control text, so each must end with its own newline. The single file is
// named after the package, so packages of different names never clash over a path.
std::string package(const std::string& name, const std::string& version,
                    const std::string& fields) {
  return debPackage(controlFor(name, version) + fields,
                    {{"./Library/" + name, '0', name + " " + version}});
}

class PackageDependencies : public kg::testing::TemporaryDeviceTest {
 protected:
  void install(const std::string& deb, bool force = false) {
    installPackage(device_.root(), readDebPackage(deb), {.forceDepends = force});
  }
  // Loads the database afresh on each call, so the answer comes from the device and not from an
  // earlier copy. An unknown name gives null, and a known one may still not count as installed.
  bool installed(const std::string& name) {
    PackageDatabase database = PackageDatabase::load(device_.root());
    const InstalledPackage* p = database.find(name);
    return p && p->installed();
  }
};

TEST_F(PackageDependencies, InstallAndRemoveAreRefusedNamingWhatIsMissingUnlessForced) {
  // Installed: base 1.5, which provides "virtual", user, which needs base,
  // and guard, which conflicts with intruder.
  install(package("base", "1.5", "Provides: virtual\n"));
  install(package("user", "1.0", "Depends: base (>= 1.0)\n"));
  install(package("guard", "1.0", "Conflicts: intruder\n"));

  // Order matters, because accepted packages stay: new.e and new.f must be there for the last row
  // to name them. In new.d the second alternative holds because base 1.5 has epoch 0, which is
  // below 2:0.
  const struct {
    const char* what;
    std::string deb;
    const char* refusal;  // nothing when it installs
  } installs[] = {
      {"missing", package("new.a", "1", "Depends: absent, base\n"),
       "it depends on absent, which is not installed"},
      {"two missing", package("new.b", "1", "Depends: absent (>= 2), base (>= 2.0)\n"),
       "it depends on absent (>= 2) and base (>= 2.0), which are not installed"},
      {"old spelling of >=", package("new.c", "1", "Depends: base (> 1.6)\n"),
       "it depends on base (>= 1.6)"},
      {"an alternative met", package("new.d", "1", "Depends: absent | base (<< 2:0)\n"), nullptr},
      {"exact version met", package("new.e", "1", "Pre-Depends: base (= 1.5)\n"), nullptr},
      {"met by what base provides", package("new.f", "1", "Depends: virtual\n"), nullptr},
      {"a provided name has no version", package("new.g", "1", "Depends: virtual (>= 1)\n"),
       "it depends on virtual (>= 1)"},
      {"conflicts with base", package("new.h", "1", "Conflicts: base (<< 2)\n"),
       "it conflicts with the installed base"},
      {"guard conflicts with it", package("intruder", "1", ""),
       "it conflicts with the installed guard"},
      {"an upgrade that breaks user", package("base", "0.9", ""),
       "it would break new.e (needs base (= 1.5)), new.f (needs virtual) and user (needs base "
       "(>= 1.0))"},
  };
  for (const auto& c : installs) {
    SCOPED_TRACE(c.what);
    std::string name = readDebPackage(c.deb).name;
    if (!c.refusal) {
      EXPECT_NO_THROW(install(c.deb));
      continue;
    }
    try {
      install(c.deb);
      ADD_FAILURE() << "installed";
    } catch (const PackageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("--force-depends"), std::string::npos);
    }
    // A refused upgrade leaves the old base installed, so only new names can be checked for
    // absence.
    if (name != "base") {
      EXPECT_FALSE(installed(name));
    }
    // Forced, the same package goes in, and the result reports the text that was the refusal
    // before.
    InstallResult forced =
        installPackage(device_.root(), readDebPackage(c.deb), {.forceDepends = true});
    EXPECT_NE(forced.forced.find(c.refusal), std::string::npos) << forced.forced;
    if (name == "base") {
      // Brings back base 1.5 with its Provides, which the removal checks below start from.
      install(package("base", "1.5", "Provides: virtual\n"), true);
    } else {
      // Takes the forced package out again. Left in place, new.a, which also needs base, would
      // join the names in later messages.
      removePackage(device_.root(), name, {.forceDepends = true});
    }
  }

  // Removing base would leave user, new.d, new.e and new.f without it.
  try {
    removePackage(device_.root(), "base");
    ADD_FAILURE() << "base removed";
  } catch (const PackageError& error) {
    EXPECT_NE(std::string(error.what()).find("new.d, new.e, new.f and user depend on it"),
              std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(installed("base"));
  EXPECT_NO_THROW(removePackage(device_.root(), "new.d"));  // nothing needs it
  RemoveResult forced = removePackage(device_.root(), "base", {.forceDepends = true});
  // With new.d gone, user is still the last name in the list, so the plural verb follows it.
  EXPECT_NE(forced.forced.find("user depend"), std::string::npos) << forced.forced;
  EXPECT_FALSE(installed("base"));
  EXPECT_FALSE(std::filesystem::exists(host("/Library/base")));
}

}  // namespace
