// XML property lists. The reader is expat driven as a stream: containers
// being built live on an explicit stack, so nesting depth costs heap, not
// call stack, and is cut off at kMaxDepth.
#include <KGFoundation/Unicode.h>
#include <expat.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <random>

#include "Codec.h"
#include "NumberText.h"

namespace plist::detail {

namespace {

// Used in both directions: decodeBase64 takes a character's position here as its 6-bit value, and
// XmlWriter::data indexes with such a value.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Each character adds 6 bits, and a byte comes out once 8 or more are waiting. In "QUI=", Q is 16
// and U is 20, which makes 1044 in 12 bits; shifted right by 4 that is 65, and the 4 bits kept
// join I (8) to give 66, so the bytes are "AB".
std::optional<Data> decodeBase64(std::string_view text) {
  Data out;
  out.reserve(text.size() * 3 / 4);
  std::uint32_t accumulator = 0;
  int bits = 0;
  bool padding = false;
  for (char c : text) {
    if (isXmlSpace(c)) continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    // strchr also matches the table's terminating null, which would give a NUL in the text the
    // value 64, so NUL is ruled out first.
    const char* found = c ? std::strchr(kBase64, c) : nullptr;
    // After the first "=" only whitespace and more "=" may follow.
    if (!found || padding) return std::nullopt;
    accumulator = (accumulator << 6) | static_cast<std::uint32_t>(found - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // The cast keeps the low 8 bits, dropping those of bytes already emitted.
      out.push_back(static_cast<std::uint8_t>(accumulator >> bits));
    }
  }
  return out;
}

// Consumes exactly `count` leading decimal digits; on failure the view is left as it was.
std::optional<int> digits(std::string_view& text, int count) {
  if (text.size() < static_cast<std::size_t>(count)) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return value;
}

// "YYYY[-MM[-DD[THH[:MM[:SS]]]]]Z", always UTC.
std::optional<Date> parseDate(std::string_view text) {
  while (!text.empty() && isXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlSpace(text.back())) text.remove_suffix(1);
  // Parts left out keep these defaults, so "2009-06Z" reads as midnight on 1 June 2009.
  int fields[6] = {0, 1, 1, 0, 0, 0};
  constexpr char kSeparators[] = {'-', '-', 'T', ':', ':'};
  auto year = digits(text, 4);
  if (!year) return std::nullopt;
  fields[0] = *year;
  // Stops at the first character that is not the separator due at this position; what is left then
  // has to be exactly "Z".
  for (int i = 1; i < 6 && !text.empty() && text.front() == kSeparators[i - 1]; ++i) {
    text.remove_prefix(1);
    auto value = digits(text, 2);
    if (!value) return std::nullopt;
    fields[i] = *value;
  }
  if (text != "Z") return std::nullopt;
  // digits() never gives a negative number, so hour, minute and second need only an upper bound.
  // Second 60 admits a leap second, which timegm carries into the next minute.
  if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31 || fields[3] > 23 ||
      fields[4] > 59 || fields[5] > 60) {
    return std::nullopt;
  }
  std::tm utc{};
  utc.tm_year = fields[0] - 1900;
  utc.tm_mon = fields[1] - 1;
  utc.tm_mday = fields[2];
  utc.tm_hour = fields[3];
  utc.tm_min = fields[4];
  utc.tm_sec = fields[5];
  // timegm takes the fields as UTC; mktime would apply the machine's time zone.
  return Date::fromUnixTime(static_cast<double>(timegm(&utc)));
}

enum class Scalar { Key, String, Integer, Real, Boolean, Date, Data };

// One per process: every parser gets it, so none draws its own from the
// system's random source, while documents still cannot be crafted against it.
unsigned long processHashSalt() {
  static const unsigned long salt = [] {
    std::random_device random;
    unsigned long value = (static_cast<unsigned long>(random()) << 32) ^ random();
    // Expat treats a salt of zero as unset and would generate its own, so zero becomes 1.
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
    // A second reader alive on the same thread gets a parser of its own, because resetting the
    // kept one would wipe the state of the parse in progress.
    if (busy_ || (parser_ && !XML_ParserReset(parser_, nullptr))) return XML_ParserCreate(nullptr);
    if (!parser_) parser_ = XML_ParserCreate(nullptr);
    busy_ = parser_ != nullptr;
    return parser_;
  }
  // A parser that has read a large document gives back its buffers.
  void give(XML_Parser parser, bool large) {
    // A parser that is not the kept one came from the fallback in take() and belongs to the reader
    // giving it back, so it is freed here. It is null when creating it failed.
    if (parser != parser_) {
      if (parser) XML_ParserFree(parser);
      return;
    }
    busy_ = false;
    if (large) {
      XML_ParserFree(parser_);
      // The next take() sees null and creates a new parser.
      parser_ = nullptr;
    }
  }

 private:
  XML_Parser parser_ = nullptr;
  bool busy_ = false;
};

thread_local ReusedParser reusedParser;

// In bytes of input, 1 MiB; a document of exactly this size still leaves the parser in place.
constexpr std::size_t kLargeDocument = 1 << 20;

class XmlReader {
 public:
  // XML_ParserReset clears the handlers and user data, so all of them are set again for each
  // reader, before any parsing starts.
  XmlReader() : parser_(reusedParser.take()) {
    if (!parser_) return;
    XML_SetHashSalt(parser_, processHashSalt());
    // Expat hands this pointer back to every callback, so the reader has to stay at one address
    // while it parses.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlReader::onStart, &XmlReader::onEnd);
    XML_SetCharacterDataHandler(parser_, &XmlReader::onText);
    // Entities beyond the predefined five are refused outright: no expansion
    // bombs, no external fetches.
    XML_SetEntityDeclHandler(parser_, &XmlReader::onEntityDeclaration);
    // With a DOCTYPE whose external DTD is not read, expat does not treat an undeclared entity as
    // an error but skips it; without this handler the reference would silently vanish from the
    // text.
    XML_SetSkippedEntityHandler(parser_, &XmlReader::onSkippedEntity);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~XmlReader() { reusedParser.give(parser_, readBytes_ > kLargeDocument); }
  // A copy would give the same parser back twice.
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // Good for one document per reader: the state in the members is never reset, and the root is
  // moved out to the caller.
  std::optional<Value> read(std::span<const std::uint8_t> bytes) {
    if (!parser_) return std::nullopt;
    readBytes_ = bytes.size();
    // XML_Parse takes its length as an int, so larger inputs are fed in pieces.
    constexpr std::size_t kChunk = std::numeric_limits<int>::max() / 2;
    std::size_t offset = 0;
    // The body runs once even for empty input, so that expat gets its final call and reports the
    // missing root element.
    do {
      std::size_t length = std::min(kChunk, bytes.size() - offset);
      bool last = offset + length == bytes.size();
      auto status = XML_Parse(parser_, reinterpret_cast<const char*>(bytes.data() + offset),
                              static_cast<int>(length), last);
      if (status != XML_STATUS_OK || failed_) return std::nullopt;
      offset += length;
    } while (offset < bytes.size());
    // The plist wrapper is optional: a bare <dict/> as the document element is accepted, but a
    // wrapper that was opened must also have been closed.
    if (!root_ || !stack_.empty() || (sawPlist_ && !plistClosed_)) return std::nullopt;
    return std::move(root_);
  }

 private:
  // One open dict or array. In a dict, `key` holds the last <key> read until its value arrives.
  struct Frame {
    Value container;
    std::string key;
    // Kept apart from `key` because an empty key is allowed.
    bool hasKey = false;
  };

  static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**) {
    static_cast<XmlReader*>(self)->start(name);
  }
  static void XMLCALL onEnd(void* self, const XML_Char* name) {
    static_cast<XmlReader*>(self)->end(name);
  }
  // Expat's text is not null-terminated, so the length has to be passed on.
  static void XMLCALL onText(void* self, const XML_Char* text, int length) {
    static_cast<XmlReader*>(self)->characters(std::string_view(text, length));
  }
  static void XMLCALL onEntityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*,
                                          const XML_Char*) {
    static_cast<XmlReader*>(self)->fail();
  }
  static void XMLCALL onSkippedEntity(void* self, const XML_Char*, int) {
    static_cast<XmlReader*>(self)->fail();
  }

