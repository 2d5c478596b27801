#pragma once
// Diagnostics that the library writes to the process's standard output or
// error rather than to the system log, each flushed at once.
#include <string_view>

namespace kg::devinfo {

void writeStandardOutput(std::string_view text);
void writeStandardError(std::string_view text);

}  // namespace kg::devinfo
