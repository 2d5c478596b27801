// The device's identity, live measurements, pending radio changes, location
// and tilt in `kgsim state`, and the verbs that change radios, location and
// tilt.
#include <KGBSD/BSD.h>
#include <KGCore/JSON.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <arpa/inet.h>

#include <cctype>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "Commands.h"

namespace kgsim {
namespace {

using kg::device::Profile;
using kg::device::State;

// One network interface with its IPv4 addresses in dotted form. The byte counts are 32 bits wide,
// so neither can show more than 4294967295.
struct Interface {
  std::string name;
  std::vector<std::string> addresses;
  std::uint32_t receivedBytes = 0, sentBytes = 0;
};

// One reading of the machine. memoryKnown and diskKnown tell a failed query from a true zero, so
// test them before using the sizes beside them. loads says how many entries of load were filled,
// from the front.
struct Live {
  bool memoryKnown = false;
  std::uint64_t freeBytes = 0, inactiveBytes = 0, pageSize = 0;
  int loads = 0;
  double load[3] = {0, 0, 0};
  bool diskKnown = false;
  std::uint64_t diskBytes = 0, diskFreeBytes = 0;
  std::vector<Interface> interfaces;
};

// Takes each measurement independently, so a query that fails leaves its part of Live at the
// defaults and the others still run. Nothing is cached: addDeviceFields and deviceFieldsText each
// measure anew, and their figures can differ.
Live measure() {
  Live live;
  kg::bsd::vm_statistics vm{};
  // An in and out argument: it tells host_statistics how much room vm has, so it must hold the
  // full count before the call.
  kg::bsd::mach_msg_type_number_t count = kg::bsd::HOST_VM_INFO_COUNT;
  kg::bsd::vm_size_t page = 0;
  auto host = kg::bsd::mach_host_self();
  if (kg::bsd::host_page_size(host, &page) == kg::bsd::KERN_SUCCESS &&
      kg::bsd::host_statistics(host, kg::bsd::HOST_VM_INFO,
                               reinterpret_cast<kg::bsd::host_info_t>(&vm),
                               &count) == kg::bsd::KERN_SUCCESS) {
    live.memoryKnown = true;
    live.pageSize = page;
    // The kernel counts pages, not bytes. Widening before the multiplication matters on large
    // memories: 2000000 pages of 4096 bytes are 8192000000 bytes, which 32 bits cannot hold.
    live.freeBytes = std::uint64_t{vm.free_count} * page;
    live.inactiveBytes = std::uint64_t{vm.inactive_count} * page;
  }
  // getloadavg returns -1 on failure. Clamping that to 0 keeps loads usable as a length, as
  // addDeviceFields does to build its array.
  live.loads = std::max(0, kg::bsd::getloadavg(live.load, 3));
  // The word struct is needed here because the function of the same name hides the type.
  struct kg::bsd::statfs fs {};
  if (kg::bsd::statfs("/", &fs) == 0) {
    live.diskKnown = true;
    live.diskBytes = fs.f_blocks * fs.f_bsize;
    // f_bavail leaves out the blocks reserved for the superuser, so this can be less than the free
    // blocks of the disk.
    live.diskFreeBytes = fs.f_bavail * fs.f_bsize;
  }
  kg::bsd::ifaddrs* list = nullptr;
  if (kg::bsd::getifaddrs(&list) == 0) {
    // The list has one entry per address, not per interface. A link-level entry starts a new
    // Interface, and the IPv4 entries after it are added to the last one started, so this relies
    // on the link entry coming before its addresses. Other families, IPv6 included, are passed
    // over.
    for (auto* a = list; a; a = a->ifa_next) {
      // An entry may carry no address at all, and the family cannot be read from it.
      if (!a->ifa_addr) continue;
      if (a->ifa_addr->sa_family == kg::bsd::AF_LINK) {
        Interface i;
        i.name = a->ifa_name;
        auto* data = static_cast<kg::bsd::if_data*>(a->ifa_data);
        i.receivedBytes = data->ifi_ibytes;
        i.sentBytes = data->ifi_obytes;
        live.interfaces.push_back(i);
      } else if (a->ifa_addr->sa_family == AF_INET && !live.interfaces.empty()) {
        char dotted[INET_ADDRSTRLEN];
        auto* in = reinterpret_cast<kg::bsd::sockaddr_in*>(a->ifa_addr);
        ::inet_ntop(AF_INET, &in->sin_addr, dotted, sizeof dotted);
        live.interfaces.back().addresses.push_back(dotted);
      }
    }
    // The names and addresses were copied into strings above, so nothing in live points into the
    // list once it is freed.
    kg::bsd::freeifaddrs(list);
  }
  return live;
}

// Ten significant digits keep a coordinate such as -122.4194155 whole, where a stream's default of
// six would print -122.419. Trailing zeros are not printed, so 12.5 stays 12.5.
std::string number(double value) {
  std::ostringstream o;
  o << std::setprecision(10) << value;
  return o.str();
}

}  // namespace

// Adds its keys to an object the caller has begun. Measurements that failed are left out of `live`
// rather than written as zero, so a reader must allow for missing memory and disk keys.
void addDeviceFields(kg::json::Value& json, const Profile& p, const State& s) {
  Live live = measure();
  json.set("identity", profileJson(p, kg::device::ProfileShown::Identity));
  kg::json::Value measured = kg::json::Value::emptyObject();
  if (live.memoryKnown) {
    measured.set("freeMemory", live.freeBytes);
    measured.set("inactiveMemory", live.inactiveBytes);
    measured.set("pageSize", live.pageSize);
  }
  // Takes just the averages that were read: with loads at 0 both ends of the range are equal and
  // the array is empty.
  kg::json::Value::Array loads(live.load, live.load + live.loads);
  measured.set("loadAverages", loads);
  if (live.diskKnown) {
    measured.set("diskSize", live.diskBytes);
    measured.set("diskFree", live.diskFreeBytes);
  }
  kg::json::Value::Array interfaces;
  for (const auto& in : live.interfaces) {
    interfaces.push_back(kg::json::Value::Object{
        {"name", in.name},
        {"addresses", kg::json::Value::Array(in.addresses.begin(), in.addresses.end())},
        {"receivedBytes", in.receivedBytes},
        {"sentBytes", in.sentBytes}});
  }
  measured.set("interfaces", interfaces);
  json.set("live", measured);
  kg::json::Value::Array pending;
  for (const auto& c : s.pendingRadioChanges) {
    pending.push_back(kg::json::Value::Object{
        {"radio", kg::device::radioKey(c.radio)}, {"on", c.on}, {"requestedBy", c.requestedBy}});
  }
  json.set("pendingRadioChanges", pending);
  // The location comes from the profile and the state together, so there is a fix to show even
  // when none was set; `default` tells the two cases apart.
  auto fix = kg::device::currentLocation(p, s);
  json.set("location", kg::json::Value::Object{{"latitude", fix.latitude},
                                               {"longitude", fix.longitude},
                                               {"altitude", fix.altitude},
                                               {"speed", fix.speed},
                                               {"error", s.locationError},
                                               {"default", !s.locationSet}});
  // Null means that no tilt was set, which differs from a set tilt of three zeros.
  json.set("tilt", s.tiltSet ? kg::json::Value(kg::json::Value::Array{s.tiltX, s.tiltY, s.tiltZ})
                             : kg::json::Value(nullptr));
  json.set("torchHolderPid", s.torchHolderPid);
  json.set("radioOwnerPid", s.radioOwnerPid);
}

// The same facts as addDeviceFields in lines for a person, but less complete: it leaves out the
// page size, who requested a radio change and the two owner pids.
std::string deviceFieldsText(const Profile& p, const State& s) {
  Live live = measure();
  std::ostringstream o;
  o << profileText(p, kg::device::profileIdentityLines());
  if (live.memoryKnown) {
    // Shifting by 20 divides by 1048576 and rounds down: 5242880 bytes print as 5 MiB, and 1048575
    // bytes as 0.
    o << "Free memory: " << (live.freeBytes >> 20) << " MiB (inactive "
      << (live.inactiveBytes >> 20) << " MiB)\n";
  }
  // The line names three averages, so it is dropped when fewer were read; the JSON still lists
  // those there are.
  if (live.loads == 3) {
    o << std::fixed << std::setprecision(2) << "Load averages: " << live.load[0] << ", "
      << live.load[1] << ", " << live.load[2] << "\n"
      << std::defaultfloat;
  }
  if (live.diskKnown) {
    o << "Disk: " << (live.diskFreeBytes >> 20) << " MiB free of " << (live.diskBytes >> 20)
      << " MiB\n";
  }
  for (const auto& in : live.interfaces) {
    o << "Interface " << in.name << ":";
    for (const auto& a : in.addresses) o << " " << a;
    o << " received " << in.receivedBytes << " bytes, sent " << in.sentBytes << " bytes\n";
  }
  o << "Pending radio changes:";
  if (s.pendingRadioChanges.empty()) o << " none";
  for (const auto& c : s.pendingRadioChanges) {
    o << " " << kg::device::radioKey(c.radio) << " " << (c.on ? "on" : "off");
  }
  auto fix = kg::device::currentLocation(p, s);
  // The leading newline ends the line of pending changes, which is left open above.
  o << "\nLocation: " << number(fix.latitude) << ", " << number(fix.longitude) << " (altitude "
    << number(fix.altitude) << " m, speed " << number(fix.speed) << " m/s"
    << (s.locationSet ? "" : ", the model's default") << ")\n";
  // A negative code means that location does not fail, so it prints nothing; the JSON passes the
  // code on as it is.
  if (s.locationError >= 0) o << "Location error: " << s.locationError << "\n";
  o << "Tilt: ";
  if (s.tiltSet) {
    o << number(s.tiltX) << " " << number(s.tiltY) << " " << number(s.tiltZ) << "\n";
  } else {
    o << "gravity of the orientation\n";
  }
  return o.str();
}

namespace {

// Whether asking for the radio changes anything once the requests already
// pending have completed in the order they were asked.
bool radioRequestChanges(State state, kg::device::Radio radio, bool on) {
  // The parameter is a copy, so the caller's state is untouched. The changes are moved out and the
  // queue then cleared, because a moved-from vector has no guaranteed content.
  const auto pending = std::move(state.pendingRadioChanges);
  state.pendingRadioChanges.clear();
  for (const auto& change : pending) kg::device::applyRadio(state, change.radio, change.on);
  // Taken after the replay, so the request is compared with the state to come, not the present
  // one. With a radio on and a change to off pending, asking for on counts as a change, while
  // asking for off again does not.
  const State before = state;
  kg::device::applyRadio(state, radio, on);
  return !(state == before);
}

}  // namespace

int radioCommand(Context& context, const Args& args) {
  kg::device::Radio radio;
  kg::device::radioFromKey(args.text("RADIO"), radio);
  requireMade(context);
  bool on = args.text("STATE") == "on";
  auto profile = kg::device::currentProfile();
  if (radio == kg::device::Radio::CellularData && !profile.hasCellular) {
    throw Failure("The " + profile.modelIdentifier + " has no cellular radio.");
  }
  // One snapshot serves both the decision and the wording of the refusal, so the two agree about
  // whether changes are pending.
  const State state = kg::device::currentState();
  if (!radioRequestChanges(state, radio, on)) {
    std::string name = kg::device::radioName(radio);
    // The name opens a sentence here. The cast to unsigned char is needed because toupper is
    // undefined for negative values.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    throw Failure(name + (state.pendingRadioChanges.empty() ? " is already " : " will be ") +
                  args.text("STATE") +
                  (state.pendingRadioChanges.empty() ? "" : " once the pending changes complete") +
                  "; nothing was asked.");
  }
  // Success means that the request was recorded, not that the radio has switched; the message
  // below gives the delay.
  if (!kg::device::setRadioEnabled(radio, on)) {
    throw Failure("The device's state cannot be written.");
  }
  std::cout << "Asked to turn " << kg::device::radioName(radio) << " " << args.text("STATE")
            << "; it completes " << number(kg::device::radioDelay(profile, radio))
            << " s after the radio owner takes it"
            << (runningLaunchd(context) ? "" : " (the device is off: once it is booted)") << ".\n";
  return 0;
}

