// Binary property lists ("bplist00"). The reader checks every offset, count
// and reference against the buffer before it uses it, refuses cycles and
// nesting beyond kMaxDepth, and bounds how many values shared references may
// expand into.
#include <KGCore/Unicode.h>
#include <KGPropertyList/Codec.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

namespace plist::detail {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;
// How far shared references may expand a file: values, and bytes of strings and data.
constexpr std::uint64_t kValuesPerByte = 16;
constexpr std::uint64_t kBytesPerByte = 16;
// A flat 64 MiB on top of the per-byte allowance, so even a tiny file may repeat a long string
// many times.
constexpr std::uint64_t kBaseByteBudget = std::uint64_t{64} << 20;

// Shifts earlier bytes up as it goes, so 01 02 gives 258. There is no bounds check here: callers
// must have shown that `width` bytes exist at `p`.
std::uint64_t readBigEndian(const std::uint8_t* p, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | p[i];
  return value;
}

// read() takes the layout from the trailer and sets the limits, then object() descends from the
// top object. Any failure below travels straight up as nullopt, so a partly built value is never
// returned.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<Value> read() {
    // At least 41 bytes: header, one object byte and trailer. The trailer subtraction below would
    // wrap on anything shorter than 32.
    if (bytes_.size() < kHeaderSize + 1 + kTrailerSize) return std::nullopt;
    const std::uint8_t* trailer = bytes_.data() + bytes_.size() - kTrailerSize;
    offsetSize_ = trailer[6];
    refSize_ = trailer[7];
    std::uint64_t count = readBigEndian(trailer + 8, 8);
    std::uint64_t top = readBigEndian(trailer + 16, 8);
    std::uint64_t tableOffset = readBigEndian(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return std::nullopt;
    std::uint64_t trailerStart = bytes_.size() - kTrailerSize;
    // Every object takes at least one byte between the header and the table.
    if (count == 0 || top >= count || tableOffset < kHeaderSize + 1 || tableOffset > trailerStart ||
        count > tableOffset - kHeaderSize || count > (trailerStart - tableOffset) / offsetSize_) {
      return std::nullopt;
    }
    // References of n bytes can name 256^n objects, so one-byte references allow a count of at
    // most 256. Width 8 is left out because shifting a 64-bit value by 64 is undefined.
    if (refSize_ < 8 && count > (std::uint64_t{1} << (8 * refSize_))) return std::nullopt;
    objectCount_ = count;
    objectsEnd_ = tableOffset;
    tableOffset_ = tableOffset;
    // A 100-byte file may expand to at most 1600 values, or fewer if kMaxObjects is lower.
    budget_ = std::min<std::uint64_t>(kMaxObjects, kValuesPerByte * bytes_.size());
    byteBudget_ = kBaseByteBudget + kBytesPerByte * bytes_.size();
    // The count was bounded by the size of the object area above, so a forged trailer cannot force
    // a huge allocation here.
    onPath_.assign(count, false);
    return object(top, 1);
  }

 private:
  std::optional<std::uint64_t> offsetOf(std::uint64_t ref) const {
    // This test keeps the table read in bounds, since read() proved that objectCount_ entries fit
    // before the trailer. The result lies inside the object area, so callers may read the marker
    // byte without another check.
    if (ref >= objectCount_) return std::nullopt;
    std::uint64_t offset =
        readBigEndian(bytes_.data() + tableOffset_ + ref * offsetSize_, offsetSize_);
    if (offset < kHeaderSize || offset >= objectsEnd_) return std::nullopt;
    return offset;
  }

  // `size` bytes at `offset`, when they lie inside the object area.
  bool inside(std::uint64_t offset, std::uint64_t size) const {
    // Subtracts instead of adding, because offset + size could overflow; the first comparison
    // keeps the subtraction from wrapping.
    return offset <= objectsEnd_ && size <= objectsEnd_ - offset;
  }

