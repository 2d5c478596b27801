// Hostile property lists: each reads as nothing (and as an empty file), and
// none crashes, leaks or trips a sanitizer.
#include <KGDeviceFiles/PlistFile.h>
#include <KGPropertyList/Plist.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void appendBigEndian(Bytes& out, std::uint64_t value, int width) {
  for (int i = width; i-- > 0;) {
    // Shifting a 64-bit value by 64 bits or more is undefined, so bytes beyond the eighth are
    // written as 0. The nine-byte offsets case needs this: a width of 9 puts one zero byte ahead
    // of the value.
    out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
  }
}

// A binary list from raw object bytes, with every trailer field chosen by the test.
struct Binary {
  std::vector<Bytes> objects;
  int offsetSize = 1;
  int refSize = 1;
  std::optional<std::uint64_t> count;  // default: objects.size()
  std::uint64_t top = 0;
  std::optional<std::uint64_t> tableOffset;    // default: where the table is
  std::vector<std::uint64_t> offsetOverrides;  // replaces the first offsets

  // Lays out the header, the objects, the offset table and a 32-byte trailer. The defaults give a
  // consistent file, so a case that changes one field is wrong in that field alone. The single
  // object {0x10, 0x01} gives 8 + 2 + 1 + 32 = 43 bytes, with the object at offset 8 and the table
  // at 10.
  Bytes build() const {
    Bytes out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
      offsets.push_back(out.size());
      out.insert(out.end(), object.begin(), object.end());
    }
    // Surplus overrides are ignored, so the table still has one offset for each object.
    for (std::size_t i = 0; i < offsetOverrides.size() && i < offsets.size(); ++i) {
      offsets[i] = offsetOverrides[i];
    }
    std::uint64_t table = out.size();
    for (auto offset : offsets) appendBigEndian(out, offset, offsetSize);
    // The trailer starts with six filler bytes, then the two widths, then the count, the top
    // object and the table's place, at eight bytes each.
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(offsetSize));
    out.push_back(static_cast<std::uint8_t>(refSize));
    appendBigEndian(out, count.value_or(objects.size()), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, tableOffset.value_or(table), 8);
    return out;
  }
};

Binary withObjects(std::vector<Bytes> objects) {
  Binary b;
  b.objects = std::move(objects);
  return b;
}