  // Expat may still deliver callbacks after being stopped, such as the end of an empty element
  // refused in its start handler. The other handlers therefore test failed_ first; otherwise the
  // end of a <dict/> refused for depth would pop its parent's frame.
  void fail() {
    if (failed_) return;
    failed_ = true;
    XML_StopParser(parser_, XML_FALSE);
  }

  void beginScalar(Scalar kind) {
    scalar_ = kind;
    // Also needed after the text was moved into a value, which leaves the string in an unspecified
    // state.
    text_.clear();
  }

  void start(std::string_view name) {
    if (failed_) return;
    // Leaf elements hold text only, so no element may start inside one.
    if (scalar_) return fail();
    if (name == "plist") {
      // The wrapper may appear once, and only outside any value.
      if (sawPlist_ || root_ || !stack_.empty()) return fail();
      sawPlist_ = true;
    } else if (name == "dict" || name == "array") {
      // Tested before the push, so kMaxDepth nested containers are accepted and the next one is
      // refused.
      if (stack_.size() >= static_cast<std::size_t>(kMaxDepth)) return fail();
      stack_.push_back(Frame{name == "dict" ? Value(Dictionary{}) : Value(Array{}), {}, false});
    } else if (name == "key") {
      // A key must sit directly in a dict, and not while an earlier key still waits for its value.
      if (stack_.empty() || !stack_.back().container.isDictionary() || stack_.back().hasKey) {
        return fail();
      }
      beginScalar(Scalar::Key);
    } else if (name == "true" || name == "false") {
      // Handled as a scalar so that content inside the element is collected and checked in
      // scalarValue.
      beginScalar(Scalar::Boolean);
    } else if (name == "string") {
      beginScalar(Scalar::String);
    } else if (name == "integer") {
      beginScalar(Scalar::Integer);
    } else if (name == "real") {
      beginScalar(Scalar::Real);
    } else if (name == "date") {
      beginScalar(Scalar::Date);
    } else if (name == "data") {
      beginScalar(Scalar::Data);
    } else {
      fail();
    }
  }

