#include <KGCore/JSON.h>
#include <KGCore/Unicode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kg::json::Value;
namespace unicode = kg::unicode;

const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600, a surrogate pair in UTF-16
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Unicode, SurrogatePairsRoundTripAndLoneOnesAreRefusedOrMended) {
  const std::string text = "A\xE2\x82\xAC" + kGrin;
  const auto units = unicode::utf8ToUtf16(text);
  EXPECT_EQ(units, (std::vector<char16_t>{0x41, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(unicode::utf16ToUtf8(units), text);

  const struct {
    std::vector<char16_t> units;
    std::string mended;
  } lone[] = {
      {{0xD83D}, kReplacement},
      {{0xDE00, 0xD83D}, kReplacement + kReplacement},
      {{0xD83D, 0x41}, kReplacement + "A"},
  };
  for (const auto& c : lone) {
    EXPECT_FALSE(unicode::utf16ToUtf8(c.units));
    EXPECT_EQ(unicode::utf16ToUtf8Mending(c.units), c.mended);
  }
}

TEST(Unicode, IllFormedUtf8IsRejectedAndNeverWritten) {
  for (std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"}) {
    std::size_t at = 0;
    EXPECT_FALSE(unicode::decodeUtf8(bad, at)) << bad;
    EXPECT_EQ(at, 0u);
    EXPECT_FALSE(unicode::isValidUtf8(bad));
    EXPECT_TRUE(unicode::isValidUtf8(unicode::repairUtf8(bad)));
  }
  for (char32_t cp : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}}) {
    std::string out;
    unicode::appendUtf8(out, cp);
    EXPECT_EQ(out, kReplacement);
  }
}

TEST(Json, ReadsEscapesWithSurrogatePairs) {
  const struct {
    const char* json;
    std::string text;
  } cases[] = {
      {R"("\ud83d\ude00")", kGrin},
      {R"("\ud83d")", kReplacement},
      {R"("\ud83dx")", kReplacement + "x"},
      {R"("\ude00\ud83d")", kReplacement + kReplacement},
      {R"("\u00e9\n\t\"\\\/")", "\xC3\xA9\n\t\"\\/"},
  };
  for (const auto& c : cases) {
    auto value = kg::json::parse(c.json);
    ASSERT_TRUE(value && value->asString()) << c.json;
    EXPECT_EQ(*value->asString(), c.text) << c.json;
  }
}

TEST(Json, WritesWhatItReadsInOrder) {
  Value v;
  v.set("name", "tab\there \x01 " + kGrin);
  v.set("bytes", std::uint64_t{9007199254740993});
  v.set("ratio", 0.1);
  v.set("none", nullptr);
  v.set("list", Value::Array{true, -2, "x"});
  v.set("name", "again");
  const std::string text = kg::json::write(v);
  EXPECT_EQ(text, R"({"name": "again", "bytes": 9007199254740993, "ratio": 0.1, "none": null, )"
                  R"("list": [true, -2, "x"]})");
  auto read = kg::json::parse(text);
  ASSERT_TRUE(read) << read.reason();
  EXPECT_EQ(*read, v);
  EXPECT_EQ(kg::json::quoted("a\x01\xFF"), "\"a\\u0001" + kReplacement + "\"");
  EXPECT_EQ(kg::json::write(Value::Array{1.0 / 0.0, -0.0}), "[null, 0]");
}

TEST(Json, ExpandsTheOuterLevelsOnly) {
  Value v;
  v.set("a", 1);
  v.set("b", Value::Object{{"c", 2}});
  EXPECT_EQ(kg::json::write(v, 1), "{\n  \"a\": 1,\n  \"b\": {\"c\": 2}\n}");
}

TEST(Json, RefusesWhatIsNotOneValue) {
  for (const std::string& bad : std::vector<std::string>{
           "", "{", "[1,]", "{\"a\" 1}", "\"open", "\"\\x\"", "\"\\u12\"", "01x", "[] []", "-",
           "1.", "\"a\nb\"", std::string(300, '['), "tru"}) {
    auto read = kg::json::parse(bad);
    EXPECT_FALSE(read) << bad;
    EXPECT_NE(read.reason().find("bad JSON at"), std::string::npos) << bad;
  }
}

}  // namespace
