#pragma once
// The walk of a path through symbolic links by the device's rules: ".." never
// climbs above the root, an absolute target starts again at the root, and
// more than 40 links end the walk. Who walks says where a link is found: the
// device path looks at the device, the package installer also at the links a
// package is about to place.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::files {

// The names of a path, without the empty and "." ones.
std::vector<std::string> pathNames(std::string_view path);

// The target of the link at `names` below the root, an absolute one as a
// device path ("/.." for a link that leaves the root or cannot be read);
// nothing when there is no link there.
using LinkAt = std::function<std::optional<std::string>(const std::vector<std::string>& names)>;

// Walks `path` on from the names in `resolved` (from the root when `path` is
// absolute), leaving there the names it leads to. With `followLast` false a
// final link stays as named, but its target must walk inside too. False when
// the walk would leave the root or meets too many links.
bool walkLinks(std::vector<std::string>& resolved, std::string_view path, bool followLast,
               const LinkAt& linkAt);

}  // namespace kg::files
