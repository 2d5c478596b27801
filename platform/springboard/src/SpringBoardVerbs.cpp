#include "SpringBoardVerbs.h"

#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGFoundation/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Testing.h>

#include "Lifecycle.h"
#if KG_HAVE_RENDER
#include <KGRender/Renderer.h>
#endif

#include <cstdlib>

namespace kg::springboard {
namespace {

using kg::sim::Reply;

using kg::control::ok;
Reply error(std::string sentence) {
  return kg::control::failure(std::move(sentence));
}

bool number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == 0;
}

bool points(const std::vector<std::string>& words, size_t count, std::vector<CGPoint>& out) {
  if (words.size() != 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    if (!number(words[2 * i], x) || !number(words[1 + 2 * i], y)) return false;
    out.push_back(CGPointMake(x, y));
  }
  return true;
}

struct Delivery {
  bool received = false;
};

void delivered(CFNotificationCenterRef, void* observer, const char*, const void*, const void*) {
  static_cast<Delivery*>(observer)->received = true;
}

}  // namespace

bool postAndWait(const std::string& name, double realTimeoutSeconds) {
  Delivery delivery;
  auto center = CFNotificationCenterGetDarwinNotifyCenter();
  // Observers run in the order they were added, so this one runs after
  // everything else in the process that observes the name.
  CFNotificationCenterAddObserver(center, &delivery, delivered, name.c_str(), nullptr,
                                  CFNotificationSuspensionBehaviorDeliverImmediately);
  notify_post(name.c_str());
  bool done =
      NSRunLoop::mainRunLoop().runUntil([&] { return delivery.received; }, realTimeoutSeconds);
  CFNotificationCenterRemoveObserver(center, &delivery, name.c_str(), nullptr);
  return done;
}

void registerSpringBoardVerbs(kg::control::ControlServer& server, WidgetHost& host) {
  using kg::control::Words;
  server.registerVerb("ping", [](const Words&) { return ok(); });
  server.registerVerb("nc", [&host](const Words& a) {
    if (a.size() == 1 && a[0] == "open") {
      return ok(host.open() ? "" : "Notification Center is already open\n");
    }
    if (a.size() == 1 && a[0] == "close") {
      return ok(host.close() ? "" : "Notification Center is already closed\n");
    }
    return error("Use `nc open` or `nc close`.");
  });
  server.registerVerb("tap", [&host](const Words& a) {
    std::vector<CGPoint> p;
    if (!points(a, 1, p)) return error("Use `tap X Y` with two numbers.");
    kg::ui::tap(*host.window(), p[0]);
    return ok();
  });
  server.registerVerb("drag", [&host](const Words& a) {
    std::vector<CGPoint> p;
    if (!points(a, 2, p)) return error("Use `drag X1 Y1 X2 Y2` with four numbers.");
    kg::ui::drag(*host.window(), p[0], p[1], 10);
    return ok();
  });
  server.registerVerb("rotate", [&host](const Words& a) {
    int orientation = a.size() == 1 ? std::atoi(a[0].c_str()) : 0;
    if (orientation < 1 || orientation > 4) return error("The orientation must be 1, 2, 3 or 4.");
    host.rotate(orientation);
    return ok();
  });
  server.registerVerb("dump", [&host](const Words& a) {
    const auto& window = host.window();
    window->layoutIfNeeded();
    if (a.empty()) return ok(kg::ui::dumpJSON(*window) + "\n");
    if (a.size() == 1 && a[0] == "--text") return ok(kg::ui::dumpText(*window));
    return error("Use `dump` or `dump --text`.");
  });
  server.registerVerb("snapshot", [&host](const Words& a) {
    if (a.size() != 2) return error("Use `snapshot FILE.png SCALE`.");
#if KG_HAVE_RENDER
    double scale = 0;
    if (!number(a[1], scale) || scale <= 0) return error("The scale must be above 0.");
    const auto& window = host.window();
    window->layoutIfNeeded();
    std::string why;
    if (!kg::render::writePNG(*window, a[0], scale, &why)) {
      return error("Cannot write the snapshot " + a[0] + ": " + why + ".");
    }
    return ok(a[0] + "\n");
#else
    return error("This build of SpringBoard has no renderer, so it takes no snapshots.");
#endif
  });
  server.registerVerb("advance", [](const Words& a) {
    double seconds = 0;
    if (a.size() != 1 || !number(a[0], seconds) || seconds < 0) {
      return error("Time only moves forward.");
    }
    if (!kg::usingVirtualClock()) {
      return error("The device runs on the real clock; boot it with `kgsim boot --virtual-clock`.");
    }
    kg::advanceVirtualClock(seconds);
    return ok();
  });
  server.registerVerb("post", [](const Words& a) {
    if (a.size() != 1 || a[0].empty()) return error("Use `post NAME` with one name.");
    if (!postAndWait(a[0], 10)) return error("The notification " + a[0] + " was not delivered.");
    return ok();
  });
}

}  // namespace kg::springboard