  // The count in a marker's low nibble, or in the integer object after it.
  std::optional<std::uint64_t> length(std::uint8_t marker, std::uint64_t& offset) {
    // Moves `offset` past any integer object, leaving it at the payload. Marker 0x5F followed by
    // 11 01 00 has a two-byte count of 256.
    std::uint64_t low = marker & 0x0F;
    if (low != 0x0F) return low;
    if (!inside(offset, 1)) return std::nullopt;
    std::uint8_t intMarker = bytes_[offset++];
    // The count must be an integer object of 1, 2, 4 or 8 bytes; the 16-byte form would not fit
    // the result.
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) return std::nullopt;
    std::size_t width = std::size_t{1} << (intMarker & 0x0F);
    if (!inside(offset, width)) return std::nullopt;
    std::uint64_t value = readBigEndian(bytes_.data() + offset, width);
    offset += width;
    return value;
  }

  // Called before the bytes are copied, so an oversized expansion fails before it allocates. A
  // refused request leaves the budget unchanged.
  bool spend(std::uint64_t bytes) {
    if (bytes > byteBudget_) return false;
    byteBudget_ -= bytes;
    return true;
  }

  // `count` references of refSize_ bytes each at `offset`, checked against the area.
  bool refsInside(std::uint64_t offset, std::uint64_t count) const {
    // Divides instead of multiplying, so a huge count cannot overflow. The min() stops the
    // subtraction from wrapping when `offset` is past the area.
    return count <= (objectsEnd_ - std::min(offset, objectsEnd_)) / refSize_;
  }

  std::uint64_t ref(std::uint64_t offset, std::uint64_t index) const {
    return readBigEndian(bytes_.data() + offset + index * refSize_, refSize_);
  }

  std::optional<Value> object(std::uint64_t index, int depth) {
    // onPath_ is set only for containers still being read above this one, so a hit means the
    // object contains itself. The budget stops files whose references fan out without a cycle,
    // such as nested arrays that each list the next one twice.
    if (index >= objectCount_ || depth > kMaxDepth || budget_ == 0 || onPath_[index]) {
      return std::nullopt;
    }
    // Charged on each visit, not once per object, because a shared object is built again for each
    // reference to it.
    --budget_;
    auto start = offsetOf(index);
    if (!start) return std::nullopt;
    std::uint64_t offset = *start;
    std::uint8_t marker = bytes_[offset++];
    switch (marker >> 4) {
      case 0x0:
        if (marker == 0x08) return Value(false);
        if (marker == 0x09) return Value(true);
        return std::nullopt;
      case 0x1:
        return integer(marker, offset);
      case 0x2:
        return real(marker, offset);
      case 0x3: {
        if (marker != 0x33 || !inside(offset, 8)) return std::nullopt;
        double seconds = std::bit_cast<double>(readBigEndian(bytes_.data() + offset, 8));
        return Value(Date{seconds});
      }
      case 0x4: {
        auto size = length(marker, offset);
        if (!size || !inside(offset, *size) || !spend(*size)) return std::nullopt;
        return Value(Data(bytes_.begin() + offset, bytes_.begin() + offset + *size));
      }
      case 0x8: {
        // The nibble holds the width minus one: 0x81 means two bytes. Four bytes at most, so the
        // cast to 32 bits loses nothing.
        std::size_t width = (marker & 0x0F) + 1;
        if (width > 4 || !inside(offset, width)) return std::nullopt;
        return Value(Uid{static_cast<std::uint32_t>(readBigEndian(bytes_.data() + offset, width))});
      }
      case 0x5:
      case 0x6: {
        auto text = string(marker, offset);
        if (!text) return std::nullopt;
        return Value(std::move(*text));
      }
      case 0xA:
        return array(marker, offset, index, depth);
      case 0xD:
        return dictionary(marker, offset, index, depth);
      default:
        return std::nullopt;
    }
  }

  std::optional<Value> integer(std::uint8_t marker, std::uint64_t offset) {
    // The nibble is a power of two: 0x12 means four bytes. It can be as high as 15 here, which is
    // still a valid shift, and the next line refuses anything above 4.
    std::size_t width = std::size_t{1} << (marker & 0x0F);
    if ((marker & 0x0F) > 4 || !inside(offset, width)) return std::nullopt;
    const std::uint8_t* p = bytes_.data() + offset;
    // Narrow integers are unsigned, so 10 FF is 255; only the eight-byte form carries a sign.
    // encodedScalar() relies on the same rule.
    if (width < 8) return Value(readBigEndian(p, width));
    if (width == 8) return Value(static_cast<std::int64_t>(readBigEndian(p, 8)));
    // 128-bit: only values that fit 64 bits, signed or unsigned.
    std::uint64_t high = readBigEndian(p, 8);
    std::uint64_t low = readBigEndian(p + 8, 8);
    if (high == 0) return Value(low);
    // An upper half of all ones is sign extension only if the lower half has its top bit set too.
    // Otherwise the number is below -2^63 and does not fit.
    if (high == ~std::uint64_t{0} && (low >> 63)) return Value(static_cast<std::int64_t>(low));
    return std::nullopt;
  }

  std::optional<Value> real(std::uint8_t marker, std::uint64_t offset) {
    // Only four-byte and eight-byte reals are accepted; widening the float to double is exact.
    if (marker == 0x22 && inside(offset, 4)) {
      auto bits = static_cast<std::uint32_t>(readBigEndian(bytes_.data() + offset, 4));
      return Value(static_cast<double>(std::bit_cast<float>(bits)));
    }
    if (marker == 0x23 && inside(offset, 8)) {
      return Value(std::bit_cast<double>(readBigEndian(bytes_.data() + offset, 8)));
    }
    return std::nullopt;
  }

  std::optional<std::string> string(std::uint8_t marker, std::uint64_t offset) {
    // Moves this method's own copy of `offset` to the text, which is why the checks below can use
    // it directly.
    auto count = length(marker, offset);
    if (!count) return std::nullopt;
    if ((marker >> 4) == 0x5) {
      if (!inside(offset, *count) || !spend(*count)) return std::nullopt;
      auto begin = bytes_.begin() + offset;
      auto end = begin + *count;
      // Kind 5 promises ASCII, so a high byte is refused instead of being copied into the result.
      if (std::any_of(begin, end, [](std::uint8_t c) { return c >= 0x80; })) return std::nullopt;
      return std::string(begin, end);
    }
    // The count is in UTF-16 units of two bytes. The first test must come first: it keeps *count *
    // 2 from overflowing in the other two.
    if (*count > objectsEnd_ / 2 || !inside(offset, *count * 2) || !spend(*count * 2)) {
      return std::nullopt;
    }
    std::vector<char16_t> units(*count);
    for (std::uint64_t i = 0; i < *count; ++i) {
      units[i] = static_cast<char16_t>(readBigEndian(bytes_.data() + offset + 2 * i, 2));
    }
    return kg::unicode::utf16ToUtf8(units);
  }

  std::optional<Value> array(std::uint8_t marker, std::uint64_t offset, std::uint64_t index,
                             int depth) {
    auto count = length(marker, offset);
    // Each element costs at least one unit of budget, so a count above the budget could not
    // succeed anyway. Refusing it here also bounds the reserve() below.
    if (!count || !refsInside(offset, *count) || *count > budget_) return std::nullopt;
    Array elements;
    elements.reserve(*count);
    // While this is set, a reference back to this array fails in object(). An early return may
    // leave it set, since any failure ends the whole read.
    onPath_[index] = true;
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto element = object(ref(offset, i), depth + 1);
      if (!element) return std::nullopt;
      elements.push_back(std::move(*element));
    }
    // Cleared so that a later sibling may refer to the same array; sharing is allowed, only cycles
    // are not.
    onPath_[index] = false;
    return std::optional<Value>(std::in_place, std::move(elements));
  }

  std::optional<Value> dictionary(std::uint8_t marker, std::uint64_t offset, std::uint64_t index,
                                  int depth) {
    auto count = length(marker, offset);
    // The limit on the count keeps *count * 2 from wrapping to a small number that would pass
    // refsInside().
    if (!count || *count > std::numeric_limits<std::uint64_t>::max() / 2 ||
        !refsInside(offset, *count * 2) || *count > budget_) {
      return std::nullopt;
    }
    Dictionary entries;
    onPath_[index] = true;
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto key = keyString(ref(offset, i));
      if (!key) return std::nullopt;
      // All key references come first, then all values. With three entries, entry 1 has its key in
      // slot 1 and its value in slot 4.
      auto element = object(ref(offset, *count + i), depth + 1);
      if (!element) return std::nullopt;
      // When a key is repeated, the last entry wins.
      entries.insert_or_assign(std::move(*key), std::move(*element));
    }
    onPath_[index] = false;
    return std::optional<Value>(std::in_place, std::move(entries));
  }

  // Reads a string without going through object(), so it must charge the budget itself. It needs
  // no cycle or depth check because strings hold no references.
  std::optional<std::string> keyString(std::uint64_t index) {
    if (budget_ == 0) return std::nullopt;
    --budget_;
    auto start = offsetOf(index);
    if (!start) return std::nullopt;
    std::uint64_t offset = *start;
    std::uint8_t marker = bytes_[offset++];
    if ((marker >> 4) != 0x5 && (marker >> 4) != 0x6) return std::nullopt;
    return string(marker, offset);
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t offsetSize_ = 0;
  std::size_t refSize_ = 0;
  std::uint64_t objectCount_ = 0;
  // End of the object area, where the offset table begins; no payload may reach past it.
  std::uint64_t objectsEnd_ = 0;
  std::uint64_t tableOffset_ = 0;
  // Values that may still be built, dictionary keys included.
  std::uint64_t budget_ = 0;
  std::uint64_t byteBudget_ = 0;
  // One flag per object, true while that container's children are being read.
  std::vector<bool> onPath_;
};

