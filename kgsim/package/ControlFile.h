#pragma once
// Debian control stanzas: "Field: value" lines, continued by lines that start
// with a space or tab, stanzas parted by blank lines. The package's control
// file is one stanza; the device's status file holds one per package.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kgsim::package {

class Stanza {
 public:
  // Field names compare without regard to case, as dpkg does.
  std::optional<std::string> get(std::string_view field) const;
  void set(const std::string& field, const std::string& value);
  void remove(std::string_view field);
  const std::vector<std::pair<std::string, std::string>>& fields() const { return fields_; }
  std::string text() const;  // ends with a newline, no blank line

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// Field names compare without regard to case, as dpkg does.
bool sameField(std::string_view a, std::string_view b);

// Throws PackageError for a line that is neither a field nor a continuation.
std::vector<Stanza> parseStanzas(std::string_view text);

}  // namespace kgsim::package
