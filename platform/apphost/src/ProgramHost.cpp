#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGAppHost/ProgramHost.h>
#include <KGAppHost/StatusBar.h>
#include <KGControl/ControlProtocol.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/ScreenVerbs.h>
#include <KGUIKit/Testing.h>
#include <UIKit/UIDevice.h>
#include <UIKit/UIKeyInput.h>
#include <UIKit/UIPasteboard.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIViewController.h>
#include <UIKit/UIWindow.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if KG_HAVE_RENDER
#include <KGRender/Renderer.h>
#endif

namespace kg::app {
namespace {

using kg::control::failure;
using kg::control::ok;
using kg::control::Words;
using kg::sim::Reply;

// How long the phone's rotation animation takes.
constexpr double kRotationSeconds = 0.4;

bool number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == 0;
}

bool points(const Words& words, size_t count, std::vector<CGPoint>& out) {
  if (words.size() != 2 * count) return false;
  for (size_t i = 0; i < count; ++i) {
    double x = 0, y = 0;
    if (!number(words[2 * i], x) || !number(words[1 + 2 * i], y)) return false;
    out.push_back(CGPointMake(x, y));
  }
  return true;
}

std::string momentText(double moment) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", moment);
  return buf;
}

// The on-screen verbs need a window.
std::shared_ptr<UIWindow> screenOrNull(std::string& why) {
  auto window = ProgramHost::shared().screen();
  if (!window) why = "There is no window on screen.";
  return window;
}

std::shared_ptr<UIKeyInput> keyInput(const std::shared_ptr<UIWindow>& window) {
  auto responder = window ? window->firstResponder() : nullptr;
  return std::dynamic_pointer_cast<UIKeyInput>(responder);
}

