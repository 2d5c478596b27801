#pragma once
// Property lists read from device paths, kept per process beside the identity
// of the file they were read from, so that a file provably unchanged since is
// neither read nor parsed again. Only files whose times lie well before the
// read are kept (see isSettled); others are read each time.
#include <KGDeviceFiles/FileIdentity.h>
#include <KGPropertyList/Plist.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace kg::files::detail {

// The value read last from `devicePath` under `root`, when the file there is
// still the one it was read from.
std::shared_ptr<const plist::Value> keptValue(const std::filesystem::path& root,
                                              std::string_view devicePath, plist::Format* format);

// Whether what a read that began at `start` found in a file of `identity`
// may be kept.
bool keepable(const kg::FileIdentity& identity, timespec start);

// Keeps a keepable value, and hands it out.
std::shared_ptr<const plist::Value> keepValue(const std::filesystem::path& root,
                                              std::string_view devicePath,
                                              const kg::FileIdentity& identity, plist::Value value,
                                              plist::Format format);

}  // namespace kg::files::detail
