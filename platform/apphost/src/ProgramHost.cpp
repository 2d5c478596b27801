/*
 * Answers a program's control socket and moves its application through the life cycle. The shared
 * host owns the server and fills it with verbs when it is built. A verb that acts on the screen
 * asks the host for the window at each call, so it follows a window that changes between commands,
 * and its outcome becomes the reply. The life-cycle functions set the application's state and then
 * tell the delegate. Turning the device goes through the host too, which hands it to the handler
 * that was set or turns the key window itself.
 */
#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGAppHost/ProgramHost.h>
#include <KGAppHost/StatusBar.h>
#include <KGControl/ControlProtocol.h>
#include <KGCore/OutcomeOf.h>
#include <KGRuntime/Clock.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/Gestures.h>
#include <KGUIKit/ScreenVerbs.h>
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

using kg::control::answer;
using kg::control::Arguments;
using kg::control::failure;
using kg::control::ok;
using kg::control::Reply;

// How long the phone's rotation animation takes.
constexpr double kRotationSeconds = 0.4;

// Drops whole lines by their ending: "A\nB (off screen)\nC" gives "A\nC\n". A kept last line gets
// a newline even when the text had none.
std::string linesOnScreen(const std::string& text) {
  std::string kept;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    // A last line without a newline ends with the text; start then becomes size + 1, which ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.ends_with(" (off screen)")) kept.append(line).append("\n");
  }
  return kept;
}

// The on-screen verbs need a window.
kg::OutcomeOf<std::shared_ptr<UIWindow>> shownWindow() {
  if (auto window = ProgramHost::shared().screen()) return window;
  return kg::Outcome::refused("There is no window on screen.");
}

// Null when there is no window, no first responder, or one that takes no text, so callers need a
// single test. The result shares ownership and keeps the responder alive while it handles the key.
std::shared_ptr<UIKeyInput> keyInput(const std::shared_ptr<UIWindow>& window) {
  auto responder = window ? window->firstResponder() : nullptr;
  return std::dynamic_pointer_cast<UIKeyInput>(responder);
}

CGPoint point(const Arguments& a, const char* x = "X", const char* y = "Y") {
  return CGPointMake(a.number(x), a.number(y));
}

