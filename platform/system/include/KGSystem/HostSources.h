#pragma once
// Where the platform reads the host's live figures. Only the platform reads
// the host; product code asks the calls of KGBSD, IOKit and
// SystemConfiguration.
#include <filesystem>
#include <string>

namespace kg::sys {

// The folder read as /proc: KG_PROC_ROOT when set, else "/proc". Tests point
// it at fixture trees (meminfo, loadavg, net/dev, net/route).
std::filesystem::path procRoot();
// Process-wide override (also exported as KG_PROC_ROOT for child processes);
// an empty path goes back to the environment or "/proc".
void setProcRoot(const std::filesystem::path& root);

// The host interface behind a phone interface ("en0", "pdp_ip0", "lo0"), as
// the profile maps it: "en0" to the host interface of the default route
// (net/route), else the loopback interface. Empty for unknown names.
std::string hostInterfaceFor(const std::string& phoneInterface);

}  // namespace kg::sys
