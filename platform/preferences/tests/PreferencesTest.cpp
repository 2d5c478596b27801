// Preferences pages built from a list in a bundle, driven as a finger would
// in a window of the phone's size.
#include <Foundation/NSBundle.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGRender/Renderer.h>
#include <KGTesting/TemporaryDevice.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/ScreenVerbs.h>
#include <Preferences/Preferences.h>
#include <UIKit/UIKit.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBundle = "/Library/PreferenceBundles/Sample.bundle";
constexpr const char* kValues = "/private/var/mobile/Library/Preferences/com.example.sample.plist";

// The cell and label are assigned last, so they win over the same keys in the extra entries. The
// dictionary is taken by value, which leaves the caller's copy alone.
plist::Dictionary row(const char* cell, const char* label, plist::Dictionary more = {}) {
  more["cell"] = cell;
  more["label"] = label;
  return more;
}

// A group, a switch, a negated switch, a second group with a text field, a
// link list and a static line.
plist::Dictionary sampleList() {
  // A group opens a section for the rows after it: the two switches fall in section 0, and the
  // text field, link list and static line in section 1. The tests' row positions depend on this
  // order.
  plist::Array items{
      row("group", "Display", {{"footerText", "Shown at the next opening."}}),
      row("switch", "Live Updates", {{"key", "liveUpdates"}, {"default", false}}),
      row("switch", "Show Titles", {{"key", "hideTitles"}, {"default", false}, {"negate", true}}),
      row("group", "Account"),
      row("text", "Name", {{"key", "name"}, {"default", "guest"}}),
      row("list", "Refresh",
          {{"key", "interval"},
           {"default", 5},
           {"validValues", plist::Array{1, 5, 30}},
           {"validTitles", plist::Array{"Every second", "Every 5 seconds", "Every 30 seconds"}}}),
      row("static", "Values are kept on the device."),
  };
  return {{"defaultsPath", kValues}, {"items", std::move(items)}};
}

// The page under test, reading Sample.plist from the test bundle.
class SamplePage : public PSListController {
 public:
  std::shared_ptr<NSBundle> bundle() override { return NSBundle::bundleWithPath(kBundle); }
  const Specifiers& specifiers() override {
    // Loaded on the first call and kept, so later calls return the same row objects until the
    // stored list is reset.
    if (!specifiers_) {
      // The rows get a weak pointer to the page, because the page owns the rows and a strong one
      // would keep both alive forever.
      specifiers_ = loadSpecifiersFromPlistName("Sample", weakAs<PSListController>());
    }
    return *specifiers_;
  }
};

class PreferencesTest : public kg::testing::TemporaryDeviceTest {
 protected:
  // An ASSERT in a helper leaves only the helper, so after a failed write the test itself carries
  // on.
  void writeList(const plist::Value& list) {
    device_.makeFolder(kBundle);
    ASSERT_TRUE(plist::writeFile(std::string(kBundle) + "/Sample.plist", list));
  }

  // Puts a new page in a new navigation controller and window on each call, replacing the ones
  // held before. A second call in a test therefore acts as opening the page again, with its values
  // read anew.
  template <class Page = SamplePage>
  std::shared_ptr<Page> show() {
    auto page = kg::initWith<Page>(&Page::initForContentSize, CGSize{320, 460});
    // Stands for the row that would have led here; its name is what the page is expected to take
    // as its title.
    page->setSpecifier(PSSpecifier::preferenceSpecifierNamed("Sample", {}, PSLinkListCell));
    navigation_ = kg::initWith<UINavigationController>(
        &UINavigationController::initWithRootViewController, page);
    window_ = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    window_->layoutIfNeeded();
    return page;
  }

  // Lays out first, so that the dump reflects changes made since the last layout.
  std::string screen() {
    window_->layoutIfNeeded();
    return kg::ui::dumpText(*window_);
  }
  // Reads the file on each call, so the checks see what was really written and not what a page
  // holds in memory.
  plist::Dictionary values() const { return plist::readDictionary(kValues); }
  // Text goes to the window's first responder, so a test has to tap a text field before calling
  // this.
  void type(const std::string& text) {
    auto input = std::dynamic_pointer_cast<UIKeyInput>(window_->firstResponder());
    ASSERT_TRUE(input) << "nothing takes text";
    input->insertText(text);
  }

