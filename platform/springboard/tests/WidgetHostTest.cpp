/*
 * Drives the widget host through loading, opening, rotating and closing, and checks both the calls
 * its widgets receive and the frames it lays out. SetUp installs small bundles whose principal
 * classes are defined here, and these append each recorded call to one shared list. The tests
 * compare that list in order, so they clear it before each step they want to look at alone. A
 * widget that throws is checked through the device log instead, and a sheet left open through its
 * delegate.
 */
#include <KGDevice/Profile.h>
#include <KGDeviceFiles/DevicePath.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIDevice.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "WidgetHost.h"

namespace {

namespace fs = std::filesystem;

// Shared by all widgets so that the order of calls between them can be checked, not just the order
// within one.
std::vector<std::string> calls;

// Records the host's calls; its name tells what it answers.
class RecordingWidget : public NSObject, public BBWeeAppController {
 public:
  // Virtual, so that a subclass's calls carry its own letter in the shared list.
  virtual const char* tag() const { return "A"; }
  std::shared_ptr<UIView> view() override {
    calls.push_back(std::string(tag()) + " view");
    if (!view_) view_ = kg::initWithFrame<UIView>(CGRectMake(1, 0, 318, 100));
    return view_;
  }
  float viewHeight() override {
    calls.push_back(std::string(tag()) + " viewHeight");
    // The call is recorded first and the answer left to a virtual hook, so a subclass can change
    // the answer without losing the record.
    return height();
  }
  virtual float height() { return 100; }
  void viewWillAppear() override { calls.push_back(std::string(tag()) + " viewWillAppear"); }
  void viewDidAppear() override { calls.push_back(std::string(tag()) + " viewDidAppear"); }
  void viewWillDisappear() override { calls.push_back(std::string(tag()) + " viewWillDisappear"); }
  bool shouldAutorotateToInterfaceOrientation(int orientation) override {
    calls.push_back(std::string(tag()) + " shouldAutorotate " + std::to_string(orientation));
    return rotates();
  }
  virtual bool rotates() { return true; }
  void willAnimateRotationToInterfaceOrientation(int orientation) override {
    calls.push_back(std::string(tag()) + " willAnimateRotation " + std::to_string(orientation));
  }

 private:
  std::shared_ptr<UIView> view_;
};

// Gives the two refusing answers: a height of 0, which earns no row, and no to rotation, after
// which willAnimateRotation must not follow.
class HiddenWidget : public RecordingWidget {
 public:
  const char* tag() const override { return "B"; }
  float height() override { return 0; }
  bool rotates() override { return false; }
};

// Loads as a class but does not implement BBWeeAppController, so bundle C must be missing from the
// host's widget paths.
class NotAWidget : public NSObject {};

// Throws two kinds of standard exception and a plain int, which carries no message. These
// overrides replace the recording ones, so they add nothing to the shared list.
class ThrowingWidget : public RecordingWidget {
 public:
  const char* tag() const override { return "D"; }
  void viewWillAppear() override { throw std::runtime_error("broken"); }
  std::shared_ptr<UIView> view() override { throw std::logic_error("no view"); }
  void viewWillDisappear() override { throw 7; }
};

struct SheetAnswers : UIActionSheetDelegate {
  std::vector<int> clicked;
  void actionSheet(const std::shared_ptr<UIActionSheet>&, int index) override {
    clicked.push_back(index);
  }
};

// Registration lets the host find these classes by the NSPrincipalClass strings written in the
// bundles' plists.
KG_REGISTER_CLASS(ThrowingWidget);
KG_REGISTER_CLASS(RecordingWidget);
KG_REGISTER_CLASS(HiddenWidget);
KG_REGISTER_CLASS(NotAWidget);

class WidgetHostTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void SetUp() override {
    // Each bundle's code is the test widget's; the principal classes live here.
    fs::path code = fs::path(std::getenv("KG_TEST_PAYLOAD_DIR")) /
                    "System/Library/WeeAppPlugins/KGSimTestWidget.bundle/KGSimTestWidget";
    // A folder without Info.plist (the stocks widget's art) is no widget and logs nothing.
    fs::create_directories(device_.root() / "System/Library/WeeAppPlugins/Art.bundle");
    // The classes are already registered in this test program, so all three bundles can share one
    // copied code file.
    for (auto [name, cls] : {std::pair{"A", "RecordingWidget"}, std::pair{"B", "HiddenWidget"},
                             std::pair{"C", "NotAWidget"}}) {
      std::string bundle = std::string("/System/Library/WeeAppPlugins/") + name + ".bundle";
      // The leading slash is dropped because joining an absolute path to the root would discard
      // the root and point at the host's own /System.
      fs::create_directories(device_.root() / bundle.substr(1));
      fs::copy_file(code, device_.root() / bundle.substr(1) / "Code");
      plist::writeFile(bundle + "/Info.plist", plist::Dictionary{{"CFBundleExecutable", "Code"},
                                                                 {"NSPrincipalClass", cls}});
    }
    calls.clear();
  }
};

