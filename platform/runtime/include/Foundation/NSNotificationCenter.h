#pragma once
// In-process notifications by name, without object.
#include <Foundation/NSObject.h>

#include <functional>
#include <string_view>

class NSNotificationCenter : public NSObject {
 public:
  static NSNotificationCenter& defaultCenter();

  // Returns a positive token for removeObserver.
  int addObserver(std::string_view name, std::function<void()> callback);
  void removeObserver(int token);
  // Calls every observer of `name` now, on the calling thread, in the order
  // they were added. An observer removed by an earlier callback of the same
  // post is not called; one added during the post waits for the next post.
  void postNotificationName(std::string_view name);

  NSNotificationCenter();
  ~NSNotificationCenter() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