  std::shared_ptr<UINavigationController> navigation_;
  std::shared_ptr<UIWindow> window_;
};

// With no values file, the rows fall back to their defaults. "Show Titles" is off although it is
// negated, because a default of false is shown as it is, and the default 5 appears as "Every 5
// seconds", the title at the same index.
TEST_F(PreferencesTest, RowsOfTheListShowTheirKindsSectionsAndDefaults) {
  writeList(sampleList());
  auto page = show();
  const std::string text = screen();
  EXPECT_EQ(page->title(), "Sample");
  for (const char* line :
       {"\"Display\"", "\"Shown at the next opening.\"", "\"Account\"",
        "cell \"Live Updates\" [switch off]", "cell \"Show Titles\" [switch off]",
        "cell \"Name\" [text field \"guest\"]", "cell \"Refresh\" \"Every 5 seconds\" disclosure",
        "cell \"Values are kept on the device.\""}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
  }
  auto table = page->tableView();
  // The eight items make two sections, since the two groups become sections and the other six...
  // five are rows: two in the first, three in the second.
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 3);
  auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  ASSERT_TRUE(cell);
  // Row 1 of section 0 is "Show Titles"; its dump carries the key, which identifier prefers to the
  // name.
  EXPECT_NE(kg::ui::dumpJSON(*cell).find("\"specifier\": \"hideTitles\""), std::string::npos);
  // Nothing is written by showing the page.
  EXPECT_FALSE(std::filesystem::exists(host(kValues)));
}

// Starts from a file with an unrelated entry, which has to survive each rewrite. "Show Titles"
// starts off from its default, so the first toggle shows on and stores false; the second shows off
// and stores true.
TEST_F(PreferencesTest, SwitchesRewriteTheDefaultsPathFileAndANegatedOneStoresTheOpposite) {
  writeList(sampleList());
  ASSERT_TRUE(plist::writeFile(kValues, plist::Dictionary{{"other", "kept"}}));
  show();
  EXPECT_EQ(kg::ui::toggleRow(*window_, "Live Updates"), kg::Outcome::done());
  EXPECT_EQ(kg::ui::toggleRow(*window_, "Show Titles"), kg::Outcome::done());
  EXPECT_EQ(values(),
            (plist::Dictionary{{"other", "kept"}, {"liveUpdates", true}, {"hideTitles", false}}));

  // The file holding false shows the negated switch on.
  show();
  EXPECT_NE(screen().find("cell \"Show Titles\" [switch on]"), std::string::npos) << screen();
  EXPECT_EQ(kg::ui::toggleRow(*window_, "Show Titles"), kg::Outcome::done());
  EXPECT_EQ(values(),
            (plist::Dictionary{{"other", "kept"}, {"liveUpdates", true}, {"hideTitles", true}}));
}

// Covers both ways an edit ends: the Return key, and the page being left.
TEST_F(PreferencesTest, ATextFieldStoresItsTextWhenEditingEnds) {
  writeList(sampleList());
  show();
  // Section 1, row 0 is the "Name" field, which starts with the default "guest".
  ASSERT_EQ(kg::ui::tapRow(*window_, 1, 0), kg::Outcome::done());
  // The newline acts as Return and ends the editing, which stores "guest2".
  type("2\n");
  EXPECT_EQ(plist::stringForKey(values(), "name"), "guest2");

  // Leaving the page while the field still edits stores the text too.
  ASSERT_EQ(kg::ui::tapRow(*window_, 1, 0), kg::Outcome::done());
  type("3");
  // Typing alone stores nothing: the file still has the earlier text while the field is being
  // edited.
  EXPECT_EQ(plist::stringForKey(values(), "name"), "guest2");
  // Pushing another page takes the editing away from the field, and its end stores "guest23".
  navigation_->pushViewController(kg::plainInit<UIViewController>(), false);
  EXPECT_EQ(plist::stringForKey(values(), "name"), "guest23");
}

