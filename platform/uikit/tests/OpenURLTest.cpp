// openURL: and canOpenURL: — which program an address goes to, and that
// nothing goes anywhere when that program is not installed.
#include <Foundation/NSFileManager.h>
#include <KGDeviceFiles/PlistFile.h>

#include "TestSupport.h"

namespace {

// Makes the least that counts as an installed program here: a folder with an Info.plist naming its
// identifier. The executable it names is not written. A failed ASSERT leaves only this helper, and
// the calling test goes on.
void install(const std::string& identifier, const std::string& folder) {
  plist::Dictionary info{{"CFBundleIdentifier", identifier}, {"CFBundleExecutable", "run"}};
  std::string path = "/Applications/" + folder + ".app";
  ASSERT_TRUE(NSFileManager::defaultManager().createDirectoryAtPath(path, true, nullptr));
  ASSERT_TRUE(plist::writeFile(path + "/Info.plist", info));
}

TEST(OpenURL, AddressesGoToTheProgramOfTheirScheme) {
  kg::testing::TemporaryDevice device;
  std::vector<std::pair<std::string, std::string>> opened;
  // The opener refers to the local list, so it is taken away again before the test ends.
  kg::ui::setURLOpener([&](const std::string& identifier, std::shared_ptr<NSURL> url) {
    opened.emplace_back(identifier, url->absoluteString());
  });
  auto app = UIApplication::sharedApplication();
  // The scheme is matched whatever its case, and the address is handed on as it was written.
  auto web = NSURL::URLWithString("HTTPS://example.com/page");
  auto mail = NSURL::URLWithString("mailto:support@example.com?subject=Hi");
  EXPECT_FALSE(app->canOpenURL(web));  // nothing installed yet
  EXPECT_FALSE(app->openURL(mail));
  install("com.apple.mobilesafari", "MobileSafari");
  install("com.apple.mobilemail", "MobileMail");

  EXPECT_TRUE(app->canOpenURL(NSURL::URLWithString("http://127.0.0.1/")));
  EXPECT_TRUE(app->openURL(web));
  EXPECT_TRUE(app->openURL(mail));
  // Three schemes that neither installed program takes, and an address with no scheme.
  for (const char* other : {"tel:123", "ftp://example.com/", "file:///etc/passwd", "page.html"}) {
    EXPECT_FALSE(app->canOpenURL(NSURL::URLWithString(other))) << other;
    EXPECT_FALSE(app->openURL(NSURL::URLWithString(other))) << other;
  }
  EXPECT_FALSE(app->openURL(nullptr));
  using Opened = std::vector<std::pair<std::string, std::string>>;
  // Exactly two entries: asking with canOpenURL and the refused calls handed nothing over.
  EXPECT_EQ(opened, (Opened{{"com.apple.mobilesafari", "HTTPS://example.com/page"},
                            {"com.apple.mobilemail", "mailto:support@example.com?subject=Hi"}}));
  kg::ui::setURLOpener(nullptr);
  // The browser is still installed, so it is the missing opener that makes this fail.
  EXPECT_FALSE(app->openURL(web));  // nobody to hand it to
}

}  // namespace
