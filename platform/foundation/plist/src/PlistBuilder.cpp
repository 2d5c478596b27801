/*
 * Builds a Value from the tag and text events of an XML property list. start() either opens a
 * scalar, whose text characters() gathers in text_, or pushes a container frame; end() converts
 * that text or pops the frame, and attach() places the result in the enclosing container or makes
 * it the root. Dictionary keys wait in their frame until a value arrives. The first failure sticks
 * in failed_, later events are ignored, and finish() then returns nothing.
 */
#include "PlistBuilder.h"

#include <KGCore/TextCodings.h>
#include <KGCore/Unicode.h>
#include <KGPropertyList/Codec.h>
#include <KGPropertyList/NumberText.h>

#include <array>
#include <cstdint>
#include <ctime>

namespace plist::detail {

namespace {

bool isXmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Takes exactly `count` digits off the front of `text`; on failure `text` is left as it was.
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
  // Defaults for the parts left out: "2024Z" means midnight on 1 January 2024.
  int fields[6] = {0, 1, 1, 0, 0, 0};
  constexpr char kSeparators[] = {'-', '-', 'T', ':', ':'};
  auto year = digits(text, 4);
  if (!year) return std::nullopt;
  fields[0] = *year;
  // The separator decides whether another field follows. "2024-05Z" reads the month and stops at
  // Z, while a wrong separator is left over and fails the test for "Z" below.
  for (int i = 1; i < 6 && !text.empty() && text.front() == kSeparators[i - 1]; ++i) {
    text.remove_prefix(1);
    auto value = digits(text, 2);
    if (!value) return std::nullopt;
    fields[i] = *value;
  }
  if (text != "Z") return std::nullopt;
  // Second 60 is let through for leap seconds; timegm() carries it into the next minute.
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
  // timegm() reads the fields as UTC, where mktime() would apply the local time zone.
  return Date::fromUnixTime(static_cast<double>(timegm(&utc)));
}

}  // namespace

void PlistBuilder::beginScalar(Scalar kind) {
  scalar_ = kind;
  // The previous scalar may have left its text here, or a moved-from string.
  text_.clear();
}

void PlistBuilder::start(std::string_view name) {
  if (failed_) return;
  // Scalars hold only text, so a tag inside one is an error. This is also why one text_ is enough.
  if (scalar_) return fail();
  if (name == "plist") {
    if (sawPlist_ || root_ || !stack_.empty()) return fail();
    sawPlist_ = true;
  } else if (name == "dict" || name == "array") {
    if (stack_.size() >= static_cast<std::size_t>(kMaxDepth)) return fail();
    stack_.push_back(Frame{name == "dict" ? Value(Dictionary{}) : Value(Array{}), {}, false});
  } else if (name == "key") {
    // A key must sit directly in a dictionary that is not still waiting for the value of an
    // earlier key.
    if (stack_.empty() || !stack_.back().container.isDictionary() || stack_.back().hasKey) {
      return fail();
    }
    beginScalar(Scalar::Key);
  } else if (name == "true" || name == "false") {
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

void PlistBuilder::end(std::string_view name) {
  if (failed_) return;
  if (name == "plist") {
    if (!root_) return fail();
    plistClosed_ = true;
  } else if (name == "dict" || name == "array") {
    // The stack cannot be empty here: the parser matches the tags, and a container refused in
    // start() has set failed_.
    Frame frame = std::move(stack_.back());
    stack_.pop_back();
    // The dictionary ended after a key that never got its value.
    if (frame.hasKey) return fail();
    if (const Dictionary* dictionary = frame.container.asDictionary()) {
      // A dictionary that uidOfDictionary() recognises becomes a Uid, and its parent never sees
      // the dictionary.
      if (auto uid = uidOfDictionary(*dictionary)) return attach(Value(*uid));
    }
    attach(std::move(frame.container));
  } else if (scalar_ == Scalar::Key) {
    scalar_.reset();
    if (!kg::unicode::isValidUtf8(text_)) return fail();
    // start() accepts a key only inside a dictionary, so the top frame is the one that owns it.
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

std::optional<Value> PlistBuilder::scalarValue(Scalar kind, std::string_view name) {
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
      // The tag name alone carries the value; the text was only checked to be blank.
      return Value(name == "true");
    case Scalar::Date:
      if (auto date = parseDate(text_)) return Value(*date);
      return std::nullopt;
    case Scalar::Data:
      if (auto bytes = kg::codings::base64Decoded(text_))
        return Value(Data(bytes->begin(), bytes->end()));
      return std::nullopt;
    case Scalar::Key:
      break;
  }
  return std::nullopt;
}

void PlistBuilder::characters(std::string_view text) {
  if (failed_) return;
  if (scalar_) {
    text_.append(text);
    return;
  }
  for (char c : text) {
    // Between elements only white space may appear.
    if (!isXmlSpace(c)) return fail();
  }
}

void PlistBuilder::attach(Value value) {
  if (stack_.empty()) {
    if (root_) return fail();
    root_ = std::move(value);
    return;
  }
  Frame& parent = stack_.back();
  if (Array* array = parent.container.asArray()) {
    array->push_back(std::move(value));
  } else if (!parent.hasKey) {
    // A value in a dictionary needs a key before it.
    fail();
  } else {
    // A repeated key replaces the earlier value, as in the binary reader.
    parent.container.asDictionary()->insert_or_assign(std::move(parent.key), std::move(value));
    parent.key.clear();
    parent.hasKey = false;
  }
}

std::optional<Value> PlistBuilder::finish() {
  // The plist element is optional, but once opened it must have been closed.
  if (failed_ || !root_ || !stack_.empty() || (sawPlist_ && !plistClosed_)) return std::nullopt;
  // Moves the value out, so this is to be called once.
  return std::move(root_);
}

}  // namespace plist::detail