  void end(std::string_view name) {
    if (failed_) return;
    if (name == "plist") {
      if (!root_) return fail();
      plistClosed_ = true;
    } else if (name == "dict" || name == "array") {
      // Expat has already matched the end tag to its start tag, so the top frame is the container
      // that closes here. It is popped before attach(), which then finds the parent on top.
      Frame frame = std::move(stack_.back());
      stack_.pop_back();
      // The last key was given no value.
      if (frame.hasKey) return fail();
      attach(std::move(frame.container));
    } else if (scalar_ == Scalar::Key) {
      scalar_.reset();
      if (!kg::unicode::isValidUtf8(text_)) return fail();
      stack_.back().key = std::move(text_);
      stack_.back().hasKey = true;
    } else if (scalar_) {
      Scalar kind = *scalar_;
      scalar_.reset();
      auto value = scalarValue(kind, name);
      if (!value) return fail();
      attach(std::move(*value));
    }
  }

  // Turns the collected text into a value, or nothing when the text does not suit the kind. May
  // move text_ away. `name` is needed only to tell true from false, which share one kind.
  std::optional<Value> scalarValue(Scalar kind, std::string_view name) {
    switch (kind) {
      case Scalar::String:
        if (!kg::unicode::isValidUtf8(text_)) return std::nullopt;
        return Value(std::move(text_));
      case Scalar::Integer:
        return parseIntegerText(text_);
      case Scalar::Real:
        if (auto real = parseRealText(text_)) return Value(*real);
        return std::nullopt;
      case Scalar::Boolean:
        for (char c : text_) {
          if (!isXmlSpace(c)) return std::nullopt;
        }
        return Value(name == "true");
      case Scalar::Date:
        if (auto date = parseDate(text_)) return Value(*date);
        return std::nullopt;
      case Scalar::Data:
        if (auto data = decodeBase64(text_)) return Value(std::move(*data));
        return std::nullopt;
      // end() deals with keys itself, so this case is not reached.
      case Scalar::Key:
        break;
    }
    return std::nullopt;
  }

  void characters(std::string_view text) {
    if (failed_) return;
    if (scalar_) {
      // Expat may split one run of text over several calls, so the pieces are joined until the
      // element ends.
      text_.append(text);
      return;
    }
    // Between elements only the whitespace of the layout is accepted.
    for (char c : text) {
      if (!isXmlSpace(c)) return fail();
    }
  }

  // Puts a finished value where it belongs: as the root when no container is open, at the end of
  // an array, or under the waiting key of a dict. A second root, or a dict value without a key,
  // fails the parse.
  void attach(Value value) {
    if (stack_.empty()) {
      if (root_) return fail();
      root_ = std::move(value);
      return;
    }
    Frame& parent = stack_.back();
    if (Array* array = parent.container.asArray()) {
      array->push_back(std::move(value));
    } else if (!parent.hasKey) {
      fail();
    } else {
      // A repeated key replaces the earlier value, so the last one wins.
      parent.container.asDictionary()->insert_or_assign(std::move(parent.key), std::move(value));
      parent.key.clear();
      parent.hasKey = false;
    }
  }

  XML_Parser parser_;
  std::size_t readBytes_ = 0;
  std::vector<Frame> stack_;
  std::optional<Value> root_;
  // Set from the start to the end of a leaf element, and empty between elements.
  std::optional<Scalar> scalar_;
  std::string text_;
  bool sawPlist_ = false;
  bool plistClosed_ = false;
  bool failed_ = false;
};

