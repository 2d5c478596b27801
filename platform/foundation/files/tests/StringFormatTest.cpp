/*
 * Checks that NSStringWithFormat and NSLog produce the exact text expected of them. The formatting
 * tests compare a table of results, then repeat a few calls under a locale with a decimal comma,
 * which has to be reset afterwards because it belongs to the whole process. The log tests write
 * through NSLog on a temporary device, read the syslog back through its host path and match it
 * with isLogLine. One of them forks several writers to show that their lines stay whole.
 */
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct FormatCase {
  std::string expected;
  std::string actual;
};

// The formatting calls run while the list is being built, so the three locals need to live only
// until the return.
std::vector<FormatCase> formatCases() {
  std::optional<std::string> none;
  plist::Value permissions(511);
  plist::Value type("NSFileTypeDirectory");
  // Arguments carry their own type: "%d" prints all of 9876543210 without a length modifier, while
  // the int -1 under "%X" stays 32 bits wide, FFFFFFFF. An absent argument gives "(null)" for "%@"
  // and 0 for "%d"; an unknown conversion or a lone "%" stays as written.
  return {
      {"Adding Disabled: Foo", NSStringWithFormat("Adding Disabled: %@", std::string("Foo"))},
      {"File type (null)", NSStringWithFormat("File type %@", none)},
      {"POSIX Permissions 511", NSStringWithFormat("POSIX Permissions %@", permissions)},
      {"File type NSFileTypeDirectory", NSStringWithFormat("File type %@", type)},
      {"Remove Plugin: /x \u2014 Error: why",
       NSStringWithFormat("Remove Plugin: %@ \u2014 Error: %@", "/x", std::string_view("why"))},
      {"(null) and (null)", NSStringWithFormat("%@ and %s", nullptr, none)},
      {"missing (null) 0", NSStringWithFormat("missing %@ %d")},
      {"/Lib/Plugins/Foo.bundle", NSStringWithFormat("%@%@.bundle", "/Lib/Plugins/", "Foo")},
      {"42 -7 42", NSStringWithFormat("%d %i %d", 42, -7, std::int64_t{42})},
      {"9876543210", NSStringWithFormat("%d", std::int64_t{9876543210})},
      {"Device: iPhone3,1\n", NSStringWithFormat("Device: %s\n", "iPhone3,1")},
      {"3.14 3.14 1.50000 0.00",
       NSStringWithFormat("%.2f %2.2f %3.5f %.2f", 3.14159, 3.14159, 1.5, 0.0)},
      {"1234.57 MB", NSStringWithFormat("%2.2f MB", 1234.5678)},
      {"0.0001 1e+06 100000 2.5", NSStringWithFormat("%g %g %g %g", 0.0001, 1e6, 1e5, 2.5)},
      {"00:1A:FF", NSStringWithFormat("%02X:%02X:%02X", 0, 26, 255)},
      {"FFFFFFFF ff", NSStringWithFormat("%X %x", -1, 255u)},
      {",007", NSStringWithFormat(",%03d", 7)},
      {"2h 5min ago", NSStringWithFormat("%dh %dmin ago", 2, 5)},
      {"100% sure", NSStringWithFormat("%d%% sure", 100)},
      {"[   ab] [ab   ] [abc]", NSStringWithFormat("[%5s] [%-5@] [%.3s]", "ab", "ab", "abcdef")},
      {"true is 1", NSStringWithFormat("true is %d", true)},
      {"30\u00B015\u2032N, 97\u00B045\u2032W",
       NSStringWithFormat("%@\u00B0%@\u2032N, %@\u00B0%@\u2032W", 30, 15, 97, 45)},
      {"unknown %y stays", NSStringWithFormat("unknown %y stays")},
      {"trailing %", NSStringWithFormat("trailing %")},
      {"width *:   7", NSStringWithFormat("width *: %*d", 3, 7)},
      {"(\n    a,\n    1\n)", NSStringWithFormat("%@", plist::Value(plist::Array{"a", 1}))},
      {"2.5", NSStringWithFormat("%@", 2.5)},
  };
}

