#include "BenchSupport.h"

#include <KGDeviceFiles/DevicePath.h>
#include <KGPropertyList/Plist.h>
#include <Shared/Settings.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

namespace fs = std::filesystem;

namespace kg::bench {

double monotonicMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

double median(std::vector<double> values) {
  return percentile(std::move(values), 0.5);
}

double medianMicros(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    double start = monotonicMicros();
    work();
    times.push_back(monotonicMicros() - start);
  }
  return median(std::move(times));
}

std::string binary(const std::string& name) {
  return std::string(KG_BIN_DIR) + "/" + name;
}

bool runProgram(const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

BenchDevice::BenchDevice(const std::vector<std::string>& testPages) {
  std::string pattern = (fs::temp_directory_path() / "kgbench-XXXXXX").string();
  root_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  if (!runProgram({binary("kgsim"), "init", "--root", root_.string()})) {
    throw std::runtime_error("kgsim init failed on " + root_.string());
  }
  const fs::path plugins = "Library/Application Support/Kestrelgate Pro/Plugins";
  for (const auto& page : testPages) {
    fs::copy(fs::path(KG_TEST_PAYLOAD_DIR) / plugins / (page + ".bundle"),
             root_ / plugins / (page + ".bundle"), fs::copy_options::recursive);
  }
}

BenchDevice::~BenchDevice() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path BenchDevice::host(const std::string& devicePath) const {
  return root_ / devicePath.substr(1);
}

void BenchDevice::makeCurrent() const {
  kg::files::setRoot(root_);
}

bool BenchDevice::kgsim(const std::string& arguments) const {
  std::vector<std::string> argv{binary("kgsim"), "--root", root_.string()};
  std::istringstream words(arguments);
  for (std::string word; words >> word;) argv.push_back(word);
  return runProgram(argv);
}

void enablePages(const std::vector<std::string>& names) {
  plist::Array enabled;
  plist::Dictionary order;
  for (std::size_t i = 0; i < names.size(); ++i) {
    enabled.emplace_back(names[i]);
    order.insert_or_assign(names[i], plist::Value(static_cast<std::int64_t>(i)));
  }
  kg::shared::writeEnabledList(enabled);
  kg::shared::writeOrderTable(order);
}

}  // namespace kg::bench