void registerToolkitVerbs(kg::control::ControlServer& server) {
  server.registerVerb("ping", [](const Words&) { return ok(); });
  server.registerVerb("tap", [](const Words& a) {
    std::vector<CGPoint> p;
    if (!points(a, 1, p)) return failure("Use `tap X Y` with two numbers.");
    std::string why;
    auto window = screenOrNull(why);
    if (!window) return failure(why);
    kg::ui::tap(*window, p[0]);
    return ok();
  });
  server.registerVerb("drag", [](const Words& a) {
    std::vector<CGPoint> p;
    if (!points(a, 2, p)) return failure("Use `drag X1 Y1 X2 Y2` with four numbers.");
    std::string why;
    auto window = screenOrNull(why);
    if (!window) return failure(why);
    kg::ui::drag(*window, p[0], p[1], 10);
    return ok();
  });
  // The phases arrive as a window's mouse makes them, so that what a touch
  // does may depend on how long it is held.
  server.registerVerb("touch", [](const Words& a) {
    std::vector<CGPoint> p;
    if (a.empty() || !points(Words(a.begin() + 1, a.end()), 1, p)) {
      return failure("Use `touch began|moved|ended X Y`.");
    }
    std::string why;
    auto window = screenOrNull(why);
    if (!window) return failure(why);
    if (a[0] == "began") {
      window->touchesBegan(p[0]);
    } else if (a[0] == "moved") {
      window->touchesMoved(p[0]);
    } else if (a[0] == "ended") {
      window->touchesEnded(p[0]);
    } else {
      return failure("The phase of a touch is began, moved or ended.");
    }
    return ok();
  });
  server.registerVerb("dump", [](const Words& a) {
    if (a.size() > 1 || (a.size() == 1 && a[0] != "--text")) {
      return failure("Use `dump` or `dump --text`.");
    }
    std::string why;
    auto window = screenOrNull(why);
    if (!window) return failure(why);
    window->layoutIfNeeded();
    if (a.empty()) return ok(kg::ui::dumpJSON(*window) + "\n");
    return ok(kg::ui::dumpText(*window));
  });
  server.registerVerb("snapshot", [](const Words& a) {
    if (a.size() != 2) return failure("Use `snapshot FILE.png SCALE`.");
#if KG_HAVE_RENDER
    double scale = 0;
    if (!number(a[1], scale) || scale <= 0 || scale > kg::sim::kMaxSnapshotScale) {
      return failure(kg::sim::kSnapshotScaleRange);
    }
    std::string why;
    auto window = screenOrNull(why);
    if (!window) return failure(why);
    window->layoutIfNeeded();
    // The status bar lies over the program's window, as on the screen.
    auto bar = showStatusBar(*window);
    bool written = kg::render::writePNG(*window, a[0], scale, &why);
    if (bar) bar->removeFromSuperview();
    if (!written) return failure("Cannot write the snapshot " + a[0] + ": " + why + ".");
    return ok(a[0] + "\n");
#else
    return failure("This build has no renderer, so it takes no snapshots.");
#endif
  });
  server.registerVerb("shake", [](const Words& a) {
    if (!a.empty()) return failure("Use `shake`.");
    std::string why;
    auto window = screenOrNull(why);
    if (!window) return failure(why);
    kg::ui::shake(*window);
    return ok();
  });
  server.registerVerb("type", [](const Words& a) {
    if (a.size() != 1) return failure("Use `type TEXT`.");
    auto input = keyInput(ProgramHost::shared().screen());
    if (!input)
      return failure("Nothing on screen takes text: the first responder is no text input.");
    input->insertText(a[0]);
    return ok();
  });
  server.registerVerb("key", [](const Words& a) {
    if (a.size() != 1) return failure("Use `key return|backspace|tab`.");
    auto input = keyInput(ProgramHost::shared().screen());
    if (!input)
      return failure("Nothing on screen takes text: the first responder is no text input.");
    if (a[0] == "return") {
      input->insertText("\n");
    } else if (a[0] == "tab") {
      input->insertText("\t");
    } else if (a[0] == "backspace") {
      input->deleteBackward();
    } else {
      return failure("The key must be return, backspace or tab.");
    }
    return ok();
  });
  // The screens' verbs: rows, switches, texts, grips, the back button, long
  // presses, the pasteboard and the edit menu.
  auto onScreen = [](std::function<std::string(UIWindow&)> act) {
    std::string why;
    auto window = screenOrNull(why);
    if (!window) return failure(why);
    why = act(*window);
    return why.empty() ? ok() : failure(why);
  };
  auto indexes = [](const Words& a, std::vector<int>& out) {
    for (const auto& word : a) {
      double value = 0;
      if (!number(word, value) || value < 0 || value != static_cast<int>(value)) return false;
      out.push_back(static_cast<int>(value));
    }
    return true;
  };
  server.registerVerb("tap-row", [onScreen, indexes](const Words& a) {
    std::vector<int> n;
    if (a.size() != 2 || !indexes(a, n)) return failure("Use `tap-row SECTION ROW`.");
    return onScreen([&](UIWindow& w) { return kg::ui::tapRow(w, n[0], n[1]); });
  });
  server.registerVerb("tap-text", [onScreen](const Words& a) {
    if (a.size() != 1) return failure("Use `tap-text TEXT`.");
    return onScreen([&](UIWindow& w) { return kg::ui::tapText(w, a[0]); });
  });
  server.registerVerb("toggle", [onScreen](const Words& a) {
    if (a.size() != 1) return failure("Use `toggle TEXT`.");
    return onScreen([&](UIWindow& w) { return kg::ui::toggleRow(w, a[0]); });
  });
  server.registerVerb("move", [onScreen, indexes](const Words& a) {
    std::vector<int> n;
    if (a.size() != 4 || !indexes(a, n)) return failure("Use `move S1 R1 S2 R2`.");
    return onScreen([&](UIWindow& w) { return kg::ui::moveRow(w, n[0], n[1], n[2], n[3]); });
  });
  server.registerVerb("swipe-delete", [onScreen, indexes](const Words& a) {
    std::vector<int> n;
    if (a.size() != 2 || !indexes(a, n)) return failure("Use `swipe-delete SECTION ROW`.");
    return onScreen([&](UIWindow& w) { return kg::ui::swipeDelete(w, n[0], n[1]); });
  });
  server.registerVerb("back", [onScreen](const Words& a) {
    if (!a.empty()) return failure("Use `back`.");
    return onScreen([](UIWindow& w) { return kg::ui::pressBack(w); });
  });
  server.registerVerb("press", [onScreen](const Words& a) {
    std::vector<CGPoint> p;
    double seconds = 0;
    if (a.size() != 3 || !points(Words(a.begin(), a.begin() + 2), 1, p) || !number(a[2], seconds) ||
        seconds < 0) {
      return failure("Use `press X Y SECONDS`.");
    }
    return onScreen([&](UIWindow& w) {
      kg::ui::press(w, p[0], seconds);
      return std::string();
    });
  });
  server.registerVerb("pasteboard", [](const Words& a) {
    if (!a.empty()) return failure("Use `pasteboard`.");
    auto text = UIPasteboard::generalPasteboard()->string();
    if (!text) return failure("The pasteboard holds no text.");
    return ok(*text + "\n");
  });
  server.registerVerb("menu", [](const Words& a) {
    if (a.size() != 1) return failure("Use `menu TITLE`.");
    std::string why = kg::ui::chooseMenuItem(a[0]);
    return why.empty() ? ok() : failure(why);
  });
  // A program that shows a mail composer answers this itself (MessageUI).
  server.registerVerb("mail", [](const Words&) {
    return failure("There is no mail composer on screen.");
  });
  server.registerVerb("rotate", [](const Words& a) {
    int orientation = a.size() == 1 ? std::atoi(a[0].c_str()) : 0;
    if (orientation < 1 || orientation > 4) return failure("The orientation must be 1, 2, 3 or 4.");
    ProgramHost::shared().rotate(orientation);
    return ok();
  });
}