// Follows one value through both screens: the default 5 is checked in the list of choices, a tap
// on another choice stores it, and the first page shows the new title on return.
TEST_F(PreferencesTest, ALinkListPushesItsChoicesWithACheckAndStoresTheOneTapped) {
  writeList(sampleList());
  show();
  ASSERT_EQ(kg::ui::tapRow(*window_, 1, 1), kg::Outcome::done());
  ASSERT_EQ(navigation_->viewControllers().size(), 2u);
  EXPECT_EQ(navigation_->topViewController()->title(), "Refresh");
  std::string text = screen();
  EXPECT_NE(text.find("cell \"Every 5 seconds\" checkmark"), std::string::npos) << text;
  EXPECT_EQ(text.find("cell \"Every second\" checkmark"), std::string::npos) << text;

  // On the choices page there is one section, and row 2 is the third value, 30.
  ASSERT_EQ(kg::ui::tapRow(*window_, 0, 2), kg::Outcome::done());
  EXPECT_EQ(plist::integerForKey(values(), "interval"), 30);
  // The choices stay on screen after the tap, so the check can be seen to move.
  text = screen();
  EXPECT_NE(text.find("cell \"Every 30 seconds\" checkmark"), std::string::npos) << text;
  EXPECT_EQ(text.find("cell \"Every 5 seconds\" checkmark"), std::string::npos) << text;

  // Going back must refresh the row, which was drawn with "Every 5 seconds" before the choice was
  // made.
  ASSERT_EQ(kg::ui::pressBack(*window_), kg::Outcome::done());
  text = screen();
  EXPECT_NE(text.find("cell \"Refresh\" \"Every 30 seconds\" disclosure"), std::string::npos)
      << text;
}

