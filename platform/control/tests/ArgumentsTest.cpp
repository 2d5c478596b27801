/*
 * Checks how the words after a verb are parsed against that verb's grammar. A helper looks the
 * verb up in the real table and parses the rest, so these tests also pin the table's own entries.
 * The first test compares refusals word for word, the second reads accepted values back by name,
 * and the last sweeps the whole table. Changing a grammar or the wording of a refusal means
 * changing the expectations here.
 */
#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>
#include <gtest/gtest.h>

namespace {

using kg::control::Words;

// The first word must be a verb of the table, because the entry found is used right after the
// check; the remaining words may be none.
kg::OutcomeOf<kg::control::Arguments> parse(const Words& line) {
  const auto* verb = kg::control::findVerb(line.at(0));
  EXPECT_NE(verb, nullptr) << line[0];
  return kg::control::parseArguments(*verb, Words(line.begin() + 1, line.end()));
}

// One command line and what the parser should say to it. An empty refusal stands for acceptance,
// which works because an accepted parse has an empty reason.
struct Case {
  Words line;
  std::string refusal;  // empty: accepted
};

TEST(Arguments, EachVerbAcceptsItsFormsAndSaysWhatIsWrongOtherwise) {
  // Some pairs show rules that are easy to break. `-5.5` is a number and not an option. An empty
  // TEXT passes for `type`, but an empty ID is refused for `launch`. `a.JPG` passes because the
  // ending is matched without regard to case, while `.png` has no name before its ending. With
  // several forms, a word that fits none is reported against the first: `tilt up` complains about
  // X, and `plist copy` names `get`.
  const Case cases[] = {
      {{"tap", "10", "-5.5"}, ""},
      {{"tap"}, "`tap` needs X and Y."},
      {{"tap", "10"}, "`tap` needs Y."},
      {{"tap", "x", "1"}, "X must be a number, not `x`."},
      {{"tap", "1", "inf"}, "Y must be a number, not `inf`."},
      {{"tap", "1", "2", "3"}, "`tap` does not take `3`."},
      {{"tap", "1", "2", "--target"}, "--target needs springboard|ID."},
      {{"tap", "--target", "com.a.b", "1", "2"}, ""},
      {{"drag", "1", "2", "3"}, "`drag` needs Y2."},
      {{"touch", "lifted", "1", "2"}, "`touch` takes began, moved or ended there, not `lifted`."},
      {{"tap-row", "0", "1.5"}, "ROW must be a whole number from 0, not `1.5`."},
      {{"tap-row", "-1", "0"}, "SECTION must be a whole number from 0, not `-1`."},
      {{"move", "0", "1", "0"}, "`move` needs R2."},
      {{"swipe-delete", "0"}, "`swipe-delete` needs ROW."},
      {{"press", "1", "2", "-1"}, "SECONDS must be a number of seconds from 0, not `-1`."},
      {{"advance", "-3"}, "SECONDS must be a number of seconds from 0, not `-3`."},
      {{"snapshot", "a.png", "--scale", "0"},
       "The scale must be above 0 and at most 8 (a larger snapshot would not fit in memory)."},
      {{"snapshot", "--scale", "3", "a.png"}, ""},
      {{"snapshot", "a.JPG"}, ""},
      {{"snapshot", "shot.gif"},
       "FILE must be a file name ending in .png or .jpg, not `shot.gif`."},
      {{"snapshot", ".png"}, "FILE must be a file name ending in .png or .jpg, not `.png`."},
      {{"snapshot", "a.png", "--scale"}, "--scale needs N."},
      {{"type", ""}, ""},
      {{"type"}, "`type` needs TEXT."},
      {{"key", "escape"}, "`key` takes return, backspace or tab there, not `escape`."},
      {{"launch", ""}, "ID must not be empty."},
      {{"nc", "toggle"}, "`nc` takes open or close there, not `toggle`."},
      {{"rotate", "5"}, "`rotate` takes 1, 2, 3 or 4 there, not `5`."},
      {{"home", "now"}, "`home` does not take `now`."},
      {{"mail", "list"}, ""},
      {{"mail", "post"}, "`mail` takes send, save, cancel or fail there, not `post`."},
      {{"plist", "get", "/a.plist"}, ""},
      {{"plist", "get", "a.plist", "k"},
       "FILE must be a device path starting with /, not `a.plist`."},
      {{"plist", "set", "/a.plist", "k", "int", "1"},
       "`plist` takes string, integer, real, bool or plist there, not `int`."},
      {{"plist", "delete", "/a.plist"}, "`plist` needs KEY."},
      {{"plist", "copy", "/a", "k"}, "`plist` expects `get` here, not `copy`."},
      {{"location", "1", "2", "3"}, "`location` takes ALTITUDE and SPEED together or not at all."},
      {{"location", "error", "1.5"}, "CODE must be a whole number from 0, not `1.5`."},
      {{"tilt", "off"}, ""},
      {{"tilt", "up"}, "X must be a number, not `up`."},
      {{"radio", "wifi"}, "`radio` needs on|off."},
      {{"window", "--scale", "3"}, "--scale must be 1 or 2, not `3`."},
      {{"init", "--model"}, "--model needs ID."},
      {{"install"}, "`install` needs BUNDLE|PACKAGE.deb."},
  };
  for (const auto& c : cases) {
    auto parsed = parse(c.line);
    // Acceptance and wording are checked apart, so a line refused with an empty reason, or
    // accepted with a leftover one, fails too.
    EXPECT_EQ(bool(parsed), c.refusal.empty()) << c.line[0] << ": " << parsed.reason();
    EXPECT_EQ(parsed.reason(), c.refusal) << c.line[0];
  }
}

TEST(Arguments, ValuesAreReadByNameWhereverOptionsStand) {
  // One option stands before the file and one after it, so a value counted by position would come
  // out wrong.
  auto a = parse({"snapshot", "--target", "com.a.b", "shot.png", "--scale", "1.5"});
  ASSERT_TRUE(a) << a.reason();
  EXPECT_EQ(a->text("FILE"), "shot.png");
  // The 2 is the fallback for an absent option; 1.5 shows that the given value wins.
  EXPECT_EQ(a->number("--scale", 2), 1.5);
  EXPECT_EQ(a->files(), std::vector<std::string>{"FILE"});
  // The option goes together with its value, and the other words keep their order.
  EXPECT_EQ(a->wordsWithout("--target"), (Words{"shot.png", "--scale", "1.5"}));
  // set() replaces the value where it stood, so the words can be passed on with just the file
  // changed.
  a->set("FILE", "/tmp/shot.png");
  EXPECT_EQ(a->words(), (Words{"--target", "com.a.b", "/tmp/shot.png", "--scale", "1.5"}));

  a = parse({"location", "error", "2"});
  ASSERT_TRUE(a) << a.reason();
  // Forms count from 0, so `error CODE`, the second form of `location`, is 1. Names that belong to
  // the other form, such as LAT, count as absent.
  EXPECT_EQ(a->form(), 1u);
  EXPECT_TRUE(a->has("error"));
  EXPECT_EQ(a->index("CODE"), 2);
  EXPECT_FALSE(a->has("LAT"));
  // `dump` has no `--scale` in its grammar at all, and asking for it still yields the fallback.
  EXPECT_EQ(parse({"dump"})->number("--scale", 2), 2);
}

// The grammar's own marks never reach the usage, and no verb swallows a
// stray word.
TEST(Arguments, EveryVerbShowsPlainUsageAndRefusesStrayWords) {
  for (const auto& verb : kg::control::verbs()) {
    std::string usage = kg::control::usageArguments(verb);
    // A colon introduces a value's kind and an equals sign its choices; a user should see `TEXT`,
    // not `TEXT:text`.
    EXPECT_EQ(usage.find_first_of(":="), std::string::npos) << verb.name << ": " << usage;
    // The longest form in the table, `plist set`, takes five words, so eight are too many even for
    // verbs whose values accept any text.
    Words stray(8, "stray");
    auto parsed = kg::control::parseArguments(verb, stray);
    EXPECT_FALSE(parsed) << verb.name;
    const std::string& why = parsed.reason();
    EXPECT_FALSE(why.empty()) << verb.name;
    EXPECT_EQ(why.back(), '.') << verb.name << ": " << why;
  }
}

}  // namespace