// Runs inside the host's constructor, while shared() is still initialising its static. The verbs
// may therefore call shared() only when they are run; calling it during registration would enter
// that initialisation again.
void registerToolkitVerbs(kg::control::ControlServer& server) {
  server.registerVerb("ping", [](const Arguments&) { return ok(); });
  server.registerVerb("tap", [](const Arguments& a) {
    auto shown = shownWindow();
    if (!shown) return answer(shown.outcome());
    // The first star opens the outcome, the second the pointer. `shown` stays in scope, so the
    // window lives through the tap even if the program lets go of it meanwhile.
    UIWindow& window = **shown;
    return answer(kg::ui::tapPoint(window, point(a)));
  });
  server.registerVerb("drag", [](const Arguments& a) {
    auto shown = shownWindow();
    if (!shown) return answer(shown.outcome());
    UIWindow& window = **shown;
    // A finger may leave the screen, but it starts on it.
    if (auto outcome = kg::ui::offScreen(window, point(a, "X1", "Y1")); !outcome) {
      return answer(outcome);
    }
    kg::ui::drag(window, point(a, "X1", "Y1"), point(a, "X2", "Y2"), 10);
    return ok();
  });
  // The phases arrive as a window's mouse makes them, so that what a touch
  // does may depend on how long it is held.
  server.registerVerb("touch", [](const Arguments& a) {
    auto shown = shownWindow();
    if (!shown) return answer(shown.outcome());
    UIWindow& window = **shown;
    const std::string& phase = a.text("PHASE");
    if (phase == "began") {
      window.touchesBegan(point(a));
    } else if (phase == "moved") {
      window.touchesMoved(point(a));
    } else {
      // Whatever is neither "began" nor "moved" ends the touch.
      window.touchesEnded(point(a));
    }
    return ok();
  });
  server.registerVerb("dump", [](const Arguments& a) {
    auto shown = shownWindow();
    if (!shown) return answer(shown.outcome());
    UIWindow& window = **shown;
    // Settles pending layout first, so that the dump gives the frames as they would be drawn.
    window.layoutIfNeeded();
    if (!a.has("--text")) return ok(kg::ui::dumpJSON(window) + "\n");
    std::string text = kg::ui::dumpText(window);
    // "--on-screen" counts only together with "--text"; the JSON above is returned whole.
    return ok(a.has("--on-screen") ? linesOnScreen(text) : text);
  });
  server.registerVerb("snapshot", [](const Arguments& a) {
#if KG_HAVE_RENDER
    const std::string& file = a.text("FILE");
    auto shown = shownWindow();
    if (!shown) return answer(shown.outcome());
    UIWindow& window = **shown;
    window.layoutIfNeeded();
    // The status bar lies over the program's window, as on the screen.
    auto bar = showStatusBar(window);
    auto written = kg::render::writePicture(window, file, a.number("--scale", 2));
    // Taken off before the result is looked at, so that a failed write does not leave the bar in
    // the window for later dumps and taps. It is null when the application hides the bar.
    if (bar) bar->removeFromSuperview();
    if (!written) {
      return failure("Cannot write the snapshot " + file + ": " + written.reason() + ".");
    }
    return ok(file + "\n");
#else
    (void)a;
    return failure("This build has no renderer, so it takes no snapshots.");
#endif
  });
  server.registerVerb("shake", [](const Arguments&) {
    auto shown = shownWindow();
    if (!shown) return answer(shown.outcome());
    UIWindow& window = **shown;
    kg::ui::shake(window);
    return ok();
  });
  server.registerVerb("type", [](const Arguments& a) {
    // Does without shownWindow(): a missing window and a responder that takes no text get the same
    // reply.
    auto input = keyInput(ProgramHost::shared().screen());
    if (!input)
      return failure("Nothing on screen takes text: the first responder is no text input.");
    input->insertText(a.text("TEXT"));
    return ok();
  });
  server.registerVerb("key", [](const Arguments& a) {
    auto window = ProgramHost::shared().screen();
    auto input = keyInput(window);
    if (!input)
      return failure("Nothing on screen takes text: the first responder is no text input.");
    const std::string& key = a.text("KEY");
    // Tab or backspace that changes neither what is shown nor who takes the
    // keys did nothing; what return does may lie beyond the screen.
    auto seen = [&] {
      // The window is not null here, since keyInput() gives nothing for a null one. Layout is
      // settled before both looks, so a change still pending from earlier is not taken for the
      // key's effect.
      window->layoutIfNeeded();
      // The responder is compared by identity, so a tab between two fields that look alike still
      // counts as a change. The pair also keeps the old responder alive, so its address cannot be
      // reused before the comparison.
      return std::make_pair(kg::ui::dumpText(*window), window->firstResponder());
    };
    const auto before = seen();
    if (key == "return") {
      input->insertText("\n");
    } else if (key == "tab") {
      input->insertText("\t");
    } else {
      // Any key other than return and tab deletes backward.
      input->deleteBackward();
    }
    if (key != "return" && seen() == before) {
      return failure("Pressing " + key + " changed nothing on screen.");
    }
    return ok();
  });
  // The screens' verbs: rows, switches, texts, grips, the back button, long
  // presses, the pasteboard and the edit menu.
  auto onScreen = [](std::function<kg::Outcome(UIWindow&)> act) {
    // Without a window `act` is not run and the refusal is the reply; otherwise the outcome of
    // `act` is.
    auto shown = shownWindow();
    if (!shown) return answer(shown.outcome());
    UIWindow& window = **shown;
    return answer(act(window));
  };
  // The verbs outlive this function, so each keeps its own copy of onScreen. The inner lambda may
  // hold the arguments by reference because it runs before onScreen returns.
  server.registerVerb("tap-row", [onScreen](const Arguments& a) {
    return onScreen(
        [&](UIWindow& w) { return kg::ui::tapRow(w, a.index("SECTION"), a.index("ROW")); });
  });
  server.registerVerb("tap-text", [onScreen](const Arguments& a) {
    return onScreen([&](UIWindow& w) { return kg::ui::tapText(w, a.text("TEXT")); });
  });
  server.registerVerb("toggle", [onScreen](const Arguments& a) {
    return onScreen([&](UIWindow& w) { return kg::ui::toggleRow(w, a.text("TEXT")); });
  });
  server.registerVerb("move", [onScreen](const Arguments& a) {
    return onScreen([&](UIWindow& w) {
      return kg::ui::moveRow(w, a.index("S1"), a.index("R1"), a.index("S2"), a.index("R2"));
    });
  });
  server.registerVerb("swipe-delete", [onScreen](const Arguments& a) {
    return onScreen(
        [&](UIWindow& w) { return kg::ui::swipeDelete(w, a.index("SECTION"), a.index("ROW")); });
  });
  server.registerVerb("back", [onScreen](const Arguments&) {
    return onScreen([](UIWindow& w) { return kg::ui::pressBack(w); });
  });
  server.registerVerb("press", [onScreen](const Arguments& a) {
    return onScreen([&](UIWindow& w) {
      // Despite its name, offScreen() gives a good outcome when the point is on the screen and a
      // refusal when it is not. The press reports nothing itself, so this outcome is the reply.
      auto outcome = kg::ui::offScreen(w, point(a));
      if (outcome) kg::ui::press(w, point(a), a.number("SECONDS"));
      return outcome;
    });
  });
  server.registerVerb("pasteboard", [](const Arguments& a) {
    auto pasteboard = UIPasteboard::generalPasteboard();
    if (a.has("set")) {
      if (!pasteboard->setString(a.text("TEXT"))) {
        return failure("The pasteboard's file cannot be written.");
      }
      return ok();
    }
    auto text = pasteboard->string();
    if (!text) return failure("The pasteboard holds no text.");
    return ok(*text + "\n");
  });
  server.registerVerb(
      "menu", [](const Arguments& a) { return answer(kg::ui::chooseMenuItem(a.text("TITLE"))); });
  // A program that shows a mail composer answers this itself (MessageUI).
  server.registerVerb(
      "mail", [](const Arguments&) { return failure("There is no mail composer on screen."); });
  server.registerVerb("rotate", [](const Arguments& a) {
    // rotate() returns nothing, so the reply is ok even when the screen in front refuses the turn;
    // a dump shows which way it went.
    ProgramHost::shared().rotate(a.index("ORIENTATION"));
    return ok();
  });
}