TEST_F(WidgetHostTest, DrivesWidgetsAsNotificationCenterDoes) {
  kg::springboard::WidgetHost host;
  host.loadWidgets();
  EXPECT_EQ(host.widgetPaths(),
            (std::vector<std::string>{"/System/Library/WeeAppPlugins/A.bundle",
                                      "/System/Library/WeeAppPlugins/B.bundle"}));
  ASSERT_TRUE(host.open());
  // A second opening is refused, and the list below shows that it makes no further calls to the
  // widgets.
  EXPECT_FALSE(host.open());
  // All widgets hear viewWillAppear before any view is fetched, and viewDidAppear comes last,
  // after layout and rotation. B is asked about rotation but gets no willAnimateRotation, having
  // said no.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "A viewWillAppear", "B viewWillAppear", "A view", "A viewHeight", "B view",
                       "B viewHeight", "A shouldAutorotate 1", "A willAnimateRotation 1",
                       "B shouldAutorotate 1", "A viewDidAppear", "B viewDidAppear"}));
  // Only the widget with a height has a row, below the status bar; the
  // grabber at the bottom edge and the status bar come after it.
  ASSERT_EQ(host.window()->subviews().size(), 3u);
  EXPECT_EQ(host.window()->subviews()[0]->frame(), CGRectMake(0, 20, 320, 100));
  // The widget's view keeps a margin of 1 point on each side of its row: 320 - 2 = 318.
  EXPECT_EQ(host.window()->subviews()[0]->subviews()[0]->frame(), CGRectMake(1, 0, 318, 100));
  // The grabber is centred at the bottom: (320 - 40) / 2 = 140 across and 480 - 14 = 466 down.
  EXPECT_EQ(host.window()->subviews()[1]->frame(), CGRectMake(140, 466, 40, 14));
  EXPECT_EQ(host.window()->subviews()[2]->frame(), CGRectMake(0, 0, 320, 20));

  calls.clear();
  host.rotate(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"A shouldAutorotate 4", "A willAnimateRotation 4",
                                             "B shouldAutorotate 4"}));
  // Orientation 4 is a landscape one, so the window's width and height change places.
  EXPECT_EQ(host.window()->frame(), CGRectMake(0, 0, 480, 320));
  EXPECT_EQ(host.window()->subviews()[0]->frame(), CGRectMake(0, 20, 480, 100));
  // The same rule in landscape gives (480 - 40) / 2 = 220 and 320 - 14 = 306.
  EXPECT_EQ(host.window()->subviews()[1]->frame(), CGRectMake(220, 306, 40, 14));
  // The widget's view widens with its row, so its wide layout can be touched.
  EXPECT_EQ(host.window()->subviews()[0]->subviews()[0]->frame(), CGRectMake(1, 0, 478, 100));
  EXPECT_EQ(UIDevice::currentDevice()->orientation(), 4);

  calls.clear();
  ASSERT_TRUE(host.close());
  EXPECT_FALSE(host.close());
  EXPECT_EQ(calls, (std::vector<std::string>{"A viewWillDisappear", "B viewWillDisappear"}));
  // The window itself outlives the closing; only its rows, grabber and status bar go.
  EXPECT_TRUE(host.window()->subviews().empty());

  // Closed, a rotation only turns the window; the widgets hear of it at the next opening.
  calls.clear();
  host.rotate(1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(host.window()->frame(), CGRectMake(0, 0, 320, 480));
}

