// A program for the device's own tests: its delegate logs every life-cycle
// event with the state it sees, it starts a 1.5-second timer at launch, and
// its window holds a field that takes typed text and hears shakes, and that
// opens the address after "open " when Return is typed. Built a second time
// to abort at launch.
#include <Foundation/NSLog.h>
#include <Foundation/NSRunLoop.h>
#include <KGAppHost/ProgramHost.h>
#include <UIKit/UIKeyInput.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UIWindow.h>

#include <cstdlib>

namespace {

// Takes text and shakes; its label shows what was typed.
class TextField : public UILabel, public UIKeyInput {
 public:
  const char* className() const override { return "KGSimTestField"; }
  bool canBecomeFirstResponder() const override { return true; }
  bool hasText() const override { return !text().empty(); }
  void insertText(const std::string& typed) override {
    if (typed == "\n" && text().starts_with("open ")) {
      auto url = NSURL::URLWithString(text().substr(5));
      bool opened = UIApplication::sharedApplication()->openURL(url);
      NSLog("KGSimTestApp: openURL answered %@", opened ? "YES" : "NO");
      return;
    }
    setText(text() + typed);
    NSLog("KGSimTestApp: text is now \"%@\"", text());
  }
  void deleteBackward() override {
    std::string t = text();
    if (!t.empty()) t.pop_back();
    setText(t);
    NSLog("KGSimTestApp: text is now \"%@\"", text());
  }
  void motionEnded(UIEventSubtype motion, const UIEvent&) override {
    if (motion == UIEventSubtypeMotionShake) NSLog("KGSimTestApp: the field felt a shake");
  }
};

class TestAppDelegate : public NSObject, public UIApplicationDelegate {
 public:
  bool application(UIApplication& app, const plist::Dictionary&) override {
    log("didFinishLaunching", app);
#ifdef KG_TEST_APP_ABORTS
    NSLog("KGSimTestApp: aborting at launch");
    std::abort();
#endif
    window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
    window_->setBackgroundColor(UIColor::whiteColor());
    auto field = kg::initWithFrame<TextField>(CGRectMake(20, 60, 280, 30));
    window_->addSubview(field);
    window_->makeKeyAndVisible();
    field->becomeFirstResponder();
    kg::performAfterDelay(1.5, [] { NSLog("KGSimTestApp: 1.5 s timer fired"); });
    return true;
  }
  void applicationDidBecomeActive(UIApplication& app) override {
    log("didBecomeActive", app);
  }
  void applicationWillResignActive(UIApplication& app) override {
    log("willResignActive", app);
  }
  void applicationDidEnterBackground(UIApplication& app) override {
    log("didEnterBackground", app);
  }
  void applicationWillEnterForeground(UIApplication& app) override {
    log("willEnterForeground", app);
  }
  void applicationWillTerminate(UIApplication& app) override {
    log("willTerminate", app);
  }

 private:
  static void log(const char* event, UIApplication& app) {
    NSLog("KGSimTestApp: %@ (%@)", event, kg::app::stateName(app.applicationState()));
  }
  std::shared_ptr<UIWindow> window_;
};

}  // namespace

int main(int argc, char** argv) {
  kg::registerClassOf<TestAppDelegate>("TestAppDelegate");
  return UIApplicationMain(argc, argv, "", "TestAppDelegate");
}