// Returns only powers of two, which callers need because they store the exponent in the marker.
// 300 gives 2.
std::size_t widthFor(std::uint64_t value) {
  if (value <= 0xFF) return 1;
  if (value <= 0xFFFF) return 2;
  if (value <= 0xFFFFFFFF) return 4;
  return 8;
}

void appendBigEndian(std::string& out, std::uint64_t value, std::size_t width) {
  // Writes the highest byte first, so 258 in width 2 becomes 01 02. Bits above `width` bytes are
  // dropped, so the width must be large enough for the value.
  for (std::size_t i = width; i-- > 0;) out += static_cast<char>(value >> (8 * i));
}

// A marker with its count in the low nibble, or in an integer object after it.
void appendHeader(std::string& out, std::uint8_t kind, std::uint64_t count) {
  // Nibble 15 announces a separate count, so only 0 to 14 fit here: an array of three gets A3.
  if (count < 15) {
    out += static_cast<char>(kind << 4 | count);
    return;
  }
  out += static_cast<char>(kind << 4 | 0x0F);
  std::size_t width = widthFor(count);
  // Turns the width into its exponent. A count of 300 has width 2, so 11 01 2C follows the marker.
  out += static_cast<char>(0x10 | std::countr_zero(width));
  appendBigEndian(out, count, width);
}

