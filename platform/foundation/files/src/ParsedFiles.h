#pragma once
// Settings files are read far more often than they change, and parsing costs
// more than reading: the values of recently read small files are kept beside
// their exact bytes, so bytes seen before are not parsed again. The file is
// still read each time, so every read sees what the file holds now.
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <optional>
#include <span>

namespace kg::files::detail {

std::optional<plist::Value> parseFileBytes(std::span<const std::uint8_t> bytes,
                                           plist::Format* format = nullptr);

}  // namespace kg::files::detail
