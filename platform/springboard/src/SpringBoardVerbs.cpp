/*
 * Answers control commands by driving the delegate and its programs. Registration first wraps the
 * on-screen verbs, so that each is handled in SpringBoard or sent on to a program, and then adds
 * SpringBoard's own verbs, which turn outcomes into replies. Two of them need the run loop or the
 * clock: `post` runs the main loop until its own observer was called, and `advance` takes
 * SpringBoard and its programs through virtual time together.
 */
#include "SpringBoardVerbs.h"

#include <CoreFoundation/CFNotificationCenter.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGRuntime/Clock.h>
#include <SpringBoard/SBUIController.h>
#include <SpringBoard/SpringBoard.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Lifecycle.h"
#include "SpringBoardDelegate.h"

namespace kg::springboard {
namespace {

using kg::control::Reply;

using kg::control::ok;
Reply error(std::string sentence) {
  return kg::control::failure(std::move(sentence));
}

struct Delivery {
  bool received = false;
};

// `observer` is the Delivery on postAndWait's stack, valid only while that call is waiting.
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
  // Posted only after the observer is in place; the other way round the notification could pass
  // before anyone here listens.
  notify_post(name.c_str());
  bool done =
      NSRunLoop::mainRunLoop().runUntil([&] { return delivery.received; }, realTimeoutSeconds);
  // Needed after a timeout as well: a late delivery would otherwise write into a Delivery that no
  // longer exists.
  CFNotificationCenterRemoveObserver(center, &delivery, name.c_str(), nullptr);
  return done;
}

namespace {

// Runs every process's timers up to `target`, moment by moment: at each
// moment at which a timer of some process falls due, SpringBoard and then
// each program in launch order come to that moment and run what is due.
void advanceDeviceClock(Programs& programs, double target) {
  // The next moment is worked out anew on each pass, since a timer that ran may have set an
  // earlier one or started a program. From 10 to 15, with timers due at 11 in a program and 12 in
  // SpringBoard, all come to 11, then to 12, then to 15. The bound on steps ends the loop when
  // timers keep falling due without time moving on.
  for (int steps = 0; steps < 100000; ++steps) {
    std::optional<double> next = NSRunLoop::mainRunLoop().nextTimerDate();
    for (const auto& identifier : programs.runningIdentifiers()) {
      auto reply = programs.send(identifier, {"clock", "next"});
      double now = 0, due = 0;
      // The reply holds two numbers, the second being the due time. A program that fails to
      // answer, or answers without both, does not count towards the next moment.
      if (reply.ok && std::sscanf(reply.body.c_str(), "%lf %lf", &now, &due) == 2) {
        if (!next || due < *next) next = due;
      }
    }
    if (!next || *next > target) break;
    // An overdue timer must not turn the clock back: with now at 10 and a timer due at 9.5, the
    // moment is 10 and the advance is 0.
    double moment = std::max(*next, kg::now());
    kg::advanceVirtualClock(moment - kg::now());
    for (const auto& identifier : programs.runningIdentifiers()) {
      programs.send(identifier, {"clock", "to", kg::control::momentText(moment)});
    }
  }
  // Covers the stretch after the last timer. The programs are sent the target even when
  // SpringBoard already stands there.
  if (target > kg::now()) kg::advanceVirtualClock(target - kg::now());
  for (const auto& identifier : programs.runningIdentifiers()) {
    programs.send(identifier, {"clock", "to", kg::control::momentText(target)});
  }
}

// Notification Center when open, else the lock screen while locked, else the
// frontmost program, else the home screen; `--target springboard|ID` aims
// explicitly.
void routeOnScreenVerbs(kg::control::ControlServer& server, SpringBoardDelegate& board) {
  using kg::control::Words;
  for (const auto& verb : kg::control::verbs()) {
    if (verb.handler != kg::control::Handler::OnScreen) continue;
    std::string name(verb.name);
    // Fetched before the name is registered again; looked up inside the lambda it would be the
    // wrapper itself. It may be empty, which the wrapper answers with an error.
    auto local = server.handler(name);
    server.registerVerb(name, [&board, local, name](const kg::control::Arguments& given) {
      std::string target = given.text(kg::control::kTargetOption);
      if (target.empty()) {
        // Decided at each command, not at registration, since what is on screen changes in
        // between.
        bool own =
            board.widgets().isOpen() || board.isLocked() || board.programs().frontmost().empty();
        target = own ? std::string(kg::control::kSpringBoardTarget) : board.programs().frontmost();
      }
      if (target == kg::control::kSpringBoardTarget) {
        return local ? local(given) : error("SpringBoard does not understand `" + name + "`.");
      }
      // The option has done its work here and is taken out, so the program receives the verb with
      // its other words only.
      Words args = given.wordsWithout(kg::control::kTargetOption);
      Words words{name};
      words.insert(words.end(), args.begin(), args.end());
      return board.programs().send(target, words);
    });
  }
}

}  // namespace

void registerSpringBoardVerbs(kg::control::ControlServer& server, SpringBoardDelegate& board) {
  using kg::control::Arguments;
  // Wraps the handlers the server holds at this point, so the toolkit's on-screen verbs must be
  // registered before this call.
  routeOnScreenVerbs(server, board);
  server.registerVerb("nc", [&board](const Arguments& a) {
    // Read before acting, as the answer tells whether anything changed. Asking for the state it
    // already has is still a success, with a note.
    bool open = board.widgets().isOpen();
    if (a.text("ACTION") == "open") {
      board.openNotificationCenter();
      return ok(open ? "Notification Center is already open\n" : "");
    }
    board.closeNotificationCenter();
    return ok(open ? "" : "Notification Center is already closed\n");
  });
  server.registerVerb("launch", [&board](const Arguments& a) {
    return kg::control::answer(board.launch(a.text("ID")));
  });
  server.registerVerb("open", [&board](const Arguments& a) {
    return kg::control::answer(board.openURL(a.text("URL")));
  });
  server.registerVerb("home", [&board](const Arguments&) {
    if (board.isLocked()) {
      // Over the lock screen the button only puts Notification Center away.
      if (board.widgets().isOpen()) {
        board.closeNotificationCenter();
        return ok();
      }
      return error("The device is locked: slide to unlock, or `kgsim unlock`, first.");
    }
    board.closeNotificationCenter();
    // home() is false when no program is frontmost; that too is answered as a success.
    return ok(board.programs().home() ? "" : "The home screen is already in front\n");
  });
  // The sleep button does what the Power plugin's lock does.
  server.registerVerb("lock", [&board](const Arguments&) {
    if (board.isLocked()) return error("The device is already locked.");
    // Takes the path an extension takes: the class found by name, its shared controller, then the
    // lock hook into the delegate. It therefore needs registerSpringBoardClasses to have run.
    auto cls = std::dynamic_pointer_cast<SBUIControllerClass>(NSClassFromString("SBUIController"));
    auto controller = cls ? cls->sharedInstance() : nullptr;
    if (!controller) return error("SpringBoard has no user-interface controller.");
    controller->lockFromSource(0);
    return ok();
  });
  // What the Power page's Respring does: a new SpringBoard, which loads bundles afresh.
  server.registerVerb("respring", [](const Arguments&) {
    auto application = std::dynamic_pointer_cast<SpringBoard>(UIApplication::sharedApplication());
    if (!application) return error("SpringBoard has no application object.");
    // Only asks for the exit. The server's hooks end the process after the reply, and they put the
    // restart status into it only when it is ok.
    application->relaunchSpringBoard();
    return ok();
  });
  server.registerVerb("unlock", [&board](const Arguments&) {
    if (!board.unlock()) return error("The device is not locked.");
    return ok();
  });
  server.registerVerb("quit", [&board](const Arguments& a) {
    return kg::control::answer(board.programs().quit(a.text("ID")));
  });
  server.registerVerb("advance", [&board](const Arguments& a) {
    double seconds = a.number("SECONDS");
    if (!kg::usingVirtualClock()) {
      return error("The device runs on the real clock; boot it with `kgsim boot --virtual-clock`.");
    }
    // The target is rounded to whole microseconds, so that floating-point error does not pile up
    // over many advances: 0.1 + 0.2 gives 0.30000000000000004, which becomes 0.3.
    advanceDeviceClock(board.programs(), std::round((kg::now() + seconds) * 1e6) / 1e6);
    recordDeviceClock();
    return ok();
  });
  server.registerVerb("post", [](const Arguments& a) {
    const std::string& name = a.text("NAME");
    if (!postAndWait(name, 10)) return error("The notification " + name + " was not delivered.");
    return ok();
  });
}

}  // namespace kg::springboard
