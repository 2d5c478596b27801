#pragma once
#include <KGFoundation/Plist.h>

#include <filesystem>

namespace kg {
// A string table file in either form; empty when unreadable.
plist::Dictionary readStringTableFile(std::string_view devicePath);
}  // namespace kg
