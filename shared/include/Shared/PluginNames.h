#pragma once
// Plugin names (a Plugins folder entry without any ".bundle") and page numbers.
#include <KGPropertyList/Plist.h>

#include <string>
#include <string_view>

namespace kg::shared {

// Marks a plugin moved out of the enabled list; the widget skips it.
inline constexpr int kHiddenPageNumber = 99;
// An entry named so is never registered as a plugin.
inline constexpr const char* kDSStoreEntry = ".DS_Store";

// The entry with every occurrence of ".bundle" removed, not only the suffix:
// "Foo.bundle.bundle" gives "Foo", "My.bundleX.bundle" gives "MyX".
std::string pluginNameFromEntry(std::string_view entry);
// True when the entry's path extension is exactly "bundle".
bool isBundleEntry(std::string_view entry);
// True when a name read from a shared list can only stand for an entry of the
// Plugins folder: one with a "/" could reach code or files outside it, and an
// empty one (an element that is no text) names no plugin.
bool namesPluginsFolderEntry(std::string_view name);
// The page number the order table gives the name, read as intValue and held
// within int; 0 when absent.
int pageNumberFor(const plist::Dictionary& orderTable, std::string_view name);

}  // namespace kg::shared
