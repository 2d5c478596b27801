#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>

#include <map>
#include <mutex>

namespace kg::device {
namespace {

std::mutex generationsMutex;
std::map<Radio, std::uint64_t> generations;

std::uint64_t nextGeneration(Radio radio) {
  std::lock_guard lock(generationsMutex);
  return ++generations[radio];
}

bool isLatest(Radio radio, std::uint64_t generation) {
  std::lock_guard lock(generationsMutex);
  return generations[radio] == generation;
}

}  // namespace

void setRadioEnabled(Radio radio, bool on) {
  std::uint64_t generation = nextGeneration(radio);
  kg::performAfterDelay(radioDelay(currentProfile(), radio), [radio, on, generation] {
    if (!isLatest(radio, generation)) return;
    updateState([&](State& s) { applyRadio(s, radio, on); });
    NSLog("%@ turned %@", radioName(radio), on ? "on" : "off");
  });
}

}  // namespace kg::device
