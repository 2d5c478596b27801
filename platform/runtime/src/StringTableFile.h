#pragma once
#include <KGPropertyList/Plist.h>

#include <filesystem>
#include <memory>

namespace kg {
// A string table file in either form; empty when unreadable.
plist::Dictionary readStringTableFile(std::string_view devicePath);
// The same, kept while the file is unchanged: a screen looks many keys up as
// it is built, and reading the table for each cost most of a push. Nothing
// when no regular file is there.
std::shared_ptr<const plist::Dictionary> readSharedStringTableFile(std::string_view devicePath);
}  // namespace kg
