// XML property lists. Documents in the form this system and its peers write
// are read by the scanner; expat reads the rest (other encodings, internal
// DTD subsets, CDATA sections) as a stream. Both build through PlistBuilder.
#include <KGCore/TextCodings.h>
#include <KGCore/Unicode.h>
#include <KGPropertyList/Codec.h>
#include <KGPropertyList/NumberText.h>
#include <expat.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <random>

#include "PlistBuilder.h"

namespace plist::detail {

namespace {

// Data is written in lines of this many base64 digits.
constexpr std::size_t kDataLineLength = 68;

// One per process: every parser gets it, so none draws its own from the
// system's random source, while documents still cannot be crafted against it.
unsigned long processHashSalt() {
  // Initialised once, on the first call; the language makes concurrent first calls wait, so every
  // thread sees the same salt.
  static const unsigned long salt = [] {
    std::random_device random;
    unsigned long value = (static_cast<unsigned long>(random()) << 32) ^ random();
    // Expat takes a salt of zero as a request to make its own, so zero is replaced by 1.
    return value ? value : 1;
  }();
  return salt;
}

// Making an expat parser costs more than reading a small list with it, so
// each thread keeps one and resets it between documents.
class ReusedParser {
 public:
  ~ReusedParser() {
    if (parser_) XML_ParserFree(parser_);
  }
  // The thread's parser, reset, or a new one while the thread's is in use.
  XML_Parser take() {
    // While busy_ is set, a second reader on the same thread gets a parser of its own. The same
    // happens if the reset fails; the kept parser is then neither lent nor marked busy.
    if (busy_ || (parser_ && !XML_ParserReset(parser_, nullptr))) return XML_ParserCreate(nullptr);
    if (!parser_) parser_ = XML_ParserCreate(nullptr);
    busy_ = parser_ != nullptr;
    return parser_;
  }
  // A parser that has read a large document gives back its buffers.
  void give(XML_Parser parser, bool large) {
    // Ownership is told by the pointer: a parser other than the kept one was made for a single
    // reader and is freed here. busy_ is left alone, because the kept parser may still be lent
    // out.
    if (parser != parser_) {
      if (parser) XML_ParserFree(parser);
      return;
    }
    busy_ = false;
    if (large) {
      XML_ParserFree(parser_);
      // Null makes the next take() create a parser instead of resetting a freed one.
      parser_ = nullptr;
    }
  }

 private:
  XML_Parser parser_ = nullptr;
  bool busy_ = false;
};

thread_local ReusedParser reusedParser;

// 1048576 bytes. The comparison with it is strict, so a document of exactly this size still keeps
// the parser.
constexpr std::size_t kLargeDocument = 1 << 20;

// Reads one document by letting expat's callbacks drive builder_. The constructor borrows a parser
// and the destructor returns it. Expat holds the address of this object as user data, so it must
// not be copied or moved. An instance serves one read(), since nothing resets the parser or the
// builder between calls.
class XmlReader {
 public:
  XmlReader() : parser_(reusedParser.take()) {
    if (!parser_) return;
    // XML_ParserReset drops the salt, the user data and these handlers, so they are set again for
    // each document. The salt has to be in place before parsing starts.
    XML_SetHashSalt(parser_, processHashSalt());
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlReader::onStart, &XmlReader::onEnd);
    XML_SetCharacterDataHandler(parser_, &XmlReader::onText);
    // Entities beyond the predefined five are refused outright: no expansion
    // bombs, no external fetches.
    XML_SetEntityDeclHandler(parser_, &XmlReader::onEntityDeclaration);
    // When a DOCTYPE names an external DTD that is not read, expat does not treat an undeclared
    // reference such as &e; as an error but reports it as skipped. Without this handler it would
    // silently vanish from the text.
    XML_SetSkippedEntityHandler(parser_, &XmlReader::onSkippedEntity);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~XmlReader() { reusedParser.give(parser_, readBytes_ > kLargeDocument); }
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  std::optional<Value> read(std::span<const std::uint8_t> bytes) {
    if (!parser_) return std::nullopt;
    readBytes_ = bytes.size();
    // XML_Parse takes its length as an int, so larger input goes in pieces of at most 1073741823
    // bytes. A document of 2684354560 bytes takes three calls, the last with 536870914 bytes.
    constexpr std::size_t kChunk = std::numeric_limits<int>::max() / 2;
    std::size_t offset = 0;
    // The body runs at least once, so empty input still reaches expat as a final piece of length 0
    // and is refused for having no root element.
    do {
      std::size_t length = std::min(kChunk, bytes.size() - offset);
      bool last = offset + length == bytes.size();
      auto status = XML_Parse(parser_, reinterpret_cast<const char*>(bytes.data() + offset),
                              static_cast<int>(length), last);
      if (status != XML_STATUS_OK || builder_.failed()) return std::nullopt;
      offset += length;
    } while (offset < bytes.size());
    // Reached only after expat accepted the final piece, so the document is known to be
    // well-formed before the builder hands over its value.
    return builder_.finish();
  }