// What the device asks of a program.
void registerDeviceVerbs(kg::control::ControlServer& server) {
  server.registerVerb("lifecycle", [](const Arguments& a) {
    auto app = UIApplication::sharedApplication();
    const std::string& state = a.text("STATE");
    if (state == "background") {
      enterBackground(*app);
    } else if (state == "foreground") {
      enterForeground(*app);
    } else {
      terminate(*app);
      // Ends once the reply is written.
      ProgramHost::shared().server().setHooks({nullptr, nullptr, [] {
                                                 // _Exit runs no exit handlers or destructors and
                                                 // need not flush streams, so buffered output is
                                                 // written out first.
                                                 std::fflush(nullptr);
                                                 std::_Exit(0);
                                               }});
    }
    // The moves' own results are not used; the state afterwards tells. "background" sent twice
    // answers "background" both times, and terminating an active program answers "inactive".
    return ok(std::string(stateName(app->applicationState())) + "\n");
  });
  // An address SpringBoard opens in this program.
  server.registerVerb("handle-url", [](const Arguments& a) {
    auto url = NSURL::URLWithString(a.text("URL"));
    if (!url) return failure("`" + a.text("URL") + "` is no address.");
    auto app = UIApplication::sharedApplication();
    auto delegate = app->delegate();
    // A program without a delegate counts as one that did not use the address. That is still an ok
    // reply, with a note as its text.
    bool handled = delegate && delegate->application(*app, url);
    return ok(handled ? "" : "The program did not use the address\n");
  });
  // "clock next": "NOW NEXT" (NEXT is "none" without timers); "clock to T"
  // runs the timers due up to T.
  server.registerVerb("clock", [](const Arguments& a) {
    // SECONDS is a moment on the virtual clock, not a length of time: at 100, a request for 130
    // advances by 30, and one for 90 by max(0, -10) = 0, so the clock does not go back.
    if (!kg::usingVirtualClock()) return failure("This program runs on the real clock.");
    if (a.has("next")) {
      // Only looks: neither the clock nor a timer moves.
      auto next = NSRunLoop::mainRunLoop().nextTimerDate();
      return ok(kg::control::momentText(kg::now()) + " " +
                (next ? kg::control::momentText(*next) : "none") + "\n");
    }
    // Also runs what is due already.
    kg::advanceVirtualClock(std::max(0.0, a.number("SECONDS") - kg::now()));
    return ok(kg::control::momentText(kg::now()) + "\n");
  });
}

}  // namespace