// ASCII text as bytes, anything else as UTF-16 big-endian.
std::string encodedString(const std::string& text) {
  std::string out;
  bool ascii = std::none_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (ascii) {
    appendHeader(out, 0x5, text.size());
    out += text;
  } else {
    std::vector<char16_t> units = kg::unicode::utf8ToUtf16(text);
    // The count is in UTF-16 units, not characters or bytes: a character outside the basic plane
    // counts as two.
    appendHeader(out, 0x6, units.size());
    for (char16_t unit : units) appendBigEndian(out, unit, 2);
  }
  return out;
}

std::string encodedScalar(const Value& value) {
  std::string out;
  switch (value.type()) {
    case Type::Boolean:
      out += static_cast<char>(*value.asBoolean() ? 0x09 : 0x08);
      break;
    case Type::Integer:
      if (value.isUnsignedInteger()) {
        // Sixteen bytes with a zero upper half, because the eight-byte form would be read back as
        // signed.
        out += '\x14';
        appendBigEndian(out, 0, 8);
        appendBigEndian(out, *value.asUnsignedInteger(), 8);
      } else if (std::int64_t i = *value.asInteger(); i < 0 || i > 0xFFFFFFFF) {
        // Negative numbers need all eight bytes: -1 written in one byte would read back as 255.
        out += '\x13';
        appendBigEndian(out, static_cast<std::uint64_t>(i), 8);
      } else {
        std::size_t width = widthFor(static_cast<std::uint64_t>(i));
        out += static_cast<char>(0x10 | std::countr_zero(width));
        appendBigEndian(out, static_cast<std::uint64_t>(i), width);
      }
      break;
    case Type::Real:
      out += '\x23';
      appendBigEndian(out, std::bit_cast<std::uint64_t>(*value.asReal()), 8);
      break;
    case Type::Date:
      out += '\x33';
      appendBigEndian(out, std::bit_cast<std::uint64_t>(value.asDate()->secondsSinceReferenceDate),
                      8);
      break;
    case Type::Data: {
      const Data& data = *value.asData();
      appendHeader(out, 0x4, data.size());
      out.append(data.begin(), data.end());
      break;
    }
    case Type::Uid: {
      std::size_t width = widthFor(value.asUid()->value);
      out += static_cast<char>(0x80 | (width - 1));
      appendBigEndian(out, value.asUid()->value, width);
      break;
    }
    case Type::String:
      return encodedString(*value.asString());
    case Type::Array:
    // Containers give an empty string; flatten() handles them itself and does not send them here.
    case Type::Dictionary:
      break;
  }
  return out;
}

