#include "LinkTargets.h"

#include <sys/stat.h>

#include <deque>
#include <vector>

namespace kgsim::package {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;

std::deque<std::string> components(std::string_view path) {
  std::vector<std::string> parts = pathComponents(path);
  return {std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end())};
}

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
  fs::path host = root / devicePath.substr(1);
  struct stat info;
  if (::lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::nullopt;
  std::error_code ec;
  fs::path target = fs::read_symlink(host, ec);
  if (ec) return "/..";
  if (!target.is_absolute()) return target.string();
  fs::path inside = target.lexically_relative(canonicalRoot);
  if (inside.empty() || *inside.begin() == "..") return "/..";
  return "/" + inside.string();
}

}  // namespace

std::vector<std::string> pathComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  return parts;
}

bool staysInside(const fs::path& root, const PlannedItems& planned, const std::string& folder,
                 const std::string& target) {
  std::error_code ec;
  fs::path canonicalRoot = fs::weakly_canonical(root, ec);
  std::vector<std::string> resolved;
  for (std::string& name : components(folder)) resolved.push_back(std::move(name));
  std::deque<std::string> pending = components(target);
  if (target.starts_with('/')) resolved.clear();
  int links = 0;
  while (!pending.empty()) {
    std::string name = std::move(pending.front());
    pending.pop_front();
    if (name == "..") {
      if (resolved.empty()) return false;
      resolved.pop_back();
      continue;
    }
    resolved.push_back(std::move(name));
    std::string path = joined(resolved);
    std::optional<std::string> link;
    if (auto it = planned.find(path); it != planned.end()) {
      link = it->second;
    } else {
      link = deviceLink(root, canonicalRoot, path);
    }
    if (!link) continue;
    if (++links > kMaxLinks) return false;
    resolved.pop_back();
    if (link->starts_with('/')) resolved.clear();
    std::deque<std::string> more = components(*link);
    pending.insert(pending.begin(), more.begin(), more.end());
  }
  return true;
}

std::string relativeTarget(const std::string& folder, const std::string& target) {
  if (!target.starts_with('/')) return target;
  std::string relative;
  for (size_t i = 0; i < components(folder).size(); ++i) relative += "../";
  for (const std::string& part : components(target)) relative += part + "/";
  if (!relative.empty()) relative.pop_back();
  return relative.empty() ? "." : relative;
}

}  // namespace kgsim::package