TEST(Format, FoundationFormats) {
  // EXPECT_EQ carries on after a mismatch, so one run reports all the failing rows.
  for (const auto& c : formatCases()) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, NumbersIgnoreTheHostLocale) {
  std::string folder = (std::filesystem::temp_directory_path() / "kg-locale").string();
  std::filesystem::create_directories(folder);
  std::string make = "localedef -i de_DE -f UTF-8 " + folder + "/de_DE.UTF-8 >/dev/null 2>&1";
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
    // LOCPATH tells glibc where to look for locales, so it must be set before the second setlocale
    // can find the one just made.
    setenv("LOCPATH", folder.c_str(), 1);
    if (std::system(make.c_str()) != 0 || !std::setlocale(LC_ALL, "de_DE.UTF-8")) {
      // GTEST_SKIP returns from the test, so the folder has to be removed first.
      std::filesystem::remove_all(folder);
      GTEST_SKIP() << "no locale with a decimal comma can be made here";
    }
  }
  char probe[16];
  // Plain snprintf must print a comma here; otherwise the checks below would pass without proving
  // anything.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5") << "the host locale is in effect";
  EXPECT_EQ(NSStringWithFormat("%.2f %g %@", 1234.5, 0.25, 0.5), "1234.50 0.25 0.5");
  // The ' flag asks for the locale's thousands separators, so a leak of the German locale would
  // show as 1.234.567.
  EXPECT_EQ(NSStringWithFormat("%'d", 1234567), "1234567");
  EXPECT_EQ(plist::description(plist::Value(0.5)), "0.5");
  // serialize defaults to XML, so 0.5 passes through text in both directions.
  EXPECT_EQ(*plist::parse(plist::serialize(plist::Value(0.5)))->asReal(), 0.5);
  std::setlocale(LC_ALL, "C");
  std::filesystem::remove_all(folder);
}

// "Mon dd hh:mm:ss process[pid]: " then the text, as the log writes it.
bool isLogLine(const std::string& line, const std::string& process, const std::string& text) {
  // A stands for a capital, a for a small letter and 0 for a digit; other characters must match
  // exactly. A day padded with a space is refused: the 5th has to read "05".
  const std::string shape = "Aaa 00 00:00:00 ";
  if (line.size() < shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    char c = line[i];
    bool ok = shape[i] == 'A'   ? (c >= 'A' && c <= 'Z')
              : shape[i] == 'a' ? (c >= 'a' && c <= 'z')
              : shape[i] == '0' ? (c >= '0' && c <= '9')
                                : c == shape[i];
    if (!ok) return false;
  }
  std::string rest = line.substr(shape.size());
  std::string prefix = process + "[";
  // For "writer[42]: aaa" the prefix is 7 characters long and the first "]: " is at 9, so the pid
  // is "42" and the text starts at 12.
  auto close = rest.find("]: ");
  if (rest.compare(0, prefix.size(), prefix) != 0 || close == std::string::npos) return false;
  std::string pid = rest.substr(prefix.size(), close - prefix.size());
  // The empty case needs its own test, since find_first_not_of also returns npos for an empty
  // string.
  if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return false;
  return rest.substr(close + 3) == text;
}

class SystemLog : public kg::testing::TemporaryDeviceTest {};

TEST_F(SystemLog, OneLinePerMessageToTheDeviceLog) {
  kg::setProcessName("SpringBoard");
  std::vector<std::string> seen;
  // The observer holds a reference to `seen`, so it must be unset before that vector goes away. It
  // receives the message without the date and process prefix.
  kg::setLogObserver([&](std::string_view text) { seen.emplace_back(text); });
  NSLog("%@ Plugin already loaded.", "A");
  // This message already ends in a newline, and the comparison below expects no second one after
  // it.
  NSLog("two\nlines\n");
  kg::setLogObserver(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"A Plugin already loaded.", "two\nlines\n"}));
  std::ifstream log(host("/private/var/log/syslog"));
  std::stringstream content;
  content << log.rdbuf();
  std::string text = content.str();
  auto firstEnd = text.find('\n');
  ASSERT_NE(firstEnd, std::string::npos);
  EXPECT_TRUE(isLogLine(text.substr(0, firstEnd), "SpringBoard", "A Plugin already loaded."))
      << text;
  EXPECT_TRUE(isLogLine(text.substr(firstEnd + 1), "SpringBoard", "two\nlines\n")) << text;
  // isLogLine takes any digits as the pid; this ties them to the running process.
  EXPECT_NE(text.find("SpringBoard[" + std::to_string(getpid()) + "]: "), std::string::npos);
}

TEST_F(SystemLog, LinesOfManyProcessesNeverInterleave) {
  kg::setProcessName("writer");
  std::vector<pid_t> children;
  for (int c = 0; c < 4; ++c) {
    pid_t pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stderr);
      // Each child repeats a single letter, so a line holding two different letters would reveal
      // mixed writes.
      for (int i = 0; i < 200; ++i) NSLog("%@", std::string(300, static_cast<char>('a' + c)));
      // _exit ends the child without exit handlers and keeps it from going on into the rest of the
      // test run.
      _exit(0);
    }
    children.push_back(pid);
  }
  // The file is complete only once the children have ended.
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  std::ifstream log(host("/private/var/log/syslog"));
  std::string line;
  int lines = 0;
  while (std::getline(log, line)) {
    ++lines;
    std::string text = line.substr(line.find("]: ") + 3);
    // The children's lines may come in any order, so the expected text is rebuilt from the first
    // letter found.
    EXPECT_TRUE(isLogLine(line, "writer", std::string(300, text[0])) && text[0] >= 'a' &&
                text[0] <= 'd')
        << line;
  }
  // 4 children times 200 messages; a lost or split line changes the count.
  EXPECT_EQ(lines, 800);
}

}  // namespace
