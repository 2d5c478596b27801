#pragma once
// Where a symbolic link leads once a package is in place: its target is
// followed through the device's links and the package's own, by the device's
// rules, and must never climb out of the root.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kgsim::package {

// What a package will place, by real device path: the target of each link
// (a device path when absolute), nothing for a file or folder, which hides
// whatever link the device has there now.
using PlannedItems = std::map<std::string, std::optional<std::string>>;

// Whether `target`, followed from the real device folder `folder`, stays
// inside the device after the install.
bool staysInside(const std::filesystem::path& root, const PlannedItems& planned,
                 const std::string& folder, const std::string& target);

// `target` as a path relative to `folder`, so that the link keeps its meaning
// wherever the root lies; an absolute target names a device path.
std::string relativeTarget(const std::string& folder, const std::string& target);

}  // namespace kgsim::package