int locationCommand(Context& context, const Args& args) {
  if (args.has("error")) {
    int code = args.index("CODE");
    requireMade(context);
    if (!kg::device::setLocationError(code)) throw Failure("The device's state cannot be written.");
    std::cout << "Location fails with CoreLocation error " << code << ".\n";
    return 0;
  }
  kg::device::LocationFix fix;
  fix.latitude = args.number("LAT");
  fix.longitude = args.number("LON");
  // The limits themselves are accepted: a latitude of 90 passes and 90.5 is refused. This is
  // checked before the device is touched.
  if (std::fabs(fix.latitude) > 90 || std::fabs(fix.longitude) > 180) {
    throw UsageError("The latitude must lie within ±90 and the longitude within ±180 degrees.");
  }
  // ALTITUDE and SPEED come as a pair, so the presence of the first decides for both. Without them
  // the fix keeps its own initial values.
  if (args.has("ALTITUDE")) {
    fix.altitude = args.number("ALTITUDE");
    fix.speed = args.number("SPEED");
  }
  requireMade(context);
  auto profile = kg::device::currentProfile();
  // The accuracy is not an argument: both directions take the model's value.
  fix.horizontalAccuracy = fix.verticalAccuracy = profile.locationAccuracy;
  fix.timestamp = static_cast<double>(std::time(nullptr));
  if (!kg::device::setLocation(fix)) throw Failure("The device's state cannot be written.");
  std::cout << "The device is at " << number(fix.latitude) << ", " << number(fix.longitude)
            << ".\n";
  return 0;
}

// Sets a fixed reading for the accelerometer, or with `off` drops it so that the orientation
// decides again. The three numbers are not limited to a range here.
int tiltCommand(Context& context, const Args& args) {
  if (args.has("off")) {
    requireMade(context);
    if (!kg::device::clearTilt()) throw Failure("The device's state cannot be written.");
    std::cout << "The accelerometer measures the gravity of the orientation again.\n";
    return 0;
  }
  double x = args.number("X"), y = args.number("Y"), z = args.number("Z");
  requireMade(context);
  if (!kg::device::setTilt(x, y, z)) throw Failure("The device's state cannot be written.");
  std::cout << "The accelerometer measures " << number(x) << " " << number(y) << " " << number(z)
            << ".\n";
  return 0;
}

}  // namespace kgsim
