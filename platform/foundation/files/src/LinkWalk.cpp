/*
 * Resolves a path name by name, asking a callback which prefixes are links, and never touches the
 * file system itself. Link targets are put in front of the names still pending, and a ".." above
 * the root fails the walk.
 */
#include <KGDeviceFiles/LinkWalk.h>

#include <deque>

namespace kg::files {

namespace {

constexpr int kMaxLinks = 40;

class Walk {
 public:
  explicit Walk(const LinkAt& linkAt) : linkAt_(linkAt) {}

  bool walk(std::vector<std::string>& resolved, std::deque<std::string> pending, bool followLast) {
    while (!pending.empty()) {
      std::string name = std::move(pending.front());
      pending.pop_front();
      if (name == "..") {
        // On failure the caller's names are left half resolved.
        if (resolved.empty()) return false;
        resolved.pop_back();
        continue;
      }
      resolved.push_back(name);
      std::optional<std::string> target = linkAt_(resolved);
      if (!target) continue;
      // Counted over nested walks too, so a loop of links ends at the 41st.
      if (++links_ > kMaxLinks) return false;
      resolved.pop_back();
      std::vector<std::string> base =
          target->starts_with('/') ? std::vector<std::string>{} : resolved;
      // For /var/a with var leading to private/var, pending becomes private, var, a.
      std::deque<std::string> rest = names(*target);
      if (pending.empty() && !followLast) {
        // The target is walked only to check that it stays inside; the result keeps the link's own
        // name.
        if (!walk(base, std::move(rest), true)) return false;
        resolved.push_back(std::move(name));
        return true;
      }
      resolved = std::move(base);
      pending.insert(pending.begin(), rest.begin(), rest.end());
    }
    return true;
  }

  static std::deque<std::string> names(std::string_view path) {
    std::vector<std::string> parts = pathNames(path);
    return {std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end())};
  }

 private:
  const LinkAt& linkAt_;
  int links_ = 0;
};

}  // namespace

std::vector<std::string> pathNames(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view name = path.substr(start, end - start);
    // Repeated slashes and "." vanish here, but ".." is kept for the walk.
    if (!name.empty() && name != ".") names.emplace_back(name);
    start = end + 1;
  }
  return names;
}

bool walkLinks(std::vector<std::string>& resolved, std::string_view path, bool followLast,
               const LinkAt& linkAt) {
  if (path.starts_with('/')) resolved.clear();
  return Walk(linkAt).walk(resolved, Walk::names(path), followLast);
}

}  // namespace kg::files
