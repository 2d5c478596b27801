// kg_bench_first_open ROOT: the first opening and closing of Notification
// Center in a fresh process on the device at ROOT, after its widgets were
// loaded as SpringBoard loads them at start. Prints the microseconds.
#include <KGDeviceFiles/DevicePath.h>
#include <WidgetHost.h>
#include <time.h>

#include <cstdio>

namespace {
double monotonicMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  kg::files::setRoot(argv[1]);
  kg::springboard::WidgetHost host;
  host.loadWidgets();
  double start = monotonicMicros();
  host.open();
  host.close();
  std::printf("%.1f\n", monotonicMicros() - start);
  return 0;
}