Bytes text(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

Bytes nestedXml(int depth) {
  std::string s = "<plist>";
  for (int i = 0; i < depth; ++i) s += "<array>";
  for (int i = 0; i < depth; ++i) s += "</array>";
  return text(s + "</plist>");
}

// Arrays that each reference the next one twice down to `leaf`: 2^levels
// copies of it from a small file.
Bytes doublingReferences(int levels, Bytes leaf, int offsetSize = 2) {
  Binary b;
  b.refSize = 2;
  b.offsetSize = offsetSize;
  // Array i refers to object i + 1 twice, and the leaf comes last, at index `levels`. Three
  // levels, for example, give 2, 4 and then 8 paths to the one leaf.
  for (int i = 0; i < levels; ++i) {
    Bytes array{0xA2};
    appendBigEndian(array, i + 1, 2);
    appendBigEndian(array, i + 1, 2);
    b.objects.push_back(array);
  }
  b.objects.push_back(std::move(leaf));
  return b.build();
}

struct HostileCase {
  const char* name;
  Bytes bytes;
};

// Builds the inputs that `parse` must refuse, each named for the trace. They run from broken
// headers and trailers through binary objects to XML, and the file tests reuse them.
std::vector<HostileCase> hostileCases() {
  std::vector<HostileCase> cases;
  auto add = [&](const char* name, Bytes bytes) { cases.push_back({name, std::move(bytes)}); };
  add("empty", {});
  add("one byte", {'b'});
  add("one angle bracket", {'<'});
  add("magic only", text("bplist00"));
  add("magic and a short trailer", text("bplist00\x08\x00\x00\x00"));

  // The fixed seed gives the same garbage on each run, so a failure can be repeated.
  std::mt19937 random(2011);
  Bytes garbage(4096);
  for (auto& byte : garbage) byte = static_cast<std::uint8_t>(random());
  add("garbage", garbage);
  Bytes garbageAfterMagic = text("bplist00");
  garbageAfterMagic.insert(garbageAfterMagic.end(), garbage.begin(), garbage.end());
  add("garbage after the magic", garbageAfterMagic);

  Binary one = withObjects({{0x10, 0x01}});
  Binary tableOutside = one;
  tableOutside.tableOffset = 1u << 20;
  add("offset table outside the file", tableOutside.build());
  Binary tableInTrailer = one;
  // The file has 43 bytes, so this is offset 35: inside the file, but within the trailer's own
  // last field. A check against the file size alone would let it through.
  tableInTrailer.tableOffset = one.build().size() - 8;
  add("offset table inside the trailer", tableInTrailer.build());
  Binary offsetOutside = one;
  offsetOutside.offsetOverrides = {0xF0};
  add("object offset outside the file", offsetOutside.build());
  Binary offsetInHeader = one;
  offsetInHeader.offsetOverrides = {3};
  add("object offset into the header", offsetInHeader.build());
  Binary offsetIntoTable = one;
  // Offset 10 is the first byte after the object, where the table begins.
  offsetIntoTable.offsetOverrides = {10};
  add("object offset into the offset table", offsetIntoTable.build());
  Binary zeroOffsets = one;
  zeroOffsets.offsetSize = 0;
  add("zero-width offsets", zeroOffsets.build());
  // The array names object 1, which exists, so the reference width of 0 is the only thing wrong.
  Binary zeroRefs = withObjects({{0xA1, 0x01}, {0x10, 0x01}});
  zeroRefs.refSize = 0;
  add("zero-width references", zeroRefs.build());
  Binary wideOffsets = one;
  wideOffsets.offsetSize = 9;
  add("nine-byte offsets", wideOffsets.build());
  Binary topOutside = one;
  topOutside.top = 1;
  add("top object outside the table", topOutside.build());
  // These counts aim at overflow in size checks. With the table at 10 and one-byte offsets, an end
  // computed as 10 + (2^64 - 1) wraps to 9, which looks as if it lay within the 43-byte file.
  for (std::uint64_t count : {std::uint64_t{1} << 32, (std::uint64_t{1} << 32) - 1,
                              ~std::uint64_t{0}, ~std::uint64_t{0} - 1}) {
    Binary huge = one;
    huge.count = count;
    add("object count near 2^32 or 2^64", huge.build());
  }
  struct WideCount {
    std::uint8_t marker;  // integer marker of the count: 4 or 8 bytes
    int width;
    std::uint64_t count;
  };
  // The same idea for the counts inside objects. UTF-16 strings take two bytes for each unit, so a
  // length of 2^63 asks for 2^64 bytes, which wraps to 0 in 64 bits.
  for (auto [marker, width, count] :
       {WideCount{0x12, 4, 0xFFFFFFFF}, WideCount{0x12, 4, 0xFFFFFFFE},
        WideCount{0x13, 8, std::uint64_t{1} << 32}, WideCount{0x13, 8, std::uint64_t{1} << 63},
        WideCount{0x13, 8, ~std::uint64_t{0}}}) {
    // The high four bits of the first byte give the kind, and a low half of 0x0F says that the
    // count follows as an integer object. An array, kind 0xA, thus starts with 0xAF. The
    // init-captures are there because not every compiler lets a lambda capture structured bindings
    // directly.
    auto object = [&, marker = marker, width = width, count = count](std::uint8_t kind) {
      Bytes bytes{static_cast<std::uint8_t>(kind << 4 | 0x0F), marker};
      appendBigEndian(bytes, count, width);
      bytes.push_back(1);
      return bytes;
    };
    add("array count near 2^32 or 2^64", withObjects({object(0xA), {0x10, 0x01}}).build());
    add("dictionary count near 2^32 or 2^64", withObjects({object(0xD), {0x51, 'k'}}).build());
    add("string length near 2^32 or 2^64", withObjects({object(0x6)}).build());
    add("ASCII string length near 2^32 or 2^64", withObjects({object(0x5)}).build());
    add("data length near 2^32 or 2^64", withObjects({object(0x4)}).build());
  }
  add("reference outside the object table", withObjects({{0xA1, 0x07}}).build());
  add("dictionary value outside the object table",
      withObjects({{0xD1, 0x01, 0x09}, {0x51, 'k'}}).build());
  // Object 0 is an array whose one element is object 0. The offsets and references here and in the
  // next two cases are all in range, so only a check on the nesting can stop a reader from going
  // round forever.
  add("array containing itself", withObjects({{0xA1, 0x00}}).build());
  add("dictionary containing itself", withObjects({{0xD1, 0x01, 0x00}, {0x51, 'k'}}).build());
  add("two arrays containing each other", withObjects({{0xA1, 0x01}, {0xA1, 0x00}}).build());
  add("dictionary key that is not a string",
      withObjects({{0xD1, 0x01, 0x01}, {0x10, 0x01}}).build());
  // About a kilobyte: the arrays, then a string of 800 bytes as the leaf.
  Bytes mediumString{0x5F, 0x11};
  appendBigEndian(mediumString, 800, 2);
  mediumString.resize(mediumString.size() + 800, 'x');
  add("references expanding into 2^40 values", doublingReferences(40, mediumString));
  // 2^13 copies of a 60 000-byte string: about 500 MB from 60 KB.
  Bytes longString{0x5F, 0x12};
  appendBigEndian(longString, 60000, 4);
  longString.resize(longString.size() + 60000, 'x');
  add("references copying one long string into 500 MB", doublingReferences(13, longString, 4));
  Binary deep;
  // Array i holds only object i + 1, and the `false` after the loop, object 600, ends the chain.
  // Indices above 255 and offsets up to 1808 need the two-byte widths set below.
  for (int i = 0; i < 600; ++i) {
    Bytes array{0xA1};
    appendBigEndian(array, i + 1, 2);
    deep.objects.push_back(array);
  }
  deep.objects.push_back({0x08});
  deep.refSize = 2;
  deep.offsetSize = 2;
  add("binary nested 600 levels deep", deep.build());
  // 0x61 announces one UTF-16 unit, and 0xD800 is half of a surrogate pair without its partner.
  // The next case has the other half, after a plain letter.
  add("binary lone high surrogate", withObjects({{0x61, 0xD8, 0x00}}).build());
  add("binary lone low surrogate", withObjects({{0x62, 0x00, 'a', 0xDC, 0x00}}).build());
  add("binary non-ASCII byte in an ASCII string", withObjects({{0x51, 0xE9}}).build());
  // Sixteen bytes follow 0x14. The upper eight hold 1 and the lower eight hold 0, which makes
  // 2^64, one more than an unsigned 64-bit integer can hold.
  add("binary 128-bit integer beyond 64 bits",
      withObjects({{0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}}).build());
  add("binary null object", withObjects({{0x00}}).build());
  add("binary fill byte", withObjects({{0x0F}}).build());
  // 0x84 means a UID of five bytes; these give 2^32, the first value that does not fit 32 bits.
  add("binary UID wider than 32 bits", withObjects({{0x84, 1, 0, 0, 0, 0}}).build());
  add("binary set", withObjects({{0xC0}}).build());
  // 0x23 promises eight bytes of real number, but the object has only one.
  add("binary truncated real", withObjects({{0x23, 0x40}}).build());

  add("XML nested 200 000 levels deep", nestedXml(200000));
  add("XML nested 513 levels deep", nestedXml(513));
  add("XML internal entity",
      text("<!DOCTYPE plist [<!ENTITY e \"expanded\">]><plist><string>&e;</string></plist>"));
  // Fully expanded this is only 8 * 8 * 10 = 640 characters, so a limit on size would not catch
  // it; the entities themselves must be refused.
  add("XML billion laughs",
      text("<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><plist><string>&c;</string></plist>"));
  add("XML external entity", text("<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                  "<plist><string>&x;</string></plist>"));
  add("XML undefined entity with an external DTD",
      text("<!DOCTYPE plist SYSTEM "
           "\"PropertyList-1.0.dtd\"><plist><string>&nope;</string></plist>"));
  // 0xC0 0xAF spells "/" in two bytes although it fits in one. UTF-8 forbids such longer forms,
  // since they would get a character past a search for its usual byte.
  add("XML overlong slash", text("<plist><string>\xC0\xAF</string></plist>"));
  add("XML overlong three-byte", text("<plist><string>\xE0\x80\xAF</string></plist>"));
  // These three bytes would decode to U+D800, a surrogate, which UTF-8 may not carry.
  add("XML lone surrogate in UTF-8", text("<plist><string>\xED\xA0\x80</string></plist>"));
  add("XML surrogate character reference", text("<plist><string>&#xD800;</string></plist>"));
  add("XML beyond U+10FFFF", text("<plist><string>\xF4\x90\x80\x80</string></plist>"));
  add("XML unterminated", text("<plist><dict><key>a</key><string>b</string>"));
  add("XML unterminated string", text("<plist><string>abc"));
  add("XML key without value", text("<plist><dict><key>a</key></dict></plist>"));
  add("XML value without key", text("<plist><dict><string>a</string></dict></plist>"));
  add("XML two roots", text("<plist><true/><false/></plist>"));
  add("XML empty plist", text("<plist></plist>"));
  add("XML unknown element", text("<plist><nonsense/></plist>"));
  add("XML element inside a string", text("<plist><string>a<b/></string></plist>"));
  add("XML text between elements", text("<plist><array>stray</array></plist>"));
  // This is 2^64, one above the largest unsigned 64-bit value; the next case is one below the
  // smallest signed one.
  add("XML integer beyond 64 bits", text("<plist><integer>18446744073709551616</integer></plist>"));
  add("XML integer below INT64_MIN",
      text("<plist><integer>-9223372036854775809</integer></plist>"));
  add("XML integer with junk", text("<plist><integer>12abc</integer></plist>"));
  add("XML real with junk", text("<plist><real>1.5x</real></plist>"));
  add("XML bad date", text("<plist><date>2011-13-01T00:00:00Z</date></plist>"));
  add("XML bad base64", text("<plist><data>@@@@</data></plist>"));
  add("XML content in true", text("<plist><true>no</true></plist>"));
  // Spelled out byte by byte because a string view made from a literal ends at its first NUL.
  add("XML NUL byte", Bytes{'<', 'p', 'l', 'i', 's', 't', '>', 0, '<', '/', 'p', '>'});
  return cases;
}

TEST(PlistHostile, EveryHostileInputReadsAsNothing) {
  for (const auto& c : hostileCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(plist::parse(c.bytes).has_value());
  }
}

TEST(PlistHostile, EveryTruncationOfAValidFileReadsAsNothing) {
  // The mixture is meant to reach many object kinds: the degree sign is not ASCII, and 2^40 does
  // not fit a 32-bit integer.
  plist::Value value =
      plist::Dictionary{{"list", plist::Array{"a", "\u00B0", 1, 2.5, true, plist::Data{1, 2}}},
                        {"nested", plist::Dictionary{{"k", std::int64_t{1} << 40}}}};
  for (auto format : {plist::Format::Binary, plist::Format::XML}) {
    auto bytes = plist::serialize(value, format);
    // Only the final newline of XML may go.
    std::size_t whole = format == plist::Format::XML ? bytes.size() - 1 : bytes.size();
    // `whole` itself is left out, as that length is a complete file; size 0 covers the empty
    // input.
    for (std::size_t size = 0; size < whole; ++size) {
      SCOPED_TRACE(size);
      EXPECT_FALSE(plist::parse(std::span(bytes.data(), size)).has_value());
    }
  }
}

// A flipped byte may still give a valid list, such as one with another letter in a string, so no
// result is expected either way. The masks change the lowest bit, the highest bit or all eight.
TEST(PlistHostile, FlippedBytesNeverCrash) {
  plist::Value value = plist::Dictionary{{"list", plist::Array{"a", "\u2032", 1, 2.5}},
                                         {"data", plist::Data(40, 9)}};
  auto bytes = plist::serialize(value, plist::Format::Binary);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      auto copy = bytes;
      copy[i] ^= flip;
      auto result = plist::parse(copy);
      // What did parse must also be fit to write, so a value damaged inside does not go unnoticed.
      if (result) (void)plist::serialize(*result, plist::Format::Binary);
    }
  }
}

class HostileFiles : public kg::testing::TemporaryDeviceTest {};

TEST_F(HostileFiles, ReadAsEmptyCollections) {
  const char* path = "/var/mobile/Library/Preferences/hostile.plist";
  for (const auto& c : hostileCases()) {
    SCOPED_TRACE(c.name);
    // The bytes go to disk as they stand, without passing through the serializer.
    ASSERT_TRUE(kg::writeFileAtomically(path, c.bytes));
    EXPECT_TRUE(plist::readDictionary(path).empty());
    EXPECT_TRUE(plist::readArray(path).empty());
  }
}

// A well-formed list with the wrong kind of root reads as empty, while the reader for the right
// kind finds its one entry. The string root at the end suits neither reader.
TEST_F(HostileFiles, WrongRootTypeReadsAsEmpty) {
  const char* path = "/var/mobile/Library/Preferences/wrong.plist";
  ASSERT_TRUE(plist::writeFile(path, plist::Array{"a"}));
  EXPECT_TRUE(plist::readDictionary(path).empty());
  EXPECT_EQ(plist::readArray(path).size(), 1u);
  ASSERT_TRUE(plist::writeFile(path, plist::Dictionary{{"a", 1}}, plist::Format::Binary));
  EXPECT_TRUE(plist::readArray(path).empty());
  EXPECT_EQ(plist::readDictionary(path).size(), 1u);
  ASSERT_TRUE(plist::writeFile(path, plist::Value("just a string")));
  EXPECT_TRUE(plist::readArray(path).empty());
  EXPECT_TRUE(plist::readDictionary(path).empty());
}

}  // namespace