// What the device asks of a program.
void registerDeviceVerbs(kg::control::ControlServer& server) {
  server.registerVerb("lifecycle", [](const Words& a) {
    auto app = UIApplication::sharedApplication();
    if (a.size() == 1 && a[0] == "background") {
      enterBackground(*app);
    } else if (a.size() == 1 && a[0] == "foreground") {
      enterForeground(*app);
    } else if (a.size() == 1 && a[0] == "terminate") {
      terminate(*app);
      // Ends once the reply is written.
      ProgramHost::shared().server().setHooks({nullptr, nullptr, [] {
                                                 std::fflush(nullptr);
                                                 std::_Exit(0);
                                               }});
    } else {
      return failure("Use `lifecycle background|foreground|terminate`.");
    }
    return ok(std::string(stateName(app->applicationState())) + "\n");
  });
  // An address SpringBoard opens in this program.
  server.registerVerb("handle-url", [](const Words& a) {
    auto url = a.size() == 1 ? NSURL::URLWithString(a[0]) : nullptr;
    if (!url) return failure("Use `handle-url URL` with one address.");
    auto app = UIApplication::sharedApplication();
    auto delegate = app->delegate();
    bool handled = delegate && delegate->application(*app, url);
    return ok(handled ? "" : "The program did not use the address\n");
  });
  // "clock next": "NOW NEXT" (NEXT is "none" without timers); "clock to T"
  // runs the timers due up to T.
  server.registerVerb("clock", [](const Words& a) {
    if (!kg::usingVirtualClock()) return failure("This program runs on the real clock.");
    if (a.size() == 1 && a[0] == "next") {
      auto next = NSRunLoop::mainRunLoop().nextTimerDate();
      return ok(momentText(kg::now()) + " " + (next ? momentText(*next) : "none") + "\n");
    }
    double moment = 0;
    if (a.size() == 2 && a[0] == "to" && number(a[1], moment)) {
      // Also runs what is due already.
      kg::advanceVirtualClock(std::max(0.0, moment - kg::now()));
      return ok(momentText(kg::now()) + "\n");
    }
    return failure("Use `clock next` or `clock to SECONDS`.");
  });
}

}  // namespace

