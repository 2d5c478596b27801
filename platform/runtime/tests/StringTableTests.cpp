// Reading string table files in both forms.
#include <Foundation/NSBundle.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks that kg::parseStringTable gives the same kind of dictionary for quoted text in UTF-8 or
// UTF-16 and for a property list in XML or binary form. table() builds the expected dictionaries
// and utf16() encodes text for the byte-order cases. Damaged input raises no error: the parser
// returns the entries read before the damage, or an empty dictionary.
plist::Dictionary table(std::initializer_list<std::pair<const char*, const char*>> entries) {
  plist::Dictionary result;
  for (auto& [key, value] : entries) result[key] = value;
  return result;
}

TEST(StringTable, TextFormCases) {
  struct Case {
    const char* name;
    // A std::string, since the junk row contains a zero byte and passes its length explicitly; a C
    // string would end there.
    std::string text;
    plist::Dictionary expected;
  };
  // In the Unicode row the surrogate pair becomes one four-byte character, while the lone half
  // after it becomes U+FFFD, the bytes EF BF BD. In the broken-entry row "C" is lost although it
  // is well formed, because reading stops at the first bad entry.
  const Case cases[] = {
      {"plain", "\"Cancel\" = \"Annuler\";\n\"OK\" = \"D'accord\";",
       table({{"Cancel", "Annuler"}, {"OK", "D'accord"}})},
      {"comments and spacing",
       "/* Alert */\n// line comment\n  \"A\"=\"1\" ; /* between */ \"B\"\t=\n\"2\";",
       table({{"A", "1"}, {"B", "2"}})},
      {"escapes", R"("q\"uote" = "line\nbreak\ttab\\slash\'";)",
       table({{"q\"uote", "line\nbreak\ttab\\slash'"}})},
      {"unicode escapes", R"("e" = "caf\U00e9 \U2192 \uD83D\uDE00 \uD83D";)",
       table({{"e", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80 \xEF\xBF\xBD"}})},
      {"octal escape", R"("o" = "\101\102";)", table({{"o", "AB"}})},
      {"bytes that are not UTF-8", "\"Pl\xFF\xFFug\" = \"a\xC3\";",
       table({{"Pl\xEF\xBF\xBD\xEF\xBF\xBDug", "a\xEF\xBF\xBD"}})},
      {"bare words", "Done = Fertig;\nkey.name-1 = \"x\";",
       table({{"Done", "Fertig"}, {"key.name-1", "x"}})},
      {"key alone", "\"Same\";", table({{"Same", "Same"}})},
      {"last entry without semicolon", "\"A\" = \"1\";\n\"B\" = \"2\"",
       table({{"A", "1"}, {"B", "2"}})},
      {"broken entry keeps earlier ones", "\"A\" = \"1\";\n\"B\" \"2\";\n\"C\" = \"3\";",
       table({{"A", "1"}})},
      {"unterminated string", "\"A\" = \"1\";\n\"B\" = \"2", table({{"A", "1"}})},
      {"unterminated comment", "\"A\" = \"1\"; /* open", table({{"A", "1"}})},
      {"utf-8 with byte-order mark", "\xEF\xBB\xBF\"A\" = \"\xC3\xA4\";",
       table({{"A", "\xC3\xA4"}})},
      {"empty", "", {}},
      {"binary junk", std::string("\x01\x02\x00\xFF", 4), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kg::parseStringTable(c.text), c.expected);
  }
}

// Writes the byte-order mark and then two bytes for each unit: U+00E4 becomes 00 E4 in big-endian
// order and E4 00 in little-endian. Surrogate pairs pass through as two units.
std::string utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

TEST(StringTable, Utf16TextInBothByteOrders) {
  std::u16string text = u"\"Cancel\" = \"Abbruch \u00e4 \U0001F600\";";
  auto expected = table({{"Cancel", "Abbruch \xC3\xA4 \xF0\x9F\x98\x80"}});
  EXPECT_EQ(kg::parseStringTable(utf16(text, false)), expected);
  EXPECT_EQ(kg::parseStringTable(utf16(text, true)), expected);
}

TEST(StringTable, PropertyListFormKeepsOnlyStrings) {
  // Count is a number, so it is missing from the expected table.
  plist::Dictionary content{{"OK", "Okay"}, {"Count", 3}, {"Cancel", "Abbrechen"}};
  auto expected = table({{"OK", "Okay"}, {"Cancel", "Abbrechen"}});
  for (auto format : {plist::Format::XML, plist::Format::Binary}) {
    auto bytes = plist::serialize(plist::Value(content), format);
    EXPECT_EQ(kg::parseStringTable(std::string(bytes.begin(), bytes.end())), expected);
  }
  // A valid list whose root is an array has no keys to offer and gives an empty table.
  EXPECT_EQ(kg::parseStringTable("<?xml version=\"1.0\"?><plist><array/></plist>"),
            plist::Dictionary{});
  EXPECT_EQ(kg::parseStringTable("bplist00 truncated"), plist::Dictionary{});
}

}  // namespace
