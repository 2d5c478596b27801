// kg_floor_prefs_launch: the least a launch of the settings program costs, a
// process linked like it that says it is up at once, as a program does on the
// descriptor KG_READY_FD names.
#include <unistd.h>

#include <cstdlib>

int main() {
  const char* fd = std::getenv("KG_READY_FD");
  if (!fd) return 2;
  return ::write(std::atoi(fd), "ready\n", 6) == 6 ? 0 : 1;
}
