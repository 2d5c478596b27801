// kgsim install --watch BUNDLE: the bundle installed again at each rebuild,
// put first in the widget and shown in Notification Center, until Ctrl-C.
#include <KGControl/ControlProtocol.h>
#include <Shared/Notifications.h>
#include <Shared/PluginLists.h>
#include <Shared/PluginNames.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What a rebuild changes: every file's size and time of change.
using Snapshot = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

Snapshot snapshotOf(const fs::path& bundle) {
  Snapshot files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(bundle, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (!it->is_regular_file(fileError)) continue;
    files[it->path().string()] = {it->file_size(fileError), it->last_write_time(fileError)};
  }
  return files;
}

// Waits for a change, then for the build to finish writing: no change for a
// moment. Polled, since a linker replaces files rather than writing them.
void waitForRebuild(const fs::path& bundle, Snapshot& last) {
  for (;;) {
    std::this_thread::sleep_for(100ms);
    Snapshot now = snapshotOf(bundle);
    if (now == last || now.empty()) continue;
    for (;;) {
      std::this_thread::sleep_for(150ms);
      Snapshot settled = snapshotOf(bundle);
      if (settled == now) break;
      now = std::move(settled);
    }
    last = std::move(now);
    return;
  }
}

// The plugin becomes the widget's first page, so that Notification Center opens on it.
void putFirst(const std::string& name) {
  kg::shared::PluginListLocks locks;
  auto lists = kg::shared::readRepairedPluginLists(locks);
  if (!lists) throw Failure("The plugin lists are not there yet; is the device booted?");
  std::erase(lists->enabled, name);
  std::erase(lists->disabled, name);
  lists->enabled.insert(lists->enabled.begin(), name);
  for (size_t page = 0; page < lists->enabled.size(); ++page) {
    lists->orderTable.insert_or_assign(lists->enabled[page],
                                       plist::Value(static_cast<std::int64_t>(page)));
  }
  if (!kg::shared::writePluginLists(*lists, {true, true, true}, locks)) {
    throw Failure("The plugin lists cannot be written; see `kgsim log`.");
  }
}

std::uintmax_t logSize(const Context& context) {
  std::error_code ec;
  auto size = fs::file_size(hostPath(context, kg::control::kSystemLogPath), ec);
  return ec ? 0 : size;
}

// What the system log says of the bundle since `from`: why it did not load.
std::vector<std::string> logLinesAbout(const Context& context, std::uintmax_t from,
                                       const std::string& bundleName) {
  std::ifstream in(hostPath(context, kg::control::kSystemLogPath), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find(bundleName) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

void showOnce(Context& context, const std::string& given, const std::string& name, int round) {
  std::uintmax_t logStart = logSize(context);
  std::string devicePath = installBundle(context, given);
  sendToSpringBoard(context, {"post", kg::shared::kRegisterPluginsNotification});
  putFirst(name);
  // Code once loaded stays loaded: a new SpringBoard loads the new build.
  sendToSpringBoard(context, {"respring"});
  sendToSpringBoard(context, {"nc", "open"});
  auto said = logLinesAbout(context, logStart, name + ".bundle");
  if (said.empty()) {
    std::cout << "Build " << round << " of " << name << " installed at " << devicePath
              << ", shown on page 0 of Notification Center\n";
  } else {
    std::cout << "Build " << round << " of " << name << " was installed, but did not load:\n";
    for (const auto& line : said) std::cout << "  " << line << "\n";
  }
  std::cout.flush();
}

}  // namespace

int watchCommand(Context& context, const std::string& given) {
  requireBooted(context);
  fs::path bundle = fs::absolute(given).lexically_normal();
  if (bundle.filename().empty()) bundle = bundle.parent_path();
  std::string name = kg::shared::pluginNameFromEntry(bundle.filename().string());
  Snapshot last = snapshotOf(bundle);
  for (int round = 1;; ++round) {
    try {
      showOnce(context, bundle.string(), name, round);
    } catch (const Failure& failure) {
      // A broken build is reported; the next one is tried.
      std::cout << "Build " << round << " of " << name << ": " << failure.what() << "\n";
    }
    std::cout << "Watching " << bundle.string() << " for the next build (Ctrl-C ends)\n";
    std::cout.flush();
    waitForRebuild(bundle, last);
  }
}

}  // namespace kgsim