// A pad's rows keep the phone's landscape width, centred in either
// orientation.
TEST_F(WidgetHostTest, OnAPadTheRowsAreCentred) {
  // The profile is written before the host is made, so the host works with the iPad's screen from
  // the start.
  ASSERT_TRUE(kg::device::writeProfile(*kg::device::presetProfile("iPad2,1")));
  kg::springboard::WidgetHost host;
  host.loadWidgets();
  ASSERT_TRUE(host.open());
  // On a screen 768 points wide, a 480-point row starts at (768 - 480) / 2 = 144.
  EXPECT_EQ(host.window()->subviews()[0]->frame(), CGRectMake(144, 20, 480, 100));
  EXPECT_EQ(host.window()->subviews()[0]->subviews()[0]->frame(), CGRectMake(1, 0, 478, 100));
  host.rotate(3);
  // In landscape the width is 1024, so the row starts at (1024 - 480) / 2 = 272.
  EXPECT_EQ(host.window()->subviews()[0]->frame(), CGRectMake(272, 20, 480, 100));
  // The current device object is shared within the process, so it is turned upright again lest the
  // orientation carry over into a later test.
  host.rotate(1);
}

TEST_F(WidgetHostTest, AThrowingWidgetIsContainedAndClosingDismissesASheetAsItsCancelButton) {
  // SetUp has already put this copy in place, so D can reuse it.
  fs::path code = device_.root() / "System/Library/WeeAppPlugins/A.bundle/Code";
  fs::create_directories(device_.root() / "System/Library/WeeAppPlugins/D.bundle");
  fs::copy_file(code, device_.root() / "System/Library/WeeAppPlugins/D.bundle/Code");
  plist::writeFile(
      "/System/Library/WeeAppPlugins/D.bundle/Info.plist",
      plist::Dictionary{{"CFBundleExecutable", "Code"}, {"NSPrincipalClass", "ThrowingWidget"}});
  kg::springboard::WidgetHost host;
  host.loadWidgets();
  ASSERT_TRUE(host.open());
  // The three are A's row, the grabber and the status bar. B has no height, and D gave no view.
  ASSERT_EQ(host.window()->subviews().size(), 3u) << "the other widget keeps its row";
  // The method's name follows this prefix, then a colon and the exception's message if it has one.
  const std::string d = "BulletinBoard: /System/Library/WeeAppPlugins/D.bundle threw in ";
  auto log = logTexts();
  EXPECT_NE(std::find(log.begin(), log.end(), d + "viewWillAppear: broken"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), d + "view: no view"), log.end());

  auto answers = std::make_shared<SheetAnswers>();
  auto sheet = UIActionSheet::initWithTitle("Sure?", answers, "Cancel", "Do it");
  // Shown from inside A's view, yet expected on the window as its topmost modal view.
  sheet->showInView(host.window()->subviews()[0]->subviews()[0]);
  ASSERT_EQ(host.window()->topModalView(), sheet);
  ASSERT_TRUE(host.close());
  // Comparing the whole list also proves that the delegate heard of exactly one click.
  EXPECT_EQ(answers->clicked, std::vector<int>{sheet->cancelButtonIndex()});
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(host.window()->topModalView(), nullptr);
  // The log is read again because the earlier copy predates the closing.
  log = logTexts();
  // Nothing follows the method name here, since the thrown int has no message to add.
  EXPECT_NE(std::find(log.begin(), log.end(), d + "viewWillDisappear"), log.end());
  // The host can be opened again after a widget threw during closing, and the dismissed sheet does
  // not come back.
  ASSERT_TRUE(host.open());
  EXPECT_EQ(host.window()->topModalView(), nullptr);
}

}  // namespace
