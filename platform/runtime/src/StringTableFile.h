#pragma once
#include <KGFoundation/Plist.h>

#include <filesystem>

namespace kg {
// A string table file in either form; empty when unreadable.
plist::Dictionary readStringTableFile(const std::filesystem::path& hostPath);
}  // namespace kg
