#include "DebPackage.h"

#include <algorithm>
#include <fstream>

#include "ArArchive.h"
#include "Gzip.h"
#include "PackageError.h"

namespace kgsim::package {
namespace {

// A member "NAME.tar", "NAME.tar.gz", ...: its unpacked tar bytes.
std::string_view unpackedTar(const ArMember& member, std::string_view base, DebPackage& package) {
  std::string_view rest = std::string_view(member.name).substr(base.size());
  if (rest == ".tar") return member.data;
  if (rest == ".tar.gz") {
    package.storage.push_back(
        std::make_unique<std::string>(gunzip(member.data, kMaxUnpackedBytes)));
    return *package.storage.back();
  }
  throw PackageError("its member " + member.name +
                     " is compressed in a way kgsim does not read (it reads .tar and .tar.gz)");
}

const ArMember& memberNamed(const std::vector<ArMember>& members, std::string_view base) {
  auto it = std::find_if(members.begin(), members.end(), [&](const ArMember& m) {
    return m.name.starts_with(std::string(base) + ".tar");
  });
  if (it == members.end()) throw PackageError("it has no " + std::string(base) + " member");
  return *it;
}

bool validVersion(std::string_view version) {
  return !version.empty() && std::all_of(version.begin(), version.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '~' || c == ':' || c == '-';
  });
}

}  // namespace

bool validPackageName(std::string_view name) {
  if (name.size() < 2) return false;
  auto plain = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
  return plain(name.front()) && std::all_of(name.begin(), name.end(), [&](char c) {
           return plain(c) || c == '+' || c == '-' || c == '.';
         });
}

DebPackage readDebPackage(std::string bytes) {
  if (bytes.size() > kMaxPackageBytes) throw PackageError("it is larger than kgsim accepts");
  DebPackage package;
  package.storage.push_back(std::make_unique<std::string>(std::move(bytes)));
  std::vector<ArMember> members = readArArchive(*package.storage.front());
  if (members.empty() || members.front().name != "debian-binary" ||
      !members.front().data.starts_with("2.")) {
    throw PackageError("it is not a Debian package (no debian-binary of format 2.x first)");
  }

  std::string_view controlTar = unpackedTar(memberNamed(members, "control"), "control", package);
  std::optional<std::string> controlText;
  for (const TarEntry& entry : readTarArchive(controlTar)) {
    if (entry.type != TarEntry::Type::File) continue;
    std::string_view name = entry.name;
    if (name.starts_with("./")) name.remove_prefix(2);
    if (name == "control") controlText = std::string(entry.data);
    for (const char* script : {"preinst", "postinst", "prerm", "postrm"}) {
      if (name == script) package.scripts.emplace_back(name);
    }
  }
  if (!controlText) throw PackageError("it has no control file");
  std::vector<Stanza> stanzas = parseStanzas(*controlText);
  if (stanzas.size() != 1) throw PackageError("its control file does not hold exactly one stanza");
  package.control = std::move(stanzas.front());
  auto name = package.control.get("Package");
  auto version = package.control.get("Version");
  if (!name || name->empty()) throw PackageError("its control file has no Package field");
  if (!version || version->empty()) throw PackageError("its control file has no Version field");
  if (!validPackageName(*name)) {
    throw PackageError("its Package field \"" + *name + "\" is not a valid package name");
  }
  if (!validVersion(*version)) {
    throw PackageError("its Version field \"" + *version + "\" is not a valid version");
  }
  package.name = *name;
  package.version = *version;

  std::string_view dataTar = unpackedTar(memberNamed(members, "data"), "data", package);
  package.entries = readTarArchive(dataTar);
  return package;
}

DebPackage readDebPackageFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackageError("it cannot be opened");
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) throw PackageError("it cannot be read");
  if (static_cast<size_t>(size) > kMaxPackageBytes)
    throw PackageError("it is larger than kgsim accepts");
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  if (!in) throw PackageError("it cannot be read");
  return readDebPackage(std::move(bytes));
}

}  // namespace kgsim::package
