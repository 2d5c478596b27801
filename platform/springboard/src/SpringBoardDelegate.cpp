#include "SpringBoardDelegate.h"

#include <Foundation/NSLog.h>
#include <Foundation/NSNotificationCenter.h>
#include <Foundation/NSRunLoop.h>
#include <KGAppHost/ProgramHost.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <UIKit/UIDevice.h>

#include "Lifecycle.h"
#include "SpringBoardClasses.h"
#include "SpringBoardVerbs.h"
#include "SubstrateLoader.h"
#include "Watchdog.h"

namespace kg::springboard {

bool SpringBoardDelegate::application(UIApplication& application, const plist::Dictionary&) {
  // Each of SpringBoard's screens carries its own black bar; a program's grey
  // one laid over them would show what is not on the screen.
  application.setStatusBarHidden(true);
  widgets_ = std::make_unique<WidgetHost>();
  home_ = kg::plainInit<HomeScreen>();
  programs_ = std::make_unique<Programs>();
  home_->setLaunch([this](const std::string& identifier) { launch(identifier); });
  home_->refresh();
  home_->window()->makeKeyAndVisible();
  lockScreen_ = kg::plainInit<LockScreen>();
  lockScreen_->setUnlock([this] { unlock(); });
  programs_->setFrontmostChanged([this] {
    if (programs_->frontmost().empty()) home_->refresh();
  });
  // openURL: inside SpringBoard (its extensions) opens on the next turn, as
  // from a program.
  kg::ui::setURLOpener([this](const std::string&, std::shared_ptr<NSURL> url) {
    kg::performAfterDelay(0, [this, address = url->absoluteString()] { openURL(address); });
  });
  registerSpringBoardClasses({[this] { closeNotificationCenter(); }, [this] { lock(); },
                              [this](const std::string& identifier) { launch(identifier); }});

  // On the virtual clock the radios follow the clock kgsim advances here.
  if (kg::usingVirtualClock()) {
    radios_ = std::make_unique<kg::device::RadioOwner>();
    torch_ = std::make_unique<kg::device::TorchKeeper>();
  }

  auto substrate = runSubstrateLoader();
  std::int64_t startCount = 0;
  // A SpringBoard started again while the device was locked shows the lock
  // screen, as the device still is.
  if (kg::device::currentState().locked) lock();
  kg::device::updateState([&](kg::device::State& s) {
    s.springBoardStartCount += 1;
    startCount = s.springBoardStartCount;
    s.springBoardPid = ::getpid();
    s.safeMode = substrate.safeMode;
    s.notificationCenterOpen = false;
    s.frontmostApplication.clear();
    s.runningApplications.clear();
    s.torchLit = false;  // no capture session outlives a SpringBoard start
    s.torchHolderPid = 0;
  });
  widgets_->loadWidgets();
  NSLog("SpringBoard started%@ with %d extension(s) and %d widget(s)",
        substrate.safeMode ? " in safe mode" : "", static_cast<int>(substrate.loaded.size()),
        static_cast<int>(widgets_->widgetPaths().size()));

  auto& host = kg::app::ProgramHost::shared();
  host.setIdentifier(kg::control::kSpringBoardIdentifier);
  host.setScreen([this] { return screen(); });
  host.setRotation([this](int orientation) { rotate(orientation); });
  registerSpringBoardVerbs(host.server(), *this);
  // A relaunch, reboot or power-down asked for by a command ends the process
  // once the command is answered.
  host.server().setHooks({[] { setHandlingCommand(true); },
                          [startCount](kg::control::Reply& reply) {
                            setHandlingCommand(false);
                            auto exitStatus = pendingExit();
                            if (exitStatus && reply.ok) {
                              reply.status = *exitStatus == kg::control::kExitPowerDown
                                                 ? "powering-off"
                                                 : "restarting " + std::to_string(startCount);
                            }
                          },
                          [] {
                            if (auto exitStatus = pendingExit()) exitNow(*exitStatus);
                          }});
  // SpringBoard has finished starting once what the extensions scheduled for
  // the first turn of the loop, and the notifications they posted, have been
  // served: the ready notification is delivered after theirs. `kgsim boot`
  // waits for this mark. It is set also when the notification did not come,
  // so that a broken notification center does not keep the device from
  // booting.
  kg::performAfterDelay(0, [startCount] {
    if (!postAndWait("com.kestrelgate.kgsim.springboard-ready", 10)) {
      NSLog("SpringBoard: its own ready notification did not arrive");
    }
    kg::device::updateState([&](kg::device::State& s) { s.springBoardReadyCount = startCount; });
  });
  answerWatchdog();
  return true;
}

std::shared_ptr<UIWindow> SpringBoardDelegate::screen() const {
  if (widgets_->isOpen()) {
    widgets_->refreshStatusBar();
    return widgets_->window();
  }
  if (locked_) {
    lockScreen_->refresh();
    return lockScreen_->window();
  }
  home_->refreshStatusBar();
  return home_->window();
}

void SpringBoardDelegate::openNotificationCenter() {
  if (widgets_->open()) widgets_->window()->makeKeyWindow();
}

void SpringBoardDelegate::closeNotificationCenter() {
  if (widgets_->close()) (locked_ ? lockScreen_->window() : home_->window())->makeKeyWindow();
}

bool SpringBoardDelegate::lock() {
  closeNotificationCenter();
  kg::device::updateState([](kg::device::State& s) { s.locked = true; });
  if (locked_) return false;
  locked_ = true;
  lockScreen_->refresh();
  lockScreen_->window()->makeKeyAndVisible();
  return true;
}

bool SpringBoardDelegate::unlock() {
  if (!locked_) return false;
  locked_ = false;
  kg::device::updateState([](kg::device::State& s) { s.locked = false; });
  NSLog("SpringBoard: unlocked");
  (widgets_->isOpen() ? widgets_->window() : home_->window())->makeKeyWindow();
  return true;
}

kg::Outcome SpringBoardDelegate::launch(const std::string& identifier) {
  // A refused launch leaves the screen as it was.
  auto launched = Programs::installed(identifier);
  if (launched) {
    closeNotificationCenter();
    launched = programs_->launch(identifier);
  }
  if (!launched) NSLog("SpringBoard: %@", launched.reason());
  return launched;
}

kg::Outcome SpringBoardDelegate::openURL(const std::string& address) {
  auto url = NSURL::URLWithString(address);
  if (!url) return kg::Outcome::refused("`" + address + "` is no address.");
  auto identifier = kg::ui::applicationForURL(*url);
  if (!identifier) {
    NSLog("SpringBoard: no program opens %@", address);
    return kg::Outcome::refused("No program opens " +
                                (url->scheme().empty() ? std::string("relative") : url->scheme()) +
                                " addresses.");
  }
  if (auto launched = launch(*identifier); !launched) return launched;
  NSLog("SpringBoard: opening %@ in %@", address, *identifier);
  auto reply = programs_->send(*identifier, {"handle-url", address});
  if (!reply.ok) {
    return kg::Outcome::refused(*identifier + " did not take the address: " + reply.status);
  }
  return kg::Outcome::done();
}

void SpringBoardDelegate::rotate(int orientation) {
  widgets_->rotate(orientation);
  if (UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiomPad) {
    kg::app::turnWindow(*home_->window(), orientation);
    kg::app::turnWindow(*lockScreen_->window(), orientation);
    home_->refresh();
    if (locked_) lockScreen_->refresh();
  }
  NSNotificationCenter::defaultCenter().postNotificationName(
      "UIDeviceOrientationDidChangeNotification");
  for (const auto& identifier : programs_->runningIdentifiers()) {
    auto reply = programs_->send(identifier, {"rotate", std::to_string(orientation)});
    if (!reply.ok) NSLog("SpringBoard: %@ did not turn: %@", identifier, reply.status);
  }
}

}  // namespace kg::springboard
