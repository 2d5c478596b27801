/*
 * Checks the property list codecs from the outside: values are serialised, parsed again and
 * compared, in XML and in binary. The round-trip tests share one parameterised fixture, so each
 * body runs once per format, while separate tests cover what is particular to a format. For XML,
 * the scanner and the expat reader are also called directly on the same documents to show that
 * they agree. The last group leaves the codecs aside and pins down how values convert, compare,
 * look up by key and print.
 */
#include <KGPropertyList/Codec.h>
#include <KGPropertyList/Plist.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

namespace {

using plist::Array;
using plist::Data;
using plist::Date;
using plist::Dictionary;
using plist::Format;
using plist::Uid;
using plist::Value;

// Every type, the strings the settings files carry (degree sign U+00B0, prime
// U+2032), characters outside the BMP, and the integer and real edges.
Value sample() {
  // Equality decides the round trip, so NaN is left out: it never equals itself. The string with
  // "\r\n" reads back only if the XML writer escapes the carriage return. The date counts from
  // 2001-01-01, so -31622400, or 366 days, is 2000-01-01. The UIDs sit on both sides of the limits
  // of one and two bytes and reach the 32-bit maximum.
  return Dictionary{
      {"kKestrelgateLcoation", "30\u00B015\u2032N 97\u00B045\u2032W"},
      {"emoji and markup", "\U0001F600 <&> \"quoted\" 'single'"},
      {"ascii", "Camera (Default)"},
      {"empty string", ""},
      {"whitespace", "  two\n\tlines\r\n "},
      {"zero", 0},
      {"small", 200},
      {"medium", 65535},
      {"large", std::int64_t{1} << 40},
      {"negative", -1},
      {"min", std::numeric_limits<std::int64_t>::min()},
      {"max", std::numeric_limits<std::int64_t>::max()},
      {"unsigned max", std::numeric_limits<std::uint64_t>::max()},
      {"real", 0.1},
      {"negative real", -2.5e-300},
      {"infinite", std::numeric_limits<double>::infinity()},
      {"yes", true},
      {"no", false},
      {"date", Date{-31622400.0}},
      {"data", Data{0, 1, 2, 0xFF, 0x80, 0x7F, 10, 13}},
      {"empty data", Data{}},
      {"uids", Array{Uid{0}, Uid{255}, Uid{256}, Uid{65536}, Uid{UINT32_MAX}}},
      {"empty array", Array{}},
      {"empty dict", Dictionary{}},
      {"nested", Array{Array{Array{"deep"}}, Dictionary{{"k", Array{1, "two", 3.0}}}}},
      {"\u00B0 key \u2032", "unicode key"},
  };
}

// The parameter is the format to write; the instantiation below supplies XML and binary.
class RoundTrip : public ::testing::TestWithParam<Format> {};

// Parsing is not told the format, so the detected one must match what was written. The last check
// repeats one string by key, to show that the non-ASCII text came through and can be looked up.
TEST_P(RoundTrip, EveryTypeReadsBackEqual) {
  Value value = sample();
  Format detected;
  auto back = plist::parse(plist::serialize(value, GetParam()), &detected);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(detected, GetParam());
  EXPECT_EQ(*back, value);
  EXPECT_EQ(plist::stringForKey(*back->asDictionary(), "kKestrelgateLcoation"),
            "30\u00B015\u2032N 97\u00B045\u2032W");
}

// A property list need not have a container at the top, so scalars and empty values are tried
// there too.
TEST_P(RoundTrip, AnyValueCanBeTheRoot) {
  for (const Value& root : {Value("text"), Value(42), Value(true), Value(Array{}), Value(Data{})}) {
    auto back = plist::parse(plist::serialize(root, GetParam()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, root);
  }
}

TEST_P(RoundTrip, NestingUpToTheLimitReadsAndBeyondDoesNot) {
  // Builds arrays nested to exactly the given depth. The innermost empty array counts as 1 and the
  // loop adds depth - 1 wrappers, so nested(3) is [[[]]].
  auto nested = [](int depth) {
    Value value = Array{};
    for (int i = 1; i < depth; ++i) value = Array{value};
    return value;
  };
  EXPECT_TRUE(plist::parse(plist::serialize(nested(plist::kMaxDepth), GetParam())).has_value());
  // Serialising is not what must fail here: one level beyond the limit, the refusal is expected
  // from the parser, which returns no value.
  EXPECT_FALSE(
      plist::parse(plist::serialize(nested(plist::kMaxDepth + 1), GetParam())).has_value());
}

TEST_P(RoundTrip, LargeCollectionsUseWideCountsAndReferences) {
  Array many;
  // 70000 distinct strings exceed 65535, so neither the count nor the references to them fit in
  // two bytes.
  for (int i = 0; i < 70000; ++i) many.push_back("item " + std::to_string(i));
  // The parentheses matter: this is 100000 bytes of value 7, whereas braces would give a list of
  // two elements.
  Value value = Dictionary{{"many", many}, {"blob", Data(100000, 7)}};
  auto back = plist::parse(plist::serialize(value, GetParam()));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, value);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip, ::testing::Values(Format::XML, Format::Binary),
                         [](const auto& info) {
                           // Names each instance after its format, so a failure report shows XML
                           // or Binary instead of an index.
                           return info.param == Format::XML ? std::string("XML")
                                                            : std::string("Binary");
                         });

// The string has 26 characters, so a thousand copies would take at least 26000 bytes. The limit of
// 3000 leaves room for one copy and a thousand references of up to two bytes each.
TEST(PlistBinary, RepeatedScalarsAreStoredOnce) {
  Array same(1000, Value("the same long string value"));
  auto bytes = plist::serialize(same, Format::Binary);
  EXPECT_LT(bytes.size(), 3000u);
  EXPECT_EQ(*plist::parse(bytes), Value(same));
}

// Tested apart from the sample and through isnan, because NaN compares unequal even to itself. The
// real is checked to exist before it is dereferenced.
TEST(PlistBinary, NaNSurvives) {
  auto back = plist::parse(plist::serialize(std::nan(""), Format::Binary));
  ASSERT_TRUE(back && back->asReal());
  EXPECT_TRUE(std::isnan(*back->asReal()));
}

// CPython's plistlib sample of the keyed-archive form.
TEST(PlistBinary, KeyedArchiveReadsAsUidsAndWritesBackEqual) {
  std::ifstream file(KG_FOUNDATION_TEST_DIR "/data/keyed_archive.bplist", std::ios::binary);
  // The default-constructed second iterator marks the end of the stream, so the whole file is
  // read. Binary mode keeps the bytes untranslated.
  const Data bytes{std::istreambuf_iterator<char>(file), {}};
  auto archive = plist::parse(bytes);
  ASSERT_TRUE(archive && archive->isDictionary());
  const Dictionary& top = *archive->asDictionary();
  EXPECT_EQ(plist::integerForKey(top, "$version"), 100000);
  EXPECT_EQ(plist::stringForKey(top, "$archiver"), "NSKeyedArchiver");
  // UIDs in an archive are indexes into $objects: root points to entry 1, and the $class of that
  // entry points to entry 2, the last of the three.
  EXPECT_EQ(*plist::valueForKey(*plist::dictionaryForKey(top, "$top"), "root"), Value(Uid{1}));
  const Array& objects = *plist::arrayForKey(top, "$objects");
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(*plist::valueForKey(*objects[1].asDictionary(), "$class"), Value(Uid{2}));
  EXPECT_EQ(plist::stringForKey(*objects[1].asDictionary(), "NS.string"), "KeyArchive UID Test");
  // In XML each UID becomes a dictionary under CF$UID, so equality there also shows that the
  // reader turns those dictionaries back into UIDs.
  for (Format format : {Format::Binary, Format::XML}) {
    EXPECT_EQ(plist::parse(plist::serialize(*archive, format)), archive);
  }
}

TEST(PlistXml, UidIsTheDictionaryOfOneIntegerUnderCFUID) {
  // Wraps a fragment in the smallest document that parses; neither the XML declaration nor the
  // DOCTYPE is needed.
  auto read = [](const std::string& dict) {
    return plist::parse("<plist><dict>" + dict + "</dict></plist>");
  };
  EXPECT_EQ(read("<key>CF$UID</key><integer>7</integer>"), Value(Uid{7}));
  // Each case breaks one condition: a negative number, a number one above the 32-bit maximum, a
  // string instead of an integer, and a second entry. All must still parse, as plain dictionaries.
  for (const char* notUid :
       {"<key>CF$UID</key><integer>-1</integer>", "<key>CF$UID</key><integer>4294967296</integer>",
        "<key>CF$UID</key><string>7</string>",
        "<key>CF$UID</key><integer>7</integer><key>k</key><true/>"}) {
    SCOPED_TRACE(notUid);
    auto value = read(notUid);
    ASSERT_TRUE(value);
    EXPECT_TRUE(value->isDictionary());
  }
  // A dictionary that XML would turn into a UID keeps its own form only in binary.
  EXPECT_FALSE(plist::detail::fitsXml(Dictionary{{"CF$UID", 7}}));
}

TEST(PlistXml, ReadsWhatOtherWritersProduce) {
  // The CDATA section makes the scanner give up, so the whole document is read through expat. The
  // other entries vary the spelling: spaces and hex in integers, a plus sign, an exponent, a date
  // without a time, and base64 broken over indented lines.
  const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <!-- a comment -->
  <key>hex</key><integer> 0x1F </integer>
  <key>plus</key><integer>+7</integer>
  <key>exp</key><real>1E3</real>
  <key>inf</key><real>-inf</real>
  <key>short date</key><date>2011-10-12Z</date>
  <key>full date</key><date>2011-10-12T08:30:05Z</date>
  <key>entities</key><string>&lt;a&amp;b&gt; &#x2032;&#176; <![CDATA[<raw>]]></string>
  <key>wrapped data</key><data>
    AAEC
    Aw==
  </data>
  <key>empty</key><string/>
</dict>
</plist>)";
  auto value = plist::parse(std::string_view(text));
  ASSERT_TRUE(value.has_value());
  const Dictionary& d = *value->asDictionary();
  EXPECT_EQ(plist::integerForKey(d, "hex"), 31);
  EXPECT_EQ(plist::integerForKey(d, "plus"), 7);
  EXPECT_EQ(*plist::valueForKey(d, "exp"), Value(1000.0));
  EXPECT_EQ(*plist::valueForKey(d, "inf"), Value(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ(plist::valueForKey(d, "short date")->asDate()->unixTime(), 1318377600.0);
  // 30605 seconds after the date without a time, which is 8 hours, 30 minutes and 5 seconds.
  EXPECT_EQ(plist::valueForKey(d, "full date")->asDate()->unixTime(), 1318408205.0);
  EXPECT_EQ(plist::stringForKey(d, "entities"), "<a&b> \u2032\u00B0 <raw>");
  EXPECT_EQ(*plist::valueForKey(d, "wrapped data"), Value(Data{0, 1, 2, 3}));
  EXPECT_EQ(plist::stringForKey(d, "empty"), "");
}

// A lone carriage return and one before a line feed are both tried, since XML would read either,
// written raw, as a single line feed.
TEST(PlistXml, CarriageReturnsSurvive) {
  auto back = plist::parse(plist::serialize(Value("a\rb\r\nc")));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->stringValue(), "a\rb\r\nc");
}

// The loss is deliberate and limited: the document still parses, and only the control character
// changes.
TEST(PlistXml, CharactersXmlCannotCarryBecomeReplacementCharacters) {
  Value value("bell\x07");
  EXPECT_FALSE(plist::parse(plist::serialize(value)) == value);
  EXPECT_EQ(plist::parse(plist::serialize(value))->stringValue(), "bell\uFFFD");
}

TEST(PlistXml, FormatIsToldByContentNotName) {
  Format format;
  ASSERT_TRUE(plist::parse(plist::serialize(Value(1), Format::Binary), &format));
  EXPECT_EQ(format, Format::Binary);
  // Neither a declaration nor a plist element is present, so the bare element alone has to be
  // recognised as XML.
  ASSERT_TRUE(plist::parse(std::string_view("<integer>1</integer>"), &format));
  EXPECT_EQ(format, Format::XML);
}

// One document, with whether the scanner is expected to read it by itself.
struct ScanCase {
  // Shown in the failure trace to tell which case went wrong.
  const char* what;
  std::string document;
  bool scanned;  // read by the scanner rather than left to expat
};

// The scanner takes the common documents and leaves the rest to expat; where
// it answers, expat gives the same value, and parse always answers as expat.
TEST(PlistXml, ScannerAnswersOnlyAsExpatWould) {
  const std::string prolog =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
      "1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
  // Uses the writer's own output, with escapes in both a key and a value, so that the scanner is
  // held to reading what this library writes.
  const auto written = plist::serialize(
      Value(Dictionary{{"a&b", "x<y>\r\u2032"},
                       {"n", -3},
                       {"r", 0.5},
                       {"t", true},
                       {"d", Data{1, 2}},
                       {"when", plist::Date{10}},
                       {"list", plist::Array{Value(Dictionary{}), Value(plist::Array{})}}}));
  // The documents marked false are of two kinds. Some are well-formed but outside the scanner's
  // subset, such as CDATA, an internal subset, another encoding or a processing instruction.
  // Others are malformed, such as mismatched tags or two roots. Both must leave the scanner
  // without an answer, because it cannot tell the caller which kind it met.
  const ScanCase cases[] = {
      {"our own writing", std::string(written.begin(), written.end()), true},
      {"line ends", "<string>a\r\nb\rc&#13;</string>", true},
      {"mark and single quotes",
       "\xEF\xBB\xBF<?xml version='1.0'?><plist version='1.0'><true/></plist>", true},
      {"comments",
       prolog + "<!-- a --><plist><dict><!--b--><key>k</key><string>x<!--c-->y</string>"
                "</dict></plist><!-- d -->",
       true},
      {"references", "<string>&lt;&gt;&amp;&quot;&apos;&#65;&#x10FFFF;</string>", true},
      {"attributes anywhere", "<plist version=\"1.0\" x=\"1\"><string y = 'z'>s</string></plist>",
       true},
      {"CDATA", "<string><![CDATA[<raw>]]></string>", false},
      {"an internal subset", "<!DOCTYPE plist [<!ELEMENT plist ANY>]><plist><true/></plist>",
       false},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><string>\xE9</string>",
       false},
      {"a processing instruction", "<?app data?><true/>", false},
      {"a longer declaration name", "<?xml version=\"1.0\" encodingx=\"UTF-8\"?><true/>", false},
      {"an entity declaration", "<!DOCTYPE p [<!ENTITY e \"x\">]><string>&e;</string>", false},
      {"an undeclared entity", "<string>&e;</string>", false},
      {"mismatched tags", "<plist><dict></array></plist>", false},
      {"]]> in text", "<string>a]]>b</string>", false},
      {"-- in a comment", "<!-- a -- b --><true/>", false},
      {"a repeated attribute", "<plist a=\"1\" a=\"2\"><true/></plist>", false},
      {"ill-formed UTF-8", "<string>\xC0\xAF</string>", false},
      {"a noncharacter", "<string>\xEF\xBF\xBE</string>", false},
      {"a NUL reference", "<string>&#0;</string>", false},
      {"a control character", "<string>\x01</string>", false},
      {"text after the root", "<true/>x", false},
      {"two roots", "<true/><false/>", false},
      {"unterminated", "<plist><dict><key>k</key>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(c.document.data()),
                          c.document.size());
    const auto scanned = plist::detail::scanXml(bytes);
    const auto expat = plist::detail::parseXmlWithExpat(bytes);
    EXPECT_EQ(scanned.has_value(), c.scanned);
    if (scanned) {
      // Compared only when the scanner answered; an empty answer says nothing about what expat
      // will do.
      EXPECT_EQ(scanned, expat);
    }
    // Holds for every case, including those where both results are empty.
    EXPECT_EQ(plist::parse(bytes), expat);
  }
  EXPECT_EQ(plist::detail::scanXml(std::span(written)), plist::parse(written));
}

