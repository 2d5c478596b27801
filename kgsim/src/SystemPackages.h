#pragma once
// What `kgsim init` puts on a device: the payload the build made, with the
// system's own parts (the assistant with the widget and settings program,
// each plugin, each theme) installed from their packages, so that the device's
// package database knows them.
#include <filesystem>

namespace kgsim {

// Copies `payload` into the device at `root`, leaving out what the packages in
// `packages` hold, then installs those packages. Throws Failure.
void installPayload(const std::filesystem::path& root, const std::filesystem::path& payload,
                    const std::filesystem::path& packages);

}  // namespace kgsim
