/*
 * Decides whether a symbolic link's target stays under the device root, and rewrites absolute
 * targets as relative ones. staysInside gives walkLinks a lookup that asks the package's planned
 * items first and the disk second. Absolute targets found on disk are host paths, so deviceLink
 * turns them into device paths before the walk goes on.
 */
#include "LinkTargets.h"

#include <KGDeviceFiles/LinkWalk.h>
#include <sys/stat.h>

#include <vector>

namespace kgsim::package {

namespace fs = std::filesystem;

using kg::files::pathNames;

namespace {

std::string joined(const std::vector<std::string>& names) {
  std::string path;
  for (const std::string& name : names) path += "/" + name;
  return path.empty() ? "/" : path;
}

// The link at `devicePath` as the device has it now, its absolute target made
// a device path; nothing when there is no link there. An absolute target
// outside the root becomes "/..", which no resolution survives.
std::optional<std::string> deviceLink(const fs::path& root, const fs::path& canonicalRoot,
                                      const std::string& devicePath) {
  // The leading slash is cut because appending an absolute path to root would replace root.
  fs::path host = root / devicePath.substr(1);
  struct stat info;
  if (::lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
  std::error_code ec;
  fs::path target = fs::read_symlink(host, ec);
  if (ec) return "/..";
  if (!target.is_absolute()) return target.string();
  fs::path inside = target.lexically_relative(canonicalRoot);
  // With the root at /r, a target /r/etc/x gives "etc/x" and so "/etc/x", while /other gives
  // "../other" and counts as outside.
  if (inside.empty() || *inside.begin() == "..") return "/..";
  return "/" + inside.string();
}

}  // namespace

bool staysInside(const fs::path& root, const PlannedItems& planned, const std::string& folder,
                 const std::string& target) {
  std::error_code ec;
  fs::path canonicalRoot = fs::weakly_canonical(root, ec);
  auto linkAt = [&](const std::vector<std::string>& names) -> std::optional<std::string> {
    std::string path = joined(names);
    if (auto it = planned.find(path); it != planned.end()) return it->second;
    return deviceLink(root, canonicalRoot, path);
  };
  std::vector<std::string> resolved = pathNames(folder);
  return kg::files::walkLinks(resolved, target, true, linkAt);
}

std::string relativeTarget(const std::string& folder, const std::string& target) {
  if (!target.starts_with('/')) return target;
  std::string relative;
  // One step up for each name in the folder: from "/usr/lib", "/etc/x" becomes "../../etc/x".
  for (size_t i = 0; i < pathNames(folder).size(); ++i) relative += "../";
  for (const std::string& part : pathNames(target)) relative += part + "/";
  if (!relative.empty()) relative.pop_back();
  return relative.empty() ? "." : relative;
}

}  // namespace kgsim::package
