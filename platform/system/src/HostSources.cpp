#include <KGBSD/socket.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGSystem/HostSources.h>
#include <net/if.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "Host.h"
#include "ProcText.h"

namespace kg::sys {
namespace {

std::mutex rootMutex;
std::filesystem::path overrideRoot;

std::vector<std::uint8_t> parseLinkAddress(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  while (!text.empty()) {
    const auto colon = text.find(':');
    const std::string part(text.substr(0, colon));
    bytes.push_back(static_cast<std::uint8_t>(std::strtoul(part.c_str(), nullptr, 16)));
    text.remove_prefix(colon == std::string_view::npos ? text.size() : colon + 1);
  }
  if (bytes.size() != 6) bytes.assign(6, 0);
  return bytes;
}

}  // namespace

std::filesystem::path procRoot() {
  std::lock_guard lock(rootMutex);
  if (!overrideRoot.empty()) return overrideRoot;
  const char* env = std::getenv("KG_PROC_ROOT");
  return env && *env ? std::filesystem::path(env) : std::filesystem::path("/proc");
}

void setProcRoot(const std::filesystem::path& root) {
  std::lock_guard lock(rootMutex);
  overrideRoot = root;
  if (root.empty()) {
    ::unsetenv("KG_PROC_ROOT");
  } else {
    ::setenv("KG_PROC_ROOT", root.c_str(), 1);
  }
}

std::map<std::string, std::uint64_t> readMeminfo() {
  std::map<std::string, std::uint64_t> fields;
  const std::string text = readProcFile(procRoot() / "meminfo");
  for (std::string_view rest = text; !rest.empty();) {
    std::string_view line = nextLine(rest);
    std::string_view name = nextWord(line);
    const auto value = numberOf<std::uint64_t>(nextWord(line));
    if (name.empty() || !value) continue;
    if (name.back() == ':') name.remove_suffix(1);
    fields.insert_or_assign(std::string(name), *value);
  }
  return fields;
}

std::optional<LoadAverages> readLoadAverages() {
  const std::string text = readProcFile(procRoot() / "loadavg");
  std::string_view words = text;
  const auto one = numberOf<double>(nextWord(words));
  const auto five = numberOf<double>(nextWord(words));
  const auto fifteen = numberOf<double>(nextWord(words));
  if (!one || !five || !fifteen) return std::nullopt;
  return LoadAverages{*one, *five, *fifteen};
}

std::map<std::string, InterfaceCounters> readInterfaceCounters() {
  std::map<std::string, InterfaceCounters> all;
  const std::string text = readProcFile(procRoot() / "net" / "dev");
  for (std::string_view rest = text; !rest.empty();) {
    std::string_view line = nextLine(rest);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
    line.remove_prefix(colon + 1);
    // Received: bytes packets errs drop fifo frame compressed multicast;
    // then sent: bytes packets errs.
    std::uint64_t figures[11];
    bool complete = true;
    for (auto& figure : figures) {
      const auto value = numberOf<std::uint64_t>(nextWord(line));
      if (!value) {
        complete = false;
        break;
      }
      figure = *value;
    }
    if (!complete) continue;
    all[std::string(name)] = {figures[0], figures[1], figures[2],
                              figures[8], figures[9], figures[10]};
  }
  return all;
}

std::string defaultRouteInterface() {
  const std::string text = readProcFile(procRoot() / "net" / "route");
  std::string_view rest = text;
  nextLine(rest);  // the heading
  while (!rest.empty()) {
    std::string_view line = nextLine(rest);
    const std::string_view name = nextWord(line);
    const std::string_view destination = nextWord(line);
    const std::string_view gateway = nextWord(line);
    const auto flags = numberOf<unsigned long>(nextWord(line), 16);
    if (gateway.empty() || !flags) continue;
    if (destination == "00000000" && (*flags & 1)) return std::string(name);
  }
  return "";
}

namespace {

std::string hostInterfaceFor(const kg::device::Profile& profile,
                             const std::string& phoneInterface) {
  if (phoneInterface == "lo0") return "lo";
  if (phoneInterface == "en0") {
    if (!profile.wifiInterface.empty()) return profile.wifiInterface;
    std::string route = defaultRouteInterface();
    return route.empty() ? "lo" : route;
  }
  if (phoneInterface == "pdp_ip0") return profile.cellularInterface;
  return "";
}

}  // namespace

std::string hostInterfaceFor(const std::string& phoneInterface) {
  return hostInterfaceFor(kg::device::currentProfile(), phoneInterface);
}

std::vector<PhoneInterface> phoneInterfaces() {
  const auto& profile = kg::device::currentProfile();
  auto state = kg::device::currentState();
  std::vector<PhoneInterface> list;
  list.push_back(
      {"lo0", "lo", 1, kg::bsd::IFT_LOOP, IFF_UP | IFF_LOOPBACK | IFF_RUNNING, {}, true});
  list.push_back({"en0", hostInterfaceFor(profile, "en0"), 2, kg::bsd::IFT_ETHER,
                  IFF_UP | IFF_BROADCAST | IFF_RUNNING | IFF_MULTICAST,
                  parseLinkAddress(profile.wifiAddress), state.wifiEnabled});
  if (profile.hasCellular && state.cellularData) {
    list.push_back({"pdp_ip0",
                    hostInterfaceFor(profile, "pdp_ip0"),
                    3,
                    kg::bsd::IFT_CELLULAR,
                    IFF_UP | IFF_POINTOPOINT | IFF_RUNNING | IFF_MULTICAST,
                    {},
                    true});
  }
  return list;
}

}  // namespace kg::sys