 private:
  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**) {
    auto* reader = static_cast<XmlReader*>(self);
    reader->builder_.start(name);
    reader->stopIfFailed();
  }
  static void XMLCALL onEnd(void* self, const XML_Char* name) {
    auto* reader = static_cast<XmlReader*>(self);
    reader->builder_.end(name);
    reader->stopIfFailed();
  }
  // Expat may deliver one stretch of text in several calls, splitting at line ends and references,
  // so a call does not mean a complete string. The text is not null-terminated; length bounds it.
  static void XMLCALL onText(void* self, const XML_Char* text, int length) {
    auto* reader = static_cast<XmlReader*>(self);
    reader->builder_.characters(std::string_view(text, length));
    reader->stopIfFailed();
  }
  static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*,
                                          const XML_Char*) {
    static_cast<XmlReader*>(self)->builder_.fail();
    static_cast<XmlReader*>(self)->stopIfFailed();
  }
  static void XMLCALL onSkippedEntity(void* self, const XML_Char*, int) {
    static_cast<XmlReader*>(self)->builder_.fail();
    static_cast<XmlReader*>(self)->stopIfFailed();
  }

  // Handlers cannot return an error, so a failed builder aborts the parse from here, and XML_Parse
  // then reports an error to read(). Expat may still make a callback after a stop, and stopped_
  // keeps that from stopping it twice. XML_FALSE makes the stop final rather than a pause.
  void stopIfFailed() {
    if (builder_.failed() && !stopped_) {
      stopped_ = true;
      XML_StopParser(parser_, XML_FALSE);
    }
  }

  XML_Parser parser_;
  std::size_t readBytes_ = 0;
  PlistBuilder builder_;
  bool stopped_ = false;
};

// Characters XML 1.0 allows, on a code point decoded from valid UTF-8.
bool isXmlCharacter(char32_t cp) {
  if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
  // Valid UTF-8 cannot encode surrogates or go above U+10FFFF, so these two are the only other
  // exclusions.
  return cp != 0xFFFE && cp != 0xFFFF;
}

// Decodes the code point at i and moves i past it. The text must be valid UTF-8, since neither
// continuation bytes nor the end are checked. For C2 B0 the length is 2, the mask 0x7F >> 2 is
// 0x1F, the lead gives 2, and (2 << 6) | 0x30 is U+00B0.
char32_t decode(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return text[i++];
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t cp = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  i += length;
  return cp;
}

// Builds the document in out_ in one recursive walk. level is the number of leading tabs; the root
// starts at 0, level with the plist tag, and each container adds one for its contents.
class XmlWriter {
 public:
  std::vector<std::uint8_t> write(const Value& root) {
    out_.reserve(1024);
    out_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    value(root, 0);
    out_ += "</plist>\n";
    return std::vector<std::uint8_t>(out_.begin(), out_.end());
  }

 private:
  void indent(int level) { out_.append(level, '\t'); }

  void escaped(const std::string& raw) {
    if (kg::unicode::isValidUtf8(raw)) return escapedUtf8(raw);
    escapedUtf8(kg::unicode::repairUtf8(raw));
  }

