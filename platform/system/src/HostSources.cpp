#include <KGBSD/socket.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGSystem/HostSources.h>
#include <net/if.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Host.h"

namespace kg::sys {
namespace {

std::mutex rootMutex;
std::filesystem::path overrideRoot;

std::vector<std::uint8_t> parseLinkAddress(const std::string& text) {
  std::vector<std::uint8_t> bytes;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ':')) {
    bytes.push_back(static_cast<std::uint8_t>(std::strtoul(part.c_str(), nullptr, 16)));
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
  std::ifstream in(procRoot() / "meminfo");
  std::string name;
  std::uint64_t value;
  std::string unit;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    if (!(words >> name >> value)) continue;
    if (!name.empty() && name.back() == ':') name.pop_back();
    fields[name] = value;
  }
  return fields;
}

std::optional<LoadAverages> readLoadAverages() {
  std::ifstream in(procRoot() / "loadavg");
  LoadAverages l;
  if (!(in >> l.one >> l.five >> l.fifteen)) return std::nullopt;
  return l;
}

std::map<std::string, InterfaceCounters> readInterfaceCounters() {
  std::map<std::string, InterfaceCounters> all;
  std::ifstream in(procRoot() / "net" / "dev");
  std::string line;
  while (std::getline(in, line)) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    name.erase(0, name.find_first_not_of(' '));
    std::istringstream words(line.substr(colon + 1));
    InterfaceCounters c;
    std::uint64_t drop, fifo, frame, compressed, multicast;
    if (!(words >> c.receivedBytes >> c.receivedPackets >> c.receivedErrors >> drop >> fifo >>
          frame >> compressed >> multicast >> c.sentBytes >> c.sentPackets >> c.sentErrors)) {
      continue;
    }
    all[name] = c;
  }
  return all;
}

std::string defaultRouteInterface() {
  std::ifstream in(procRoot() / "net" / "route");
  std::string line;
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, destination, gateway, flags;
    if (!(words >> name >> destination >> gateway >> flags)) continue;
    bool up = std::strtoul(flags.c_str(), nullptr, 16) & 1;
    if (destination == "00000000" && up) return name;
  }
  return "";
}

std::string hostInterfaceFor(const std::string& phoneInterface) {
  const auto& profile = kg::device::currentProfile();
  if (phoneInterface == "lo0") return "lo";
  if (phoneInterface == "en0") {
    if (!profile.wifiInterface.empty()) return profile.wifiInterface;
    std::string route = defaultRouteInterface();
    return route.empty() ? "lo" : route;
  }
  if (phoneInterface == "pdp_ip0") return profile.cellularInterface;
  return "";
}

std::vector<PhoneInterface> phoneInterfaces() {
  const auto& profile = kg::device::currentProfile();
  auto state = kg::device::currentState();
  std::vector<PhoneInterface> list;
  list.push_back(
      {"lo0", "lo", 1, kg::bsd::IFT_LOOP, IFF_UP | IFF_LOOPBACK | IFF_RUNNING, {}, true});
  list.push_back({"en0", hostInterfaceFor("en0"), 2, kg::bsd::IFT_ETHER,
                  IFF_UP | IFF_BROADCAST | IFF_RUNNING | IFF_MULTICAST,
                  parseLinkAddress(profile.wifiAddress), state.wifiEnabled});
  if (profile.hasCellular && state.cellularData) {
    list.push_back({"pdp_ip0",
                    hostInterfaceFor("pdp_ip0"),
                    3,
                    kg::bsd::IFT_CELLULAR,
                    IFF_UP | IFF_POINTOPOINT | IFF_RUNNING | IFF_MULTICAST,
                    {},
                    true});
  }
  return list;
}

}  // namespace kg::sys
