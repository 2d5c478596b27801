#include <KGDevice/ProcessRecords.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGDeviceFiles/SafeFile.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kg::device {
namespace {

constexpr const char* kRecordsFolder = "/private/var/run/kgprocesses";

std::string recordPath(int pid) {
  return std::string(kRecordsFolder) + "/" + std::to_string(pid);
}

struct ProcessStat {
  char state = '?';
  std::string startTime;  // clock ticks after the host's boot
};

std::optional<ProcessStat> statOf(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Fields after the name: state is the 3rd field of the line, the start time the 22nd.
  std::istringstream fields(line.substr(close + 1));
  ProcessStat stat;
  std::string field;
  for (int index = 3; index <= 22 && fields >> field; ++index) {
    if (index == 3) stat.state = field.front();
    if (index == 22) stat.startTime = field;
  }
  if (stat.startTime.empty()) return std::nullopt;
  return stat;
}

bool running(int pid, const std::string& startTime) {
  auto stat = statOf(pid);
  return stat && stat->startTime == startTime && stat->state != 'Z';
}

std::vector<std::string> recordNames() {
  std::vector<std::string> names;
  auto parent = files::openParent(recordPath(0));
  if (!parent) return names;
  int listing = ::openat(parent->folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
  if (!entries) {
    if (listing >= 0) ::close(listing);
    return names;
  }
  while (dirent* entry = ::readdir(entries)) {
    std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") == std::string::npos) names.push_back(name);
  }
  ::closedir(entries);
  return names;
}

}  // namespace

void recordProcess(int pid) {
  auto stat = statOf(pid);
  if (!stat || !files::makeFolders(kRecordsFolder)) return;
  writeFileAtomically(
      recordPath(pid),
      {reinterpret_cast<const std::uint8_t*>(stat->startTime.data()), stat->startTime.size()});
}

void forgetProcess(int pid) {
  if (auto parent = files::openParent(recordPath(pid))) {
    ::unlinkat(parent->folder.get(), parent->name.c_str(), 0);
  }
}

int endRecordedProcesses() {
  std::vector<std::pair<int, std::string>> ended;
  for (const auto& name : recordNames()) {
    int pid = std::atoi(name.c_str());
    auto bytes = readFileBytes(recordPath(pid));
    std::string startTime = bytes ? std::string(bytes->begin(), bytes->end()) : "";
    if (pid > 0 && !startTime.empty() && running(pid, startTime) && ::kill(pid, SIGKILL) == 0) {
      ended.emplace_back(pid, startTime);
    }
    forgetProcess(pid);
  }
  // Not ours to reap: gone once its parent (or init) has.
  for (int tick = 0; tick < 200; ++tick) {
    bool anyLeft = false;
    for (const auto& [pid, startTime] : ended) anyLeft = anyLeft || running(pid, startTime);
    if (!anyLeft) break;
    timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
  return static_cast<int>(ended.size());
}

}  // namespace kg::device