  // Plain runs go out whole; only markup, carriage returns and the
  // characters XML cannot carry are replaced.
  void escapedUtf8(std::string_view text) {
    // run marks the first byte not yet written. For "a&b", the ampersand at 1 writes "a" and
    // "&amp;" and moves run to 2; the append after the loop writes "b".
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
      const auto c = static_cast<unsigned char>(text[i]);
      std::string_view replacement;
      std::size_t length = 1;
      if (c == '&') {
        replacement = "&amp;";
      } else if (c == '<') {
        replacement = "&lt;";
      } else if (c == '>') {
        // Escaping this everywhere keeps "]]>" out of the text, where XML forbids it.
        replacement = "&gt;";
      } else if (c == '\r') {
        // A raw carriage return would be normalised to a line feed on reading; a character
        // reference is exempt from that.
        replacement = "&#13;";
      } else if (c < 0x20 && c != '\t' && c != '\n') {
        replacement = "\uFFFD";
      } else if (c == 0xEF &&
                 (text.substr(i + 1, 2) == "\xBF\xBE" || text.substr(i + 1, 2) == "\xBF\xBF")) {
        replacement = "\uFFFD";  // U+FFFE and U+FFFF
        // Both characters take three bytes in UTF-8, and all three must be skipped or stray
        // continuation bytes would follow the replacement.
        length = 3;
      } else {
        ++i;
        continue;
      }
      out_.append(text, run, i - run);
      out_ += replacement;
      i += length;
      run = i;
    }
    out_.append(text, run, text.size() - run);
  }

  // Only the text is escaped; the tag goes out as given. No line break or indent is put inside the
  // element, because it would become part of a string's content.
  void element(const char* tag, const std::string& text, int level) {
    indent(level);
    out_ += '<';
    out_ += tag;
    out_ += '>';
    escaped(text);
    out_ += "</";
    out_ += tag;
    out_ += ">\n";
  }

  void data(const Data& bytes, int level) {
    indent(level);
    out_ += "<data>\n";
    const std::string text = kg::codings::base64Encoded(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // 68 digits are 17 groups of four, or 51 bytes, so a full line never splits a group. 102 bytes
    // give 136 digits and two lines. append stops at the end of the text, which covers a short
    // last line.
    for (std::size_t at = 0; at < text.size(); at += kDataLineLength) {
      indent(level);
      out_.append(text, at, kDataLineLength);
      out_ += '\n';
    }
    indent(level);
    out_ += "</data>\n";
  }

  void value(const Value& v, int level) {
    switch (v.type()) {
      case Type::String:
        return element("string", *v.asString(), level);
      case Type::Integer:
        // asInteger() is empty for values above the signed maximum, so those must take the
        // unsigned branch before anything is dereferenced.
        return element("integer",
                       v.isUnsignedInteger() ? std::to_string(*v.asUnsignedInteger())
                                             : std::to_string(*v.asInteger()),
                       level);
      case Type::Real:
        return element("real", shortestRealText(*v.asReal()), level);
      case Type::Boolean:
        indent(level);
        out_ += *v.asBoolean() ? "<true/>\n" : "<false/>\n";
        return;
      case Type::Date:
        return element("date", dateText(*v.asDate()), level);
      case Type::Data:
        return data(*v.asData(), level);
      // XML has no UID element. It is written as the one-entry dictionary that uidOfDictionary
      // recognises.
      case Type::Uid:
        indent(level);
        out_ += "<dict>\n";
        element("key", kUidKey, level + 1);
        element("integer", std::to_string(v.asUid()->value), level + 1);
        indent(level);
        out_ += "</dict>\n";
        return;
      case Type::Array:
        if (v.asArray()->empty()) {
          indent(level);
          out_ += "<array/>\n";
          return;
        }
        indent(level);
        out_ += "<array>\n";
        for (const auto& element : *v.asArray()) value(element, level + 1);
        indent(level);
        out_ += "</array>\n";
        return;
      case Type::Dictionary:
        if (v.asDictionary()->empty()) {
          indent(level);
          out_ += "<dict/>\n";
          return;
        }
        indent(level);
        out_ += "<dict>\n";
        for (const auto& [key, element] : *v.asDictionary()) {
          // The loop variable hides the method of the same name, hence this->.
          this->element("key", key, level + 1);
          value(element, level + 1);
        }
        indent(level);
        out_ += "</dict>\n";
        return;
    }
  }

  static std::string dateText(const Date& date) {
    // Rounds down rather than towards zero, so half a second before 1970 becomes
    // 1969-12-31T23:59:59Z.
    double seconds = std::floor(date.unixTime());
    std::tm utc{};
    // Within these bounds the cast is defined and the year, at most about 2.1 billion, fits the
    // int in tm. Infinities and NaN fail the test and fall back to time 0.
    std::time_t time =
        seconds > -6.7e16 && seconds < 6.7e16 ? static_cast<std::time_t>(seconds) : 0;
    gmtime_r(&time, &utc);
    return formatC("%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                   utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  }

  std::string out_;
};

// The validity check comes first because decode() relies on it. A false result means escapedUtf8
// would replace a character, so the text would not read back the same.
bool stringFitsXml(const std::string& text) {
  if (!kg::unicode::isValidUtf8(text)) return true;  // repaired the same way by either form
  std::size_t i = 0;
  while (i < text.size()) {
    if (!isXmlCharacter(decode(text, i))) return false;
  }
  return true;
}

// The XML form writes a date as whole seconds with a four-digit year, so one
// outside years 0000 to 9999 would become a text no reader accepts (and NaN
// would become 1970).
bool dateFitsXml(const Date& date) {
  constexpr double kFirst = -62167219200;  // 0000-01-01T00:00:00Z
  constexpr double kEnd = 253402300800;    // 10000-01-01T00:00:00Z
  double seconds = date.unixTime();
  // The end is exclusive, so a fraction within the last second of 9999 still fits once dateText
  // rounds it down. NaN fails both comparisons.
  return seconds >= kFirst && seconds < kEnd;
}

}  // namespace

std::optional<Value> parseXmlWithExpat(std::span<const std::uint8_t> bytes) {
  return XmlReader().read(bytes);
}

// An empty answer from the scanner may mean malformed or merely outside its subset, so expat
// starts again from the first byte and has the final say.
std::optional<Value> parseXml(std::span<const std::uint8_t> bytes) {
  if (auto scanned = scanXml(bytes)) return scanned;
  return parseXmlWithExpat(bytes);
}

// Does not check fitsXml: values that do not fit are still written, with loss.
std::vector<std::uint8_t> serializeXml(const Value& value) {
  return XmlWriter().write(value);
}

// Gives a UID only for a single entry under kUidKey holding an integer from 0 to 4294967295. A
// negative number, 4294967296, another type or a second entry leaves it an ordinary dictionary.
std::optional<Uid> uidOfDictionary(const Dictionary& dictionary) {
  if (dictionary.size() != 1) return std::nullopt;
  const Value* value = valueForKey(dictionary, kUidKey);
  auto integer = value ? value->asUnsignedInteger() : std::nullopt;
  if (!integer || *integer > UINT32_MAX) return std::nullopt;
  return Uid{static_cast<std::uint32_t>(*integer)};
}

// Tells whether the value would survive the XML form, searching containers recursively and
// stopping at the first misfit. Dictionary keys are held to the same rule as strings.
bool fitsXml(const Value& value) {
  switch (value.type()) {
    case Type::String:
      return stringFitsXml(*value.asString());
    case Type::Date:
      return dateFitsXml(*value.asDate());
    case Type::Array:
      for (const auto& element : *value.asArray()) {
        if (!fitsXml(element)) return false;
      }
      return true;
    case Type::Dictionary:
      if (uidOfDictionary(*value.asDictionary())) return false;  // it would read back as a UID
      for (const auto& [key, element] : *value.asDictionary()) {
        if (!stringFitsXml(key) || !fitsXml(element)) return false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace plist::detail
