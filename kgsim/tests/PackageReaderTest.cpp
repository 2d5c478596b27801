// Reading ".deb" files: what dpkg-deb writes, every compression and the tar
// forms of long names, control stanzas, and damaged input refused with its
// reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../package/ControlFile.h"
#include "../package/DebPackage.h"
#include "../package/PackageError.h"
#include "DebWriter.h"

namespace {

namespace fs = std::filesystem;
using namespace kgsim::package;
using kgsim::testing::TarItem;

// These tests build ".deb" files in memory, apart from one taken from the packages folder, and
// compare what the reader returns with what went in. An archive is nested the way the format wants
// it: tar members are packed by `tarArchive`, compressed, and wrapped by `arArchive` before
// `readDebPackage` parses them. File contents are not part of the parsed entries, so `dataOf`
// streams them in a second pass. Input that must be refused is checked by the wording of its
// `PackageError`.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pointer leads into `package.entries`, so it holds only while that package lives unchanged. A
// missing name gives null, which callers assert against before they dereference it; of two entries
// with one name the first wins.
const TarEntry* entryNamed(const DebPackage& package, const std::string& name) {
  for (const auto& entry : package.entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Each file's bytes as the package streams them, by member name.
std::map<std::string, std::string> dataOf(const DebPackage& package) {
  std::map<std::string, std::string> data;
  // The callback gets an index into `package.entries` and a reader that hands out the contents
  // piece by piece until it returns 0. Indexing the map before the loop gives an empty file its
  // own empty string, so it is still listed.
  readDataFiles(package, [&](size_t index, const ReadData& read) {
    std::string& bytes = data[package.entries[index].name];
    char buffer[4096];
    while (size_t n = read(buffer, sizeof buffer)) bytes.append(buffer, n);
  });
  return data;
}

TEST(PackageReader, ReadsAPackageThatDpkgDebBuilt) {
  // KG_BIN_DIR and KG_PAYLOAD_DIR must both be set, because paths are built straight from what
  // getenv returns. The packages folder lies beside the bin folder.
  fs::path packages = fs::path(std::getenv("KG_BIN_DIR")) / "../packages";
  fs::path deb = packages / "com.thornbeck.kestrelgatepro.theme.frost_1.0.0_iphoneos-arm.deb";
  DebPackage package = readDebPackageFile(deb);
  EXPECT_EQ(package.name, "com.thornbeck.kestrelgatepro.theme.frost");
  EXPECT_EQ(package.version, "1.0.0");
  EXPECT_EQ(package.control.get("Architecture"), "iphoneos-arm");
  // The lower-case key is deliberate in effect: a field is found whatever the case of its name.
  EXPECT_EQ(package.control.get("section"), "Themes");
  const std::string lock =
      "./Library/Application Support/Kestrelgate Pro/Themes/Frost/Power/lock.png";
  // Names keep the leading "./" that the tar holds, so a lookup has to include it. The comparison
  // with the payload below cuts those two characters off with `substr(2)` to get a path relative
  // to the payload folder.
  const TarEntry* entry = entryNamed(package, lock);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->type, TarEntry::Type::File);
  EXPECT_EQ(dataOf(package)[lock],
            readFile(fs::path(std::getenv("KG_PAYLOAD_DIR")) / lock.substr(2)));
  // A folder's name keeps its trailing slash; looking for "./Library" would find nothing.
  ASSERT_NE(entryNamed(package, "./Library/"), nullptr);
  EXPECT_EQ(entryNamed(package, "./Library/")->type, TarEntry::Type::Folder);
}

TEST(PackageReader, NamesTheMaintainerScriptsItWillNotRun) {
  using namespace kgsim::testing;
  // "postinst" is a maintainer script and "md5sums" is plain metadata, so the two together show
  // that only the first is reported, and by its bare name without "./".
  std::string control = tarArchive({{"./control", '0', controlFor("with.scripts")},
                                    {"./postinst", '0', "#!/bin/sh\nrm -rf /\n", "", 0755},
                                    {"./md5sums", '0', ""}});
  DebPackage package = readDebPackage(arArchive({{"debian-binary", "2.0\n"},
                                                 {"control.tar.gz", gzip(control)},
                                                 {"data.tar.gz", gzip(tarArchive({}))}}));
  EXPECT_EQ(package.scripts, std::vector<std::string>{"postinst"});
}

TEST(PackageReader, LongNamesInEveryForm) {
  // At 2 + 120 + 1 + 60 = 183 characters the name exceeds the 100 bytes of a tar header's name
  // field, so it can only be stored through an extension.
  const std::string longName = "./" + std::string(120, 'a') + "/" + std::string(60, 'b');
  std::string pax = "path=" + longName + "\n";
  // A pax record starts with its own length in decimal, counting the digits and the space. Here
  // "path=", the 183 characters and the newline make 189; the prefix "193 " adds 4, which gives
  // 193. The fixed 4 is right only while the total has three digits.
  pax = std::to_string(pax.size() + 4) + " " + pax;
  std::string ustar = kgsim::testing::tarHeader(std::string(60, 'n'), '0', 0, "", 0644);
  // The ustar form splits a path in two: the prefix field starts at byte 345, and a reader joins
  // prefix and name with a slash. That is why the third entry is expected as 30 p's, "/", and 60
  // n's.
  ustar.replace(345, 30, std::string(30, 'p'));  // the ustar prefix
  unsigned sum = 0;
  // The checksum is defined as the sum of all header bytes with its own 8 bytes taken as spaces,
  // so the field is blanked before adding up. It has to be redone because the prefix changed the
  // header after it was made.
  ustar.replace(148, 8, "        ");
  for (unsigned char c : ustar) sum += c;
  // Six octal digits and the terminating NUL fill bytes 148 to 154; the space written next fills
  // byte 155, which completes the customary layout of the field.
  std::snprintf(ustar.data() + 148, 8, "%06o", sum);
  ustar[155] = ' ';
  std::string tar = kgsim::testing::tarArchive({{longName, '0', "gnu"}});
  // Two zero blocks of 512 bytes end a tar. They are cut off here so that more members can follow,
  // and put back after the last one; otherwise reading would stop after the first file.
  tar.resize(tar.size() - 1024);
  // The 'x' member describes the member after it: its path record replaces the name "short", so
  // that entry must come out under the long name.
  tar += kgsim::testing::tarHeader("PaxHeader", 'x', pax.size(), "", 0644) + pax;
  kgsim::testing::padTo512(tar);
  tar += kgsim::testing::tarHeader("short", '0', 3, "", 0644) + "pax";
  kgsim::testing::padTo512(tar);
  tar += ustar + std::string(1024, '\0');

  using namespace kgsim::testing;
  DebPackage package = readDebPackage(arArchive(
      {{"debian-binary", "2.0\n"},
       {"control.tar.gz", gzip(tarArchive({{"./control", '0', controlFor("long.names")}}))},
       {"data.tar", tar}}));
  const std::vector<TarEntry>& entries = package.entries;
  // Three entries, not four: the pax header is used up by the file it describes and is not listed
  // itself.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, longName);
  EXPECT_EQ(entries[1].name, longName);
  EXPECT_EQ(entries[2].name, std::string(30, 'p') + "/" + std::string(60, 'n'));
  std::vector<std::string> bytes;
  readDataFiles(package, [&](size_t, const ReadData& read) {
    char buffer[16];
    // One read is enough, since no file here has more than 3 bytes and the buffer holds 16. The
    // empty ustar file yields a length of 0 and therefore "".
    bytes.emplace_back(buffer, read(buffer, sizeof buffer));
  });
  EXPECT_EQ(bytes, (std::vector<std::string>{"gnu", "pax", ""}));
}

TEST(PackageReader, ReadsEveryCompressionDpkgDebWrites) {
  using namespace kgsim::testing;
  std::string control = tarArchive({{"./control", '0', controlFor("any.compression")}});
  std::string data = tarArchive({{"./Library/", '5'}, {"./Library/file", '0', "bytes"}});
  const struct {
    const char* suffix;
    int filter;
  } compressions[] = {{"", ARCHIVE_FILTER_NONE},      {".gz", ARCHIVE_FILTER_GZIP},
                      {".xz", ARCHIVE_FILTER_XZ},     {".zst", ARCHIVE_FILTER_ZSTD},
                      {".bz2", ARCHIVE_FILTER_BZIP2}, {".lzma", ARCHIVE_FILTER_LZMA}};
  // Control and data member both get the suffix and the matching filter, so each round exercises
  // the format on both. Uncompressed input skips `compressed` and keeps the bare ".tar" name.
  for (const auto& c : compressions) {
    std::string pack = c.filter == ARCHIVE_FILTER_NONE ? data : compressed(data, c.filter);
    std::string packedControl =
        c.filter == ARCHIVE_FILTER_NONE ? control : compressed(control, c.filter);
    DebPackage package =
        readDebPackage(arArchive({{"debian-binary", "2.0\n"},
                                  {"control.tar" + std::string(c.suffix), packedControl},
                                  {"data.tar" + std::string(c.suffix), pack}}));
    EXPECT_EQ(package.name, "any.compression") << c.suffix;
    EXPECT_EQ(dataOf(package)["./Library/file"], "bytes") << c.suffix;
    // Only file contents count: the 5 is the length of "bytes", with nothing added for the folder,
    // the tar headers or the padding.
    EXPECT_EQ(package.unpackedBytes, 5u) << c.suffix;
  }
}

TEST(PackageReader, BoundsWhatAPackageUnpacksTo) {
  using namespace kgsim::testing;
  // A few hundred bytes of zstd that would unpack to 600 MB: refused from the
  // headers, before anything is unpacked.
  std::string header = tarHeader("./big", '0', 600ull << 20, "", 0644);
  std::string bomb = arArchive(
      {{"debian-binary", "2.0\n"},
       {"control.tar.gz", gzip(tarArchive({{"./control", '0', controlFor("a.bomb")}}))},
       {"data.tar.zst", compressed(header + std::string(1 << 20, '\0'), ARCHIVE_FILTER_ZSTD)}});
  try {
    readDebPackage(bomb);
    ADD_FAILURE() << "a package larger than the limit was read";
  } catch (const PackageError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("it unpacks to more than 600.0 MB, and kgsim accepts "
                        "at most 512.0 MB"),
              std::string::npos)
        << error.what();
  }
}

TEST(PackageReader, ControlStanzasKeepContinuedValues) {
  // A continuation line loses its leading space, and a line holding just "." stands for an empty
  // one, hence "short\nmore text\n\nlast". The two blank lines between the stanzas do not produce
  // an empty third one.
  auto stanzas = parseStanzas(
      "Package: a.b\nDescription: short\n more text\n .\n last\n\n\nPackage: c.d\nversion: 2\n");
  ASSERT_EQ(stanzas.size(), 2u);
  EXPECT_EQ(stanzas[0].get("description"), "short\nmore text\n\nlast");
  EXPECT_EQ(stanzas[1].get("Version"), "2");
  // Writing and parsing again must give the same fields. The empty line inside the description is
  // the hard part: written out bare, it would end the stanza early.
  EXPECT_EQ(parseStanzas(stanzas[0].text())[0].fields(), stanzas[0].fields());
  EXPECT_THROW(parseStanzas("Package: a\nno colon here\n"), PackageError);
  // A continuation needs a field before it, so one that opens the text is refused.
  EXPECT_THROW(parseStanzas(" continued\n"), PackageError);
}

TEST(PackageReader, RefusesDamagedInputWithItsReason) {
  using kgsim::testing::arArchive;
  using kgsim::testing::debPackage;
  using kgsim::testing::gzip;
  using kgsim::testing::tarArchive;
  using kgsim::testing::tarHeader;
  std::string good = debPackage(kgsim::testing::controlFor("good.pkg"),
                                {{"./Library/", '5'}, {"./Library/file", '0', "bytes"}});
  std::string badChecksum = tarArchive({{"./x", '0', "y"}});
  // Flipping one bit turns the name's first character from "." into "/". The header's bytes then
  // add up to one more than the checksum stored in it.
  badChecksum[0] ^= 1;
  // The header promises 600 bytes and only 100 follow.
  std::string cutData = tarHeader("./control", '0', 600, "", 0644) + std::string(100, 'x');
  // A complete control member, used where the fault lies in the data member. Cutting its last 12
  // bytes makes the truncated gzip case.
  std::string gz = gzip(tarArchive({{"./control", '0', "Package: a.b\nVersion: 1\n"}}));
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not an ar archive"},
      {"text", "Package: nothing\n", "not an ar archive"},
      {"cut in the middle", good.substr(0, good.size() / 2), "truncated"},
      {"cut inside a header", good.substr(0, 70), "truncated"},
      {"size not a number",
       "!<arch>\ndebian-binary   0           0     0     100644  x         `\n",
       "not a Debian package"},
      {"no debian-binary", arArchive({{"data.tar.gz", gzip(tarArchive({}))}}),
       "not a Debian package"},
      {"no control member", arArchive({{"debian-binary", "2.0\n"}}), "no control member"},
      {"lz4 data",
       arArchive({{"debian-binary", "2.0\n"}, {"control.tar.gz", gz}, {"data.tar.lz4", "x"}}),
       "compressed in a way kgsim does not read"},
      {"damaged xz",
       arArchive({{"debian-binary", "2.0\n"},
                  {"control.tar.gz", gz},
                  {"data.tar.xz",
                   "\xfd"
                   "7zXZ"}}),
       "damaged"},
      {"damaged gzip",
       arArchive({{"debian-binary", "2.0\n"}, {"control.tar.gz", "\x1f\x8b garbage"}}), "damaged"},
      {"truncated gzip",
       arArchive({{"debian-binary", "2.0\n"}, {"control.tar.gz", gz.substr(0, gz.size() - 12)}}),
       "truncated"},
      {"tar checksum", arArchive({{"debian-binary", "2.0\n"}, {"control.tar", badChecksum}}),
       "damaged"},
      {"tar cut inside a file", arArchive({{"debian-binary", "2.0\n"}, {"control.tar", cutData}}),
       "truncated"},
      {"no Package", debPackage("Version: 1.0\n", {}), "no Package field"},
      {"no Version", debPackage("Package: a.b\n", {}), "no Version field"},
      {"bad name", debPackage("Package: ../evil\nVersion: 1\n", {}), "not a valid package name"},
      {"bad version", debPackage("Package: a.b\nVersion: 1 2\n", {}), "not a valid version"},
  };
  // Each case must throw `PackageError` with its reason somewhere in the message. ADD_FAILURE
  // records a failure without throwing, so the remaining cases still run.
  for (const auto& c : cases) {
    try {
      readDebPackage(c.bytes);
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const PackageError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos)
          << c.what << ": " << error.what();
    }
  }
  // The uncut package is readable, so the cases made from its first part fail because of the cut
  // and not because of the sample.
  EXPECT_EQ(readDebPackage(good).entries.size(), 2u);
}

}  // namespace
