/*
 * Remembers bundles whose loading did not finish, so that they can be recognized until they
 * change. While a LoadingBundle lives, a record file named after the process holds the bundle's
 * path; a process that dies meanwhile leaves the record behind. Given that pid,
 * quarantineBundleBeingLoaded turns the record into an entry of the quarantine property list, with
 * a fingerprint of the bundle's files. The queries compare that fingerprint with a new one, so an
 * entry stops counting once the bundle differs.
 */
#include <KGFoundation/BundleQuarantine.h>
#include <KGFoundation/DevicePath.h>
#include <KGFoundation/PlistFile.h>
#include <KGFoundation/SafeFile.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace kg {

namespace {

constexpr const char* kLoadingFolder = "/private/var/run/kgloading";
constexpr const char* kQuarantinePath = "/private/var/db/kgsim/quarantine.plist";
constexpr const char* kFingerprintKey = "Fingerprint";
constexpr const char* kReasonKey = "Reason";

// One record per process: pid 42 gives "/private/var/run/kgloading/42". Writer and reader both
// build the path here and so agree on it.
std::string loadingRecord(int pid) {
  return std::string(kLoadingFolder) + "/" + std::to_string(pid);
}

// Folds the text into the hash byte by byte. The closing 0xff step marks the end of an entry, so
// that "ab" then "c" does not feed the same bytes as "a" then "bc".
void mix(std::uint64_t& hash, std::string_view text) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  hash ^= 0xff;
  hash *= 0x100000001b3ULL;
}

// Names, kinds, sizes and modification times of every file of the bundle, so
// that any change to it gives another value.
std::string fingerprint(std::string_view bundlePath) {
  auto host = device::hostPath(bundlePath);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) return "missing";
  std::vector<std::string> entries;
  for (fs::recursive_directory_iterator it(*host, ec), end;
       !ec && it != end && entries.size() < 10000; it.increment(ec)) {
    // The status is that of a link itself, not of its target, so replacing a file with a link
    // changes the recorded kind.
    auto status = it->symlink_status(ec);
    auto size = fs::is_regular_file(status) ? it->file_size(ec) : 0;
    auto time = it->last_write_time(ec).time_since_epoch().count();
    // Paths are relative to the bundle, which keeps its location on the host out of the
    // fingerprint.
    entries.push_back(it->path().lexically_relative(*host).string() + "|" +
                      std::to_string(static_cast<int>(status.type())) + "|" + std::to_string(size) +
                      "|" + std::to_string(time));
  }
  // Directory iteration has no defined order; without sorting, an unchanged bundle could give
  // different hashes.
  std::sort(entries.begin(), entries.end());
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const auto& entry : entries) mix(hash, entry);
  // Sixteen hexadecimal digits and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::mutex loadingMutex;
int loadingDepth = 0;

}  // namespace

LoadingBundle::LoadingBundle(std::string bundlePath) {
  std::lock_guard lock(loadingMutex);
  // With nested loads the outermost object alone writes the record: depth goes 0 to 1 and the file
  // is written, then 1 to 2 and nothing happens. The record thus keeps naming the outer bundle.
  if (loadingDepth++ > 0) return;
  if (!device::makeFolders(kLoadingFolder)) return;
  device::UniqueFd fd(device::openOwnFile(loadingRecord(::getpid()), O_WRONLY | O_TRUNC));
  recorded_ = fd && ::write(fd.get(), bundlePath.data(), bundlePath.size()) ==
                        static_cast<ssize_t>(bundlePath.size());
}

LoadingBundle::~LoadingBundle() {
  std::lock_guard lock(loadingMutex);
  // Only the object that brings the depth back to 0 and wrote the record itself removes it.
  if (--loadingDepth > 0 || !recorded_) return;
  if (auto parent = device::openParent(loadingRecord(::getpid()))) {
    ::unlinkat(parent->folder.get(), parent->name.c_str(), 0);
  }
}

bool isQuarantined(std::string_view bundlePath) {
  auto table = plist::readDictionary(kQuarantinePath);
  const auto* entry = plist::valueForKey(table, bundlePath);
  const auto* fields = entry ? entry->asDictionary() : nullptr;
  // The fingerprint is computed only when an entry exists, which spares other bundles the walk
  // through their files. An entry without a fingerprint matches nothing.
  return fields && plist::stringForKey(*fields, kFingerprintKey) == fingerprint(bundlePath);
}

std::optional<std::string> quarantineBundleBeingLoaded(int pid, std::string_view reason) {
  std::string record = loadingRecord(pid);
  // The record is read before it is removed. Removing it even when it is unusable keeps a later
  // process with the same pid from being blamed for it.
  auto bytes = readFileBytes(record);
  if (auto parent = device::openParent(record)) {
    ::unlinkat(parent->folder.get(), parent->name.c_str(), 0);
  }
  if (!bytes || bytes->empty()) return std::nullopt;
  std::string path(bytes->begin(), bytes->end());
  device::makeFolders("/private/var/db/kgsim");
  plist::updateFile(kQuarantinePath, [&](std::optional<plist::Value>& file) {
    plist::Dictionary* read = file ? file->asDictionary() : nullptr;
    // A missing file, or one whose top level is not a dictionary, starts a new table; otherwise
    // the other bundles' entries are kept. Quarantining the same path again replaces its
    // fingerprint and reason.
    plist::Dictionary table = read ? std::move(*read) : plist::Dictionary{};
    table.insert_or_assign(path, plist::Value(plist::Dictionary{
                                     {kFingerprintKey, plist::Value(fingerprint(path))},
                                     {kReasonKey, plist::Value(std::string(reason))},
                                 }));
    file = plist::Value(std::move(table));
    return true;
  });
  return path;
}

std::vector<QuarantinedBundle> quarantinedBundles() {
  std::vector<QuarantinedBundle> bundles;
  for (const auto& [path, entry] : plist::readDictionary(kQuarantinePath)) {
    const auto* fields = entry.asDictionary();
    // Same test as in isQuarantined: entries for bundles that have changed since are left out of
    // the list but stay in the file.
    if (!fields || plist::stringForKey(*fields, kFingerprintKey) != fingerprint(path)) continue;
    bundles.push_back({path, plist::stringForKey(*fields, kReasonKey).value_or("")});
  }
  return bundles;
}

}  // namespace kg