const char* stateName(UIApplicationState state) {
  switch (state) {
    case UIApplicationStateActive:
      return "active";
    case UIApplicationStateBackground:
      return "background";
    default:
      return "inactive";
  }
}

bool launch(UIApplication& application, const plist::Dictionary& launchOptions) {
  application.setApplicationState(UIApplicationStateInactive);
  if (auto delegate = application.delegate()) delegate->application(application, launchOptions);
  application.setApplicationState(UIApplicationStateActive);
  if (auto delegate = application.delegate()) delegate->applicationDidBecomeActive(application);
  return true;
}

bool enterBackground(UIApplication& application) {
  if (application.applicationState() != UIApplicationStateActive) return false;
  application.setApplicationState(UIApplicationStateInactive);
  if (auto delegate = application.delegate()) delegate->applicationWillResignActive(application);
  application.setApplicationState(UIApplicationStateBackground);
  if (auto delegate = application.delegate()) delegate->applicationDidEnterBackground(application);
  return true;
}

bool enterForeground(UIApplication& application) {
  if (application.applicationState() != UIApplicationStateBackground) return false;
  application.setApplicationState(UIApplicationStateInactive);
  if (auto delegate = application.delegate()) delegate->applicationWillEnterForeground(application);
  application.setApplicationState(UIApplicationStateActive);
  if (auto delegate = application.delegate()) delegate->applicationDidBecomeActive(application);
  return true;
}

void terminate(UIApplication& application) {
  if (application.applicationState() == UIApplicationStateActive) {
    application.setApplicationState(UIApplicationStateInactive);
    if (auto delegate = application.delegate()) delegate->applicationWillResignActive(application);
  }
  if (auto delegate = application.delegate()) delegate->applicationWillTerminate(application);
}

ProgramHost& ProgramHost::shared() {
  static ProgramHost* host = new ProgramHost();  // lives as long as the process
  return *host;
}

ProgramHost::ProgramHost() : server_(kg::processName()) {
  registerToolkitVerbs(server_);
  registerDeviceVerbs(server_);
}

std::string ProgramHost::identifier() const {
  return identifier_.empty() ? NSBundle::mainBundle()->bundleIdentifier() : identifier_;
}

std::shared_ptr<UIWindow> ProgramHost::screen() const {
  return screen_ ? screen_() : UIWindow::keyWindow();
}

void ProgramHost::rotate(int orientation) {
  UIDevice::currentDevice()->setOrientation(orientation);
  if (rotate_) {
    rotate_(orientation);
    return;
  }
  if (auto window = UIWindow::keyWindow()) turnScreen(*window, orientation);
  NSNotificationCenter::defaultCenter().postNotificationName(
      "UIDeviceOrientationDidChangeNotification");
}

void turnScreen(UIWindow& window, int orientation) {
  auto root = window.rootViewController();
  if (!root) {
    turnWindow(window, orientation);
    return;
  }
  // The root's screen in front decides; its calls see the turned bounds.
  CGRect before = window.frame();
  turnWindow(window, orientation);
  window.placeRootView();
  // The screens inside the root (a navigation stack's top) take their new
  // size before they hear of the turn, as on the phone.
  root->view()->layoutIfNeeded();
  if (!root->rotateToInterfaceOrientation(orientation, kRotationSeconds)) {
    window.setFrame(before);
    window.placeRootView();
  }
  window.layoutIfNeeded();
}

void turnWindow(UIWindow& window, int orientation) {
  CGRect screen = UIScreen::mainScreen()->bounds();
  bool landscape = orientation == 3 || orientation == 4;
  double width = landscape ? screen.size.height : screen.size.width;
  double height = landscape ? screen.size.width : screen.size.height;
  window.setFrame(CGRectMake(0, 0, width, height));
  window.setNeedsLayout();
  window.layoutIfNeeded();
}

}  // namespace kg::app