// Each case breaks the list at a different depth, from no file at all to entries of an unknown
// kind, and expects no sections and no rows.
TEST_F(PreferencesTest, AMissingOrGarbageListGivesAnEmptyPage) {
  const std::vector<std::pair<const char*, std::string>> lists = {
      {"no list", ""},
      {"not a property list", "garbage <plist"},
      {"an array", R"(<plist version="1.0"><array><string>items</string></array></plist>)"},
      {"no items",
       R"(<plist version="1.0"><dict><key>defaultsPath</key><string>/x</string></dict></plist>)"},
      {"items not an array",
       R"(<plist version="1.0"><dict><key>items</key><string>switch</string></dict></plist>)"},
      {"rows of no known kind",
       R"(<plist version="1.0"><dict><key>items</key><array><integer>3</integer>)"
       R"(<dict><key>cell</key><string>slider</string></dict><dict/></array></dict></plist>)"},
  };
  for (const auto& [what, bytes] : lists) {
    SCOPED_TRACE(what);
    // The bundle is removed between cases, or the "Sample.plist" of the case before would still be
    // found.
    std::filesystem::remove_all(host(kBundle));
    device_.makeFolder(kBundle);
    // Empty bytes mean that no file is written, which is the "no list" case.
    if (!bytes.empty()) device_.writeFile(std::string(kBundle) + "/Sample.plist", bytes);
    auto page = show();
    EXPECT_EQ(page->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(page->specifiers().empty());
  }
  // Rows that are no dictionary or of no known kind are left out; the rest stay.
  writeList(plist::Dictionary{
      {"items", plist::Array{3, row("slider", "Volume"), row("switch", "Kept")}}});
  auto page = show();
  // Of the number, the slider and the switch, only the switch passes the checks in
  // specifiersFromList.
  ASSERT_EQ(page->specifiers().size(), 1u);
  EXPECT_EQ(page->specifiers()[0]->name(), "Kept");
}

// Two ways to have nowhere to store: a list that names no file, and a file whose top level is an
// array. In both the toggle itself still succeeds, and the file must stay as it was.
TEST_F(PreferencesTest, WithoutADefaultsPathOrADictionaryThereRowsShowDefaultsAndStoreNothing) {
  auto list = sampleList();
  list.erase("defaultsPath");
  writeList(list);
  ASSERT_TRUE(plist::writeFile(kValues, plist::Dictionary{{"liveUpdates", true}}));
  show();
  // The file says true, but without a path in the list it is not consulted, so the default false
  // shows.
  EXPECT_NE(screen().find("cell \"Live Updates\" [switch off]"), std::string::npos);
  EXPECT_EQ(kg::ui::toggleRow(*window_, "Show Titles"), kg::Outcome::done());
  EXPECT_EQ(values(), (plist::Dictionary{{"liveUpdates", true}}));

  // A values file that holds something else is left as it is.
  writeList(sampleList());
  ASSERT_TRUE(plist::writeFile(kValues, plist::Array{"theirs"}));
  show();
  EXPECT_EQ(kg::ui::toggleRow(*window_, "Live Updates"), kg::Outcome::done());
  EXPECT_EQ(plist::readFile(kValues), plist::Value(plist::Array{"theirs"}));
}

// A page whose hooks keep the values itself and which titles itself.
class OwnValuesPage : public SamplePage {
 public:
  // Adds a prefix, so the title shows whether the page sets it through this override.
  void setTitle(std::string title) override { PSListController::setTitle("Own " + title); }
  std::optional<plist::Value> readPreferenceValue(
      const std::shared_ptr<PSSpecifier>& specifier) override {
    // Answers for one key and leaves the others to the base class, so both routes are used on the
    // same page.
    if (kg::preferences::keyOf(*specifier) == "liveUpdates") return plist::Value(true);
    return PSListController::readPreferenceValue(specifier);
  }
  // Records the value without calling the base class, so nothing reaches the values file.
  void setPreferenceValue(std::optional<plist::Value> value,
                          const std::shared_ptr<PSSpecifier>& specifier) override {
    stored.emplace_back(specifier->identifier(), value);
  }
  std::vector<std::pair<std::string, std::optional<plist::Value>>> stored;
};

// The cells and the choices page must both go through the overridden hooks, so a switch and a link
// list are each changed once.
TEST_F(PreferencesTest, ASubclassHooksReadAndStoreInPlaceOfTheFile) {
  writeList(sampleList());
  auto page = show<OwnValuesPage>();
  EXPECT_EQ(page->title(), "Own Sample");
  EXPECT_NE(screen().find("cell \"Live Updates\" [switch on]"), std::string::npos);
  EXPECT_EQ(kg::ui::toggleRow(*window_, "Live Updates"), kg::Outcome::done());
  ASSERT_EQ(kg::ui::tapRow(*window_, 1, 1), kg::Outcome::done());
  ASSERT_EQ(kg::ui::tapRow(*window_, 0, 0), kg::Outcome::done());
  ASSERT_EQ(page->stored.size(), 2u);
  // The hook reported the switch as on, so one toggle hands over false.
  EXPECT_EQ(page->stored[0],
            std::make_pair(std::string("liveUpdates"), std::optional<plist::Value>(false)));
  // Row 0 of the choices is the value 1, stored as the number and not as its title.
  EXPECT_EQ(page->stored[1],
            std::make_pair(std::string("interval"), std::optional<plist::Value>(1)));
  EXPECT_FALSE(std::filesystem::exists(host(kValues)));
  ASSERT_EQ(kg::ui::pressBack(*window_), kg::Outcome::done());

  // reloadSpecifiers reads the list again.
  auto list = sampleList();
  // The new list has a single switch with no default and no stored value, so it shows off. With no
  // group before it, it still gets a section of its own.
  list["items"] = plist::Array{row("switch", "Only Row", {{"key", "only"}})};
  writeList(list);
  page->reloadSpecifiers();
  EXPECT_NE(screen().find("cell \"Only Row\" [switch off]"), std::string::npos) << screen();
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
}

// Writes a picture for a person to look at; the test checks only that the writing succeeds, not
// how the page looks. The stored true turns one switch on, so both switch states appear.
TEST_F(PreferencesTest, PictureOfAPage) {
  writeList(sampleList());
  ASSERT_TRUE(plist::writeFile(kValues, plist::Dictionary{{"liveUpdates", true}}));
  show();
  std::filesystem::create_directories(KG_PICTURE_DIR);
  ASSERT_EQ(kg::render::writePNG(*window_, std::string(KG_PICTURE_DIR) + "/sample-page.png", 2),
            kg::Outcome::done());
}

}  // namespace
