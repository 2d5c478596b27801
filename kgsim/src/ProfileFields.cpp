// What `kgsim state` shows of the device's profile, from the profile's table.
#include <sstream>

#include "Commands.h"

namespace kgsim {
namespace {

using kg::device::Profile;

// Strings stay strings, and every other type is reduced to true or false. For a dictionary field
// this overload wins over the template below, because a non-template function is preferred when
// both match equally.
kg::json::Value valueJson(const plist::Dictionary& dictionary) {
  kg::json::Value object = kg::json::Value::emptyObject();
  for (const auto& [key, value] : dictionary) {
    object.set(key, value.isString() ? kg::json::Value(*value.asString())
                                     : kg::json::Value(value.boolValue()));
  }
  return object;
}

template <class T>
kg::json::Value valueJson(const T& value) {
  return kg::json::Value(value);
}

// The text of a field named by its JSON key, or of a key of a dictionary
// field ("capabilities.marketing-name"); nothing when it has none.
std::optional<std::string> fieldText(const Profile& p, std::string_view name) {
  // For capabilities.marketing-name the key is capabilities and the inner part marketing-name.
  // Without a dot the whole name is the key and the inner part is empty.
  std::string_view key = name.substr(0, name.find('.'));
  std::string_view inner = key.size() < name.size() ? name.substr(key.size() + 1) : "";
  for (const auto& field : kg::device::profileFields()) {
    // The null test has to come first: comparing a null pointer with a string_view would read
    // through it.
    if (!field.jsonKey || field.jsonKey != key) continue;
    // Each table entry holds a pointer to a member of the profile. The visitor is compiled once
    // per member type, and if constexpr keeps only the branch that fits it.
    return std::visit(
        [&](const auto& m) -> std::optional<std::string> {
          const auto& value = p.*m;
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, plist::Dictionary>) {
            return plist::stringForKey(value, std::string(inner));
          } else if constexpr (std::is_same_v<T, std::string>) {
            // An empty string counts as having no text, but a false flag still gives "no". A line
            // whose condition names a flag therefore does not fall back to its other wording.
            return value.empty() ? std::nullopt : std::optional(value);
          } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "yes" : "no";
          } else {
            std::ostringstream o;
            o << value;
            return o.str();
          }
        },
        field.member);
  }
  return std::nullopt;
}

// Fills the placeholders of one line. If a is 1 and b has no text, "{a} of {b}" becomes "1 of "
// with nothing after it. A brace that is never closed is copied as it stands, with the rest of the
// text.
std::string lineText(const Profile& p, const kg::device::ProfileLine& line) {
  std::string out = std::string(line.label) + ": ";
  if (line.unless && !fieldText(p, line.unless)) return out + line.otherwise + "\n";
  std::string_view text = line.text;
  for (size_t at = 0; at < text.size();) {
    size_t open = text.find('{', at);
    size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      out += text.substr(at);
      break;
    }
    out += text.substr(at, open - at);
    out += fieldText(p, text.substr(open + 1, close - open - 1)).value_or("");
    at = close + 1;
  }
  return out + "\n";
}

}  // namespace

kg::json::Value profileJson(const Profile& p, kg::device::ProfileShown shown) {
  kg::json::Value::Object fields;
  for (const auto& field : kg::device::profileFields()) {
    // Only fields of the requested kind are kept, in the order of the table.
    if (field.shown != shown) continue;
    fields.emplace_back(field.jsonKey,
                        std::visit([&](const auto& m) { return valueJson(p.*m); }, field.member));
  }
  return fields;
}

std::string profileText(const Profile& p, std::span<const kg::device::ProfileLine> lines) {
  std::string text;
  for (const auto& line : lines) text += lineText(p, line);
  return text;
}

}  // namespace kgsim
