/*
 * Delivers named notifications synchronously, on the posting thread, to callbacks kept in a
 * token-ordered map. A mutex guards the map but is never held while a callback runs, so callbacks
 * may add or remove observers or post again.
 */
#include <Foundation/NSNotificationCenter.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

struct NSNotificationCenter::State {
  struct Observer {
    std::string name;
    std::function<void()> callback;
  };
  std::mutex mutex;
  std::map<int, Observer> observers;  // tokens grow: registration order
  int nextToken = 1;
};

NSNotificationCenter::NSNotificationCenter() : state_(std::make_unique<State>()) {}
NSNotificationCenter::~NSNotificationCenter() = default;

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
  // Allocated once and never deleted, so it stays usable while static objects are destroyed at
  // exit.
  static auto* center = new NSNotificationCenter;
  return *center;
}

int NSNotificationCenter::addObserver(std::string_view name, std::function<void()> callback) {
  std::lock_guard lock(state_->mutex);
  int token = state_->nextToken++;
  state_->observers[token] = State::Observer{std::string(name), std::move(callback)};
  return token;
}

void NSNotificationCenter::removeObserver(int token) {
  std::lock_guard lock(state_->mutex);
  state_->observers.erase(token);
}

void NSNotificationCenter::postNotificationName(std::string_view name) {
  // Callbacks are copied out first, so an observer added during this post waits for the next one.
  std::vector<std::pair<int, std::function<void()>>> due;
  {
    std::lock_guard lock(state_->mutex);
    for (auto& [token, observer] : state_->observers) {
      if (observer.name == name && observer.callback) due.emplace_back(token, observer.callback);
    }
  }
  for (auto& [token, callback] : due) {
    {
      std::lock_guard lock(state_->mutex);
      // An earlier callback may have removed this observer, which must then not be called.
      if (!state_->observers.count(token)) continue;
    }
    callback();
  }
}