// Works in two passes, since the reference width depends on how many objects flatten() finds.
// Objects and scalars pile up in the members, so each writer serves one write().
class BinaryWriter {
 public:
  std::vector<std::uint8_t> write(const Value& root) {
    flatten(root);
    // Sized for the object count, one more than the highest index, so 256 objects already take
    // two-byte references.
    std::size_t refSize = widthFor(objects_.size());
    std::string out(kBinaryMagic, kHeaderSize);
    std::vector<std::uint64_t> offsets;
    offsets.reserve(objects_.size());
    for (const Object& object : objects_) {
      // Objects are written in index order, so entry i of the table belongs to reference i.
      offsets.push_back(out.size());
      if (!object.isContainer) {
        out += object.encoded;
        continue;
      }
      // A dictionary holds two references per entry, but its marker counts entries.
      std::uint64_t count = object.isArray ? object.refs.size() : object.refs.size() / 2;
      appendHeader(out, object.isArray ? 0xA : 0xD, count);
      for (std::uint64_t ref : object.refs) appendBigEndian(out, ref, refSize);
    }
    std::uint64_t tableOffset = out.size();
    // Each object starts before the table, so a width that fits the table's offset fits them all.
    std::size_t offsetSize = widthFor(tableOffset);
    for (std::uint64_t offset : offsets) appendBigEndian(out, offset, offsetSize);
    // Six filler bytes put the two widths at trailer bytes 6 and 7, where read() looks for them.
    out.append(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(refSize);
    appendBigEndian(out, objects_.size(), 8);
    // The top object is index 0, because flatten() stores the root before anything else.
    appendBigEndian(out, 0, 8);
    appendBigEndian(out, tableOffset, 8);
    return std::vector<std::uint8_t>(out.begin(), out.end());
  }

 private:
  struct Object {
    bool isContainer = false;
    bool isArray = false;
    std::string encoded;              // scalars
    std::vector<std::uint64_t> refs;  // containers: elements, or keys then values
  };

  // Scalars are stored once however often they occur; containers each time.
  std::uint64_t flatten(const Value& value) {
    if (!value.isArray() && !value.isDictionary()) return scalar(encodedScalar(value));
    std::uint64_t index = objects_.size();
    // Claims the slot before visiting the children, so the root gets index 0 and parents precede
    // their new children.
    objects_.push_back(Object{true, value.isArray(), {}, {}});
    std::vector<std::uint64_t> refs;
    if (const Array* array = value.asArray()) {
      refs.reserve(array->size());
      for (const auto& element : *array) refs.push_back(flatten(element));
    } else {
      const Dictionary& dictionary = *value.asDictionary();
      refs.reserve(2 * dictionary.size());
      for (const auto& entry : dictionary) refs.push_back(scalar(encodedString(entry.first)));
      for (const auto& entry : dictionary) refs.push_back(flatten(entry.second));
    }
    // Looked up by index only now: the recursion grows objects_ and may move its elements, so a
    // reference taken earlier could dangle.
    objects_[index].refs = std::move(refs);
    return index;
  }

  std::uint64_t scalar(std::string encoded) {
    // The encoded bytes include the marker, so integer 1 and real 1 stay separate. The map keeps
    // its own copy of the key, which leaves `encoded` free to be moved below.
    auto [it, inserted] = scalars_.try_emplace(encoded, objects_.size());
    if (inserted) objects_.push_back(Object{false, false, std::move(encoded), {}});
    return it->second;
  }

  std::vector<Object> objects_;
  std::unordered_map<std::string, std::uint64_t> scalars_;
};

}  // namespace

std::optional<Value> parseBinary(std::span<const std::uint8_t> bytes) {
  return BinaryReader(bytes).read();
}

std::vector<std::uint8_t> serializeBinary(const Value& value) {
  return BinaryWriter().write(value);
}

}  // namespace plist::detail