// Characters XML 1.0 allows, on a code point decoded from valid UTF-8.
bool isXmlCharacter(char32_t cp) {
  if (cp < 0x20) return cp == '\t' || cp == '\n' || cp == '\r';
  return cp != 0xFFFE && cp != 0xFFFF;
}

// Reads the code point at `i` and moves `i` past it. The text must be valid UTF-8, as nothing is
// checked here.
char32_t decode(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) return text[i++];
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
  // 82 AC gives 2, then 0x82, then U+20AC.
  char32_t cp = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  i += length;
  return cp;
}

class XmlWriter {
 public:
  std::vector<std::uint8_t> write(const Value& root) {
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
    // decode() needs valid UTF-8, so ill-formed text is repaired first.
    std::string text = kg::unicode::isValidUtf8(raw) ? raw : kg::unicode::repairUtf8(raw);
    std::size_t i = 0;
    while (i < text.size()) {
      std::size_t start = i;
      char32_t cp = decode(text, i);
      if (cp == '&') {
        out_ += "&amp;";
      } else if (cp == '<') {
        out_ += "&lt;";
      } else if (cp == '>') {
        out_ += "&gt;";
      } else if (cp == '\r') {
        // An XML parser turns a raw carriage return into a line feed; as a character reference it
        // survives reading.
        out_ += "&#13;";
      } else if (!isXmlCharacter(cp)) {
        // XML 1.0 cannot hold such a character even as a reference, so it is replaced.
        // stringFitsXml() reports such texts beforehand.
        kg::unicode::appendUtf8(out_, 0xFFFD);
      } else {
        out_.append(text, start, i - start);
      }
    }
  }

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
    std::string line;
    // Three bytes become four characters, with "=" for missing bytes. The single byte 0x41 gives
    // the chunk 0x410000, whose first two groups are both 16, so "QQ==" is written.
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
      std::uint32_t chunk = bytes[i] << 16;
      if (i + 1 < bytes.size()) chunk |= bytes[i + 1] << 8;
      if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
      line += kBase64[(chunk >> 18) & 63];
      line += kBase64[(chunk >> 12) & 63];
      line += i + 1 < bytes.size() ? kBase64[(chunk >> 6) & 63] : '=';
      line += i + 2 < bytes.size() ? kBase64[chunk & 63] : '=';
      // Lines grow by 4 characters, so a full one has exactly 68, which is 51 bytes; the last
      // group flushes a shorter one.
      if (line.size() >= 68 || i + 3 >= bytes.size()) {
        indent(level);
        out_ += line;
        out_ += '\n';
        line.clear();
      }
    }
    indent(level);
    out_ += "</data>\n";
  }

  // Appends one value to out_ and calls itself one level deeper for the members of a container, so
  // call depth follows nesting.
  void value(const Value& v, int level) {
    switch (v.type()) {
      case Type::String:
        return element("string", *v.asString(), level);
      case Type::Integer:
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
          // The loop variable hides the method of the same name, hence the explicit this.
          this->element("key", key, level + 1);
          value(element, level + 1);
        }
        indent(level);
        out_ += "</dict>\n";
        return;
    }
  }

  static std::string dateText(const Date& date) {
    // Rounds down before 1970 too: -0.5 becomes -1, written as 1969-12-31T23:59:59Z.
    double seconds = std::floor(date.unixTime());
    std::tm utc{};
    // Converting a double that time_t cannot hold is undefined, so values outside these bounds
    // become 0. NaN fails both comparisons and ends there too.
    std::time_t time =
        seconds > -6.7e16 && seconds < 6.7e16 ? static_cast<std::time_t>(seconds) : 0;
    gmtime_r(&time, &utc);
    return formatC("%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                   utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  }

  std::string out_;
};

// False when escaped() would have to replace a character of valid text.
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
  // The end is exclusive because dateText() rounds down: half a second before kEnd is still
  // written as 9999-12-31T23:59:59Z. NaN fails the comparisons and does not fit.
  return seconds >= kFirst && seconds < kEnd;
}

}  // namespace

std::optional<Value> parseXml(std::span<const std::uint8_t> bytes) {
  // The temporary reader lives until the result is built, then its destructor hands the parser
  // back to the thread.
  return XmlReader().read(bytes);
}

std::vector<std::uint8_t> serializeXml(const Value& value) {
  return XmlWriter().write(value);
}

// Tells whether the XML form can carry the value without replacing characters or altering a date's
// year. Containers are searched through, keys included, and the first misfit ends the search.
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
      for (const auto& [key, element] : *value.asDictionary()) {
        if (!stringFitsXml(key) || !fitsXml(element)) return false;
      }
      return true;
    default:
      return true;
  }
}

}  // namespace plist::detail
