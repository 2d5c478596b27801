// The camera bundle and camera mode screens of the settings program on a
// booted device, driven through kgsim as a finger would.
#include <Shared/Keys.h>
#include <Shared/Notifications.h>
#include <Shared/Paths.h>

#include <string>

#include "PrefsOnDevice.h"

namespace {

using kg::prefs::testing::DarwinCounter;
using kg::prefs::testing::DumpedView;
using kg::prefs::testing::Json;
using kg::prefs::testing::PrefsOnDevice;

// Drives the settings program on a booted device with taps, typed text and keys, then checks what
// the screen shows and what is stored. The fixture's helpers find rows and panel fields in a fresh
// dump of the view tree and turn them into coordinates, so they depend on the right screen being
// open and settled. The first test takes the bundle list through deleting, restoring, adding and
// choosing in one session, and its steps build on one another. The second changes the camera mode
// and looks at the button in Notification Center before and after.
const plist::Value kDefaultEntry =
    plist::Dictionary{{"App", "Camera (Default)"}, {"Bundle", "com.apple.camera"}};
const plist::Value kCameraPlus = plist::Dictionary{{"App", "Camera+"}, {"Bundle", "com.tap"}};

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class CameraSettingsTest : public PrefsOnDevice {
 protected:
  // The program's delayed table reloads and the panel's keyboard.
  void settle() { advance(0.5); }

  // Starts the program and goes through the plugin manager, so a test names just the row it wants
  // there. The device must be booted already.
  void openScreen(const std::string& row) {
    launch();
    tapText("Plugin Manager");
    tapText(row);
    settle();
  }

  plist::Value cameraList() {
    // Without a list to read, a default value takes its place, and the comparison in the test
    // reports it.
    return plistAt(kg::shared::kCameraBundleListPath).value_or(plist::Value());
  }

  void tapAt(double x, double y) { run({"tap", std::to_string(x), std::to_string(y)}); }

  // The first row whose title is `text`.
  DumpedView cell(const std::string& text) {
    // The dump is kept in the fixture so that it outlives this call, because the views found in it
    // carry pointers to their JSON. The next dump replaces it.
    tree_ = dump();
    auto cells = views(tree_, [&](const Json& v) {
      return v.text("class") == "UITableViewCell" &&
             kg::testing::firstView(v, [&](const Json& label) {
               return label.text("class") == "UILabel" && label.text("text") == text;
             });
    });
    // A missing row ends the test with its name in the message. This helper returns a value, so it
    // cannot use a fatal assertion.
    if (cells.empty()) throw std::runtime_error("no row \"" + text + "\" on screen");
    return cells.front();
  }

  // The round insert or delete control on the left of an editing row.
  void tapEditingControl(const std::string& text) {
    auto row = cell(text);
    // The control has no text to tap by, so the tap goes 15 points in from the row's left edge, at
    // half its height.
    tapAt(row.x + 15, row.centerY());
  }

  // The delete control, then the confirmation's button on the right.
  void deleteWhileEditing(const std::string& text) {
    tapEditingControl(text);
    // The confirmation must be up before the next tap, which would otherwise land on an ordinary
    // row. A fatal assertion leaves this helper, not the calling test.
    ASSERT_TRUE(contains(screenText(), "[\"remove\"]")) << screenText();
    // Looked up again, because the first tap has changed what is on screen.
    auto row = cell(text);
    tapAt(row.x + row.width() - 40, row.centerY());
    settle();
  }

  // Through the panel, as typed.
  void addEntry(const std::string& app, const std::string& bundle) {
    // The row exists only while editing, so the screen must be in that mode. The panel opens with
    // the name field focused, and Return moves on to the bundle field, so no field has to be
    // tapped.
    tapEditingControl("New Camera Bundle");
    settle();
    run({"type", app});
    run({"key", "return"});
    run({"type", bundle});
    tapText("OK");
    settle();
  }

  // Has three answers: no value when no alert or no OK button is found, otherwise whether the
  // button is enabled. A closed panel is thus not taken for a disabled button.
  std::optional<bool> okButtonEnabled() {
    tree_ = dump();
    auto alert = visibleAlert(tree_);
    if (!alert) return std::nullopt;
    auto ok = kg::testing::firstView(*alert->json, [](const Json& v) {
      return v.text("class") == "UIButton" && v.text("title") == "OK";
    });
    return ok ? std::optional<bool>(ok->flag("enabled")) : std::nullopt;
  }

  // The panel's field with that placeholder, as the dump shows it.
  Json panelField(const std::string& placeholder) {
    tree_ = dump();
    auto alert = visibleAlert(tree_);
    const Json* field = alert
                            ? kg::testing::firstView(*alert->json,
                                                     [&](const Json& v) {
                                                       return v.text("class") == "UITextField" &&
                                                              v.text("placeholder") == placeholder;
                                                     })
                            : nullptr;
    // Returned as a copy, so a field stays readable after later dumps. When nothing is found the
    // result is an empty object, and the checks on its values fail.
    return field ? *field : Json();
  }

  Json tree_;
};

TEST_F(CameraSettingsTest, BundleScreenEditsTheListAndChoosesTheCamera) {
  boot();
  openScreen("Camera App");
  std::string text = screenText();
  EXPECT_TRUE(contains(text, "navigation bar \"Camera Bundle\"")) << text;
  // The word "at" right after the checkmark closes the match, so nothing else may stand between
  // them.
  EXPECT_TRUE(contains(text, "cell \"Camera (Default)\" \"com.apple.camera\" checkmark at"))
      << text;
  EXPECT_FALSE(contains(text, "New Camera Bundle")) << text;

  tapText("Edit");
  text = screenText();
  EXPECT_TRUE(contains(text, "cell \"Camera (Default)\" \"com.apple.camera\" (delete) (reorder)"))
      << text;
  EXPECT_TRUE(contains(text, "cell \"New Camera Bundle\" (insert) at")) << text;
  EXPECT_TRUE(contains(text, "\"Done\" (done)")) << text;
  snapshot("camera-bundles-editing");

  // The last entry goes; its insert control brings the default back. The
  // chosen camera stays as it was.
  deleteWhileEditing("Camera (Default)");
  EXPECT_EQ(cameraList(), plist::Value(plist::Array{}));
  text = screenText();
  EXPECT_TRUE(contains(text,
                       "cell \"No Camera Bundles\" \"You need at least 1 Camera Bundle for "
                       "Lumisnap.\" (insert)"))
      << text;
  // Deleting an entry touches the list alone; the chosen bundle stays in the settings although no
  // row shows it now.
  EXPECT_EQ(setting(kg::shared::kKestrelgateCameraBundle), plist::Value("com.apple.camera"));
  tapEditingControl("No Camera Bundles");
  settle();
  EXPECT_EQ(cameraList(), plist::Value(plist::Array{kDefaultEntry}));
  EXPECT_TRUE(contains(screenText(), "cell \"Camera (Default)\"")) << screenText();

  // Two equal entries go with one delete.
  addEntry("Camera+", "com.tap");
  addEntry("Camera+", "com.tap");
  // Fatal, because the delete below proves nothing unless two equal entries are really there.
  ASSERT_EQ(cameraList(), plist::Value(plist::Array{kDefaultEntry, kCameraPlus, kCameraPlus}));
  // The helper picks the first of the two rows, and the second goes with it because the entries
  // are equal.
  deleteWhileEditing("Camera+");
  EXPECT_EQ(cameraList(), plist::Value(plist::Array{kDefaultEntry}));

  // Only an app name: "OK" stays disabled, and Return in the bundle field
  // closes the panel as OK without adding anything.
  tapEditingControl("New Camera Bundle");
  settle();
  EXPECT_EQ(okButtonEnabled(), false);
  run({"type", "Only a name"});
  EXPECT_EQ(okButtonEnabled(), false);
  text = screenText();
  EXPECT_TRUE(contains(text, "alert \"Add New Camera Bundle\": Cancel | OK")) << text;
  EXPECT_TRUE(contains(text, "keyboard")) << text;
  Json app = panelField("App Name");
  EXPECT_EQ(app.text("text"), "Only a name");
  EXPECT_TRUE(app.flag("editing"));
  EXPECT_EQ(app.number("keyboardType"), 7);
  EXPECT_EQ(app.number("returnKeyType"), 4);
  snapshot("camera-bundle-panel-keyboard");
  // Return in the name field does not close the panel; it moves editing on to the bundle field.
  run({"key", "return"});
  Json bundle = panelField("Bundle ID");
  EXPECT_TRUE(bundle.flag("editing"));
  EXPECT_EQ(bundle.number("keyboardType"), 1);
  EXPECT_EQ(bundle.number("returnKeyType"), 9);
  run({"key", "return"});
  settle();
  // No value means that the alert itself is gone, unlike the false seen above.
  EXPECT_EQ(okButtonEnabled(), std::nullopt);
  EXPECT_FALSE(contains(screenText(), "keyboard")) << screenText();
  EXPECT_EQ(cameraList(), plist::Value(plist::Array{kDefaultEntry}));

  // Choosing an entry: both keys, the checkmark, and the announcement.
  addEntry("Camera+", "com.tap");
  // Leaves editing mode, so that the next tap on a row chooses it.
  tapText("Done");
  // Set up before the tap, since a post made earlier would not be counted.
  DarwinCounter counter({kg::shared::kReloadSettingsNotification});
  tapText("Camera+");
  EXPECT_TRUE(counter.waitFor(kg::shared::kReloadSettingsNotification));
  EXPECT_EQ(setting(kg::shared::kKestrelgateCameraApp), plist::Value("Camera+"));
  EXPECT_EQ(setting(kg::shared::kKestrelgateCameraBundle), plist::Value("com.tap"));
  text = screenText();
  EXPECT_TRUE(contains(text, "cell \"Camera+\" \"com.tap\" checkmark at")) << text;
  // The word "at" directly after the bundle shows that the checkmark has left this row.
  EXPECT_TRUE(contains(text, "cell \"Camera (Default)\" \"com.apple.camera\" at")) << text;
}

TEST_F(CameraSettingsTest, VideoModeShowsOnTheLumisnapPageAtTheNextOpening) {
  boot();
  // Gives the path of the picture on the camera button, found by class, tag and folder together.
  // The image is tested for null before its path is read, since not every button has one. Without
  // a match the text "(none)" makes the checks fail with something readable.
  auto cameraPicture = [this] {
    tree_ = dump();
    auto found = views(tree_, [](const Json& v) {
      const Json* image = v.get("image");
      return v.text("class") == "UIButton" && v.number("tag") == 1 && image &&
             contains(image->text("path"), "/Lumisnap/button_");
    });
    return found.empty() ? std::string("(none)") : found.front().json->get("image")->text("path");
  };
  run({"nc", "open"});
  // The state before the change, so that the later check shows a difference and not just a picture
  // that was there all along.
  EXPECT_TRUE(contains(cameraPicture(), "/button_photo")) << cameraPicture();
  run({"nc", "close"});

  openScreen("Camera Mode");
  std::string text = screenText();
  EXPECT_TRUE(contains(text, "cell \"Photo\" checkmark")) << text;
  EXPECT_TRUE(contains(text, "\"Camera Mode only works with the Default Camera.\"")) << text;
  tapText("Video");
  EXPECT_EQ(setting(kg::shared::kKestrelgateCameraMode), plist::Value(1));
  text = screenText();
  EXPECT_TRUE(contains(text, "cell \"Video\" checkmark")) << text;
  // Choosing one mode must also take the checkmark off the other.
  EXPECT_FALSE(contains(text, "cell \"Photo\" checkmark")) << text;

  // Notification Center was closed before the mode changed, so this opening is the first to show
  // the new one.
  run({"nc", "open"});
  EXPECT_TRUE(contains(cameraPicture(), "/button_video")) << cameraPicture();
}

}  // namespace
