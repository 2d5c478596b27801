// Date descriptions, calendar fields and short time styles.
#include <Foundation/NSDate.h>
#include <Foundation/NSLog.h>
#include <KGRuntime/Clock.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

namespace {

// Checks how dates are described, split into calendar fields and shown as short times, mostly on
// one fixed sample so that each expected text can be worked out by hand. Time zone and locale are
// passed in or set through environment variables, which belong to the whole process. The last two
// tests take the current time from the virtual clock instead.
const NSDate kSample =
    NSDate::dateWithTimeIntervalSince1970(1325775845.75);  // 2012-01-05 15:04:05.75 UTC

TEST(NSDate, DefaultDescriptionIsUtc) {
  // The fraction is cut, not rounded: 5.75 seconds print as 05.
  EXPECT_EQ(kSample.description(), "2012-01-05 15:04:05 +0000");
  EXPECT_EQ(NSDate::dateWithTimeIntervalSince1970(0).description(), "1970-01-01 00:00:00 +0000");
  // Plist dates count from 2001-01-01, so their zero is not the Unix zero of the line above.
  EXPECT_EQ(NSDate::dateWithPlistDate(plist::Date{0}).description(), "2001-01-01 00:00:00 +0000");
  EXPECT_DOUBLE_EQ(kSample.plistDate().unixTime(), kSample.timeIntervalSince1970());
}

TEST(NSDate, GregorianComponentsInAGivenOrTheLocalZone) {
  EXPECT_EQ(kg::gregorianComponents(kSample, 0), (kg::DateComponents{2012, 1, 5, 15, 4, 5, 5}));
  // Ten hours east, 15:04 becomes 25:04, that is 01:04 on the next day. The last field is the
  // weekday, counted from Sunday as 1, and moves from 5 (Thursday) to 6 (Friday).
  EXPECT_EQ(kg::gregorianComponents(kSample, 10 * 3600),
            (kg::DateComponents{2012, 1, 6, 1, 4, 5, 6}));
  // A leap day in a century year: 2000 has one because it is divisible by 400.
  EXPECT_EQ(kg::gregorianComponents(NSDate::dateWithTimeIntervalSince1970(951782400), 0),
            (kg::DateComponents{2000, 2, 29, 0, 0, 0, 3}));
  setenv("TZ", "UTC", 1);
  // Makes the C library take up the changed TZ; localtime_r need not do so by itself.
  tzset();
  EXPECT_EQ(kg::gregorianComponents(kSample), kg::gregorianComponents(kSample, 0));
}

TEST(NSDate, ShortTimeStyleOfLocales) {
  struct Case {
    const char* locale;
    // Seconds east of UTC. At -15 hours 15:04 becomes 00:04, which the 12-hour clock writes as
    // 12:04 AM; at -3 hours it is 12:04 PM.
    int offset;
    const char* expected;
  };
  const Case cases[] = {
      {"en_US", 0, "3:04 PM"},          {"en_US", -15 * 3600, "12:04 AM"},
      {"en_US", -3 * 3600, "12:04 PM"}, {"en_US", -6 * 3600, "9:04 AM"},
      {"en_AU", 0, "3:04 PM"},          {"en_GB", 0, "15:04"},
      {"de_DE", -6 * 3600, "09:04"},    {"fr", 0, "15:04"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.offset));
    EXPECT_EQ(kg::shortTimeString(kSample, c.locale, c.offset), c.expected);
  }
}

TEST(NSDate, CurrentLocaleComesFromTheEnvironmentElseEnUs) {
  struct Case {
    const char* lcAll;
    const char* lcTime;
    const char* lang;
    const char* expected;
  };
  // LC_ALL goes before LC_TIME, and LC_TIME before LANG. C and POSIX name no real locale and end
  // in en_US, and anything from a dot or @ on is cut, so fr_FR@euro gives fr_FR.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "en_US"},      {"C", nullptr, "C.UTF-8", "en_US"},
      {"POSIX", nullptr, nullptr, "en_US"},      {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
      {nullptr, "fr_FR@euro", "de_DE", "fr_FR"}, {"en_GB.UTF-8", "fr_FR", nullptr, "en_GB"},
      {"", nullptr, "sv_SE", "sv_SE"},
  };
  // A null value has to unset the variable, since setenv() does not accept one.
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const auto& c : cases) {
    set("LC_ALL", c.lcAll);
    set("LC_TIME", c.lcTime);
    set("LANG", c.lang);
    EXPECT_EQ(kg::currentLocaleIdentifier(), c.expected);
  }
  set("LC_ALL", nullptr);
  set("LC_TIME", nullptr);
  set("LANG", nullptr);
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(kg::shortTimeString(kSample), "3:04 PM");
}

TEST(NSDate, CurrentDateMovesWithTheVirtualClock) {
  kg::useVirtualClock();
  NSDate before = NSDate::date();
  kg::advanceVirtualClock(90);
  // A double near 1.7e9 has steps of about 2.4e-7, so the difference cannot be expected to be
  // exactly 90.
  EXPECT_NEAR(NSDate::date().timeIntervalSince1970() - before.timeIntervalSince1970(), 90, 1e-6);
  // 1.6e9 falls in September 2020: the virtual clock starts at a present-day date, not at zero.
  EXPECT_GT(before.timeIntervalSince1970(), 1.6e9);
}

TEST(NSDate, LogLinesAreStampedByTheVirtualClock) {
  kg::testing::TemporaryDevice device;
  kg::useVirtualClock();
  kg::advanceVirtualClock(3 * 3600);  // hours away from the host's time
  NSLog("stamped");
  const auto now = static_cast<std::time_t>(NSDate::date().timeIntervalSince1970());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%b %d %H:%M:%S ", &local);
  // rfind with position 0 matches only at the very start, so the log has to begin with the stamp,
  // such as "Jan 05 15:04:05 ".
  EXPECT_EQ(device.log().rfind(stamp, 0), 0u) << device.log();
}

}  // namespace