// A value with its expected readings as a boolean and as an integer. The two are independent:
// "YES" is true but reads as 0.
struct ReadCase {
  Value value;
  bool boolValue;
  std::int64_t intValue;
};

TEST(PlistValue, FoundationStyleReads) {
  // Reals are cut towards zero, so -2.9 gives -2, and numbers too large stop at the maximum.
  // Strings read as integers skip leading spaces and stop at the first character that is not a
  // digit, so "  42abc" gives 42. As booleans, "000" is false but "007" is true. Data and
  // containers read as false and 0, even when not empty.
  const ReadCase cases[] = {
      {true, true, 1},
      {false, false, 0},
      {0, false, 0},
      {-3, true, -3},
      {2.9, true, 2},
      {-2.9, true, -2},
      {0.0, false, 0},
      {1e300, true, std::numeric_limits<std::int64_t>::max()},
      {"YES", true, 0},
      {"yes", true, 0},
      {"true", true, 0},
      {"T", true, 0},
      {"NO", false, 0},
      {"false", false, 0},
      {"  42abc", true, 42},
      {"-17", true, -17},
      {"+5", true, 5},
      {"0", false, 0},
      {"007", true, 7},
      {"000", false, 0},
      {"abc", false, 0},
      {"", false, 0},
      {"99999999999999999999", true, std::numeric_limits<std::int64_t>::max()},
      {Data{1}, false, 0},
      {Array{1}, false, 0},
      {Dictionary{}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(plist::description(c.value));
    EXPECT_EQ(c.value.boolValue(), c.boolValue);
    EXPECT_EQ(c.value.intValue(), c.intValue);
  }
  EXPECT_EQ(Value("text").stringValue(), "text");
  // Only strings answer stringValue(); a number is not converted to text.
  EXPECT_EQ(Value(5).stringValue(), std::nullopt);
}

// A wrong type gives the same result as a missing key: no string, or a null pointer for
// containers. The boolean lookup does convert, so the string "Y" reads as true. Pointers are
// asserted non-null before they are followed.
TEST(PlistValue, KeyLookupsTreatMissingAndWrongTypesAsAbsent) {
  Dictionary d{{"list", Array{"a"}}, {"dict", Dictionary{{"x", 1}}}, {"flag", "Y"}, {"n", 3}};
  EXPECT_FALSE(plist::boolForKey(d, "missing"));
  EXPECT_EQ(plist::integerForKey(d, "missing"), 0);
  EXPECT_EQ(plist::stringForKey(d, "missing"), std::nullopt);
  EXPECT_EQ(plist::stringForKey(d, "n"), std::nullopt);
  EXPECT_TRUE(plist::boolForKey(d, "flag"));
  ASSERT_NE(plist::arrayForKey(d, "list"), nullptr);
  EXPECT_EQ(plist::arrayForKey(d, "list")->size(), 1u);
  EXPECT_EQ(plist::arrayForKey(d, "dict"), nullptr);
  ASSERT_NE(plist::dictionaryForKey(d, "dict"), nullptr);
  EXPECT_EQ(plist::dictionaryForKey(d, "list"), nullptr);
}

// Above the signed maximum, asInteger() is empty rather than wrapped to a negative number. Below
// it, signedness leaves no trace: an unsigned 5 equals a plain 5.
TEST(PlistValue, UnsignedIntegersAboveInt64Max) {
  Value big(std::numeric_limits<std::uint64_t>::max());
  EXPECT_TRUE(big.isUnsignedInteger());
  EXPECT_EQ(big.asInteger(), std::nullopt);
  EXPECT_EQ(big.asUnsignedInteger(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(Value(std::uint64_t{5}), Value(5));
  EXPECT_EQ(Value(-1).asUnsignedInteger(), std::nullopt);
}

// A string prints bare on its own, but inside a container it is quoted when it holds a space or a
// non-ASCII character, and the latter becomes an escape such as \U00b0. Data prints as hex in
// groups of four bytes, so five bytes give one full group and one short one.
TEST(PlistValue, DescriptionIsWhatPercentAtPrints) {
  EXPECT_EQ(plist::description(Value("plain")), "plain");
  EXPECT_EQ(plist::description(Value(511)), "511");
  EXPECT_EQ(plist::description(Value(true)), "1");
  EXPECT_EQ(plist::description(Value(0.1)), "0.1");
  EXPECT_EQ(plist::description(Value(Date{0})), "2001-01-01 00:00:00 +0000");
  EXPECT_EQ(plist::description(Value(Data{1, 2, 3, 4, 0xAB})), "<01020304 ab>");
  EXPECT_EQ(plist::description(Value(Uid{2})), "<CFKeyedArchiverUID>{value = 2}");
  EXPECT_EQ(plist::description(Value(Array{"a", "b c"})), "(\n    a,\n    \"b c\"\n)");
  EXPECT_EQ(plist::description(Value(Dictionary{{"k", Array{1}}})),
            "{\n    k =     (\n        1\n    );\n}");
  EXPECT_EQ(plist::description(Value(Array{"\u00B0"})), "(\n    \"\\U00b0\"\n)");
}

}  // namespace