const char* stateName(UIApplicationState state) {
  switch (state) {
    case UIApplicationStateActive:
      return "active";
    case UIApplicationStateBackground:
      return "background";
    // Takes the inactive state and any unknown value, so the result is never null.
    default:
      return "inactive";
  }
}

// The delegate is told of the launch while the application is inactive, and of becoming active
// only after the state says so. It is fetched again for the second call, so one set during the
// launch hears it.
bool launch(UIApplication& application, const plist::Dictionary& launchOptions) {
  application.setApplicationState(UIApplicationStateInactive);
  if (auto delegate = application.delegate()) delegate->application(application, launchOptions);
  application.setApplicationState(UIApplicationStateActive);
  if (auto delegate = application.delegate()) delegate->applicationDidBecomeActive(application);
  return true;
}

// Goes from active through inactive to background. Each state is set before its callback, so a
// delegate that asks sees the new one.
bool enterBackground(UIApplication& application) {
  if (application.applicationState() != UIApplicationStateActive) return false;
  application.setApplicationState(UIApplicationStateInactive);
  if (auto delegate = application.delegate()) delegate->applicationWillResignActive(application);
  application.setApplicationState(UIApplicationStateBackground);
  if (auto delegate = application.delegate()) delegate->applicationDidEnterBackground(application);
  return true;
}

// The way back, from the background only: an application that is merely inactive stays so and gets
// false.
bool enterForeground(UIApplication& application) {
  if (application.applicationState() != UIApplicationStateBackground) return false;
  application.setApplicationState(UIApplicationStateInactive);
  if (auto delegate = application.delegate()) delegate->applicationWillEnterForeground(application);
  application.setApplicationState(UIApplicationStateActive);
  if (auto delegate = application.delegate()) delegate->applicationDidBecomeActive(application);
  return true;
}

// An application in the background has already resigned active on its way there, so it hears only
// of the termination. The process does not end here; that is left to the caller.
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

// Members are built before the body runs, so the verbs go into a finished server. What other code
// registers through server() comes after these, since shared() must return first.
ProgramHost::ProgramHost() : server_(kg::processName()) {
  registerToolkitVerbs(server_);
  registerDeviceVerbs(server_);
}

// An empty identifier counts as unset. The bundle is asked at each call, nothing is stored.
std::string ProgramHost::identifier() const {
  return identifier_.empty() ? NSBundle::mainBundle()->bundleIdentifier() : identifier_;
}

// A screen function that returns null means no screen: the key window is not tried in its place.
std::shared_ptr<UIWindow> ProgramHost::screen() const {
  return screen_ ? screen_() : UIWindow::keyWindow();
}

void ProgramHost::rotate(int orientation) {
  // Set first, so that the handler, the view controllers and the observers all read the new
  // orientation.
  UIDevice::currentDevice()->setOrientation(orientation);
  if (rotate_) {
    // A handler replaces the whole default: the key window is not turned here and no notification
    // is posted, so it must do what it needs of both.
    rotate_(orientation);
    return;
  }
  if (auto window = UIWindow::keyWindow()) turnScreen(*window, orientation);
  NSNotificationCenter::defaultCenter().postNotificationName(
      "UIDeviceOrientationDidChangeNotification");
}

// Turns first and asks afterwards, because the root has to see the new bounds when it decides; a
// refusal is then undone.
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
    // Puts the old frame back and fits the root view to it again; the layout below then settles
    // the views inside. UIDevice keeps the new orientation that rotate() gave it.
    window.setFrame(before);
    window.placeRootView();
  }
  window.layoutIfNeeded();
}

void turnWindow(UIWindow& window, int orientation) {
  // Measured from the screen, not from the window's present frame, so turning twice does not swap
  // the sides back. A screen of 320 by 568 gives 568 by 320 for orientations 3 and 4, and 320 by
  // 568 for any other.
  CGRect screen = UIScreen::mainScreen()->bounds();
  bool landscape = orientation == 3 || orientation == 4;
  double width = landscape ? screen.size.height : screen.size.width;
  double height = landscape ? screen.size.width : screen.size.height;
  window.setFrame(CGRectMake(0, 0, width, height));
  // Going from 3 to 4 leaves the frame as it was, so layout is asked for explicitly.
  window.setNeedsLayout();
  window.layoutIfNeeded();
}

}  // namespace kg::app
