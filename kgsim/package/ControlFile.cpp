/*
 * Turns control text into ordered lists of fields and back. parseStanzas() goes line by line,
 * gathers one field at a time and stores it through Stanza::set(), which settles what a repeated
 * name does. In memory the lines of a value are joined by bare newlines; the leading space and the
 * "." for an empty line belong to the text form, so parsing removes them and text() puts them
 * back.
 */
#include "ControlFile.h"

#include <algorithm>
#include <cctype>

#include "PackageError.h"

namespace kgsim::package {
bool sameField(std::string_view a, std::string_view b) {
  // The casts matter: std::tolower is undefined for negative values, which a plain char can hold.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Bytes outside ASCII fail either way: they are negative where char is signed and above 126 where
// it is not. A line starting with "#" is therefore an error, not a comment.
bool validFieldName(std::string_view name) {
  if (name.empty() || name.front() == '#' || name.front() == '-') return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return c > ' ' && c < 127 && c != ':'; });
}

}  // namespace

std::optional<std::string> Stanza::get(std::string_view field) const {
  for (const auto& [name, value] : fields_) {
    if (sameField(name, field)) return value;
  }
  return std::nullopt;
}

// Overwrites in place, so a changed field keeps its position and its first spelling; a repeated
// field in parsed text ends up with the last value.
void Stanza::set(const std::string& field, const std::string& value) {
  for (auto& [name, old] : fields_) {
    if (sameField(name, field)) {
      old = value;
      return;
    }
  }
  fields_.emplace_back(field, value);
}

void Stanza::remove(std::string_view field) {
  std::erase_if(fields_, [&](const auto& f) { return sameField(f.first, field); });
}

// A field "Description" with the value "a\n\nb" comes out as the lines "Description: a", " ." and
// " b".
std::string Stanza::text() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    std::string_view rest(value);
    auto newline = rest.find('\n');
    std::string_view first = rest.substr(0, newline);
    out += name + ":" + (first.empty() ? "" : " ") + std::string(first) + "\n";
    // Further lines of a value each follow a space; an empty one is " .".
    while (newline != std::string_view::npos) {
      rest.remove_prefix(newline + 1);
      newline = rest.find('\n');
      std::string_view line = rest.substr(0, newline);
      out += " " + std::string(line.empty() ? "." : line) + "\n";
    }
  }
  return out;
}

std::vector<Stanza> parseStanzas(std::string_view text) {
  std::vector<Stanza> stanzas;
  Stanza current;
  std::string field, value;
  bool open = false;
  auto finishField = [&] {
    if (!field.empty()) current.set(field, value);
    field.clear();
    value.clear();
  };
  auto finishStanza = [&] {
    finishField();
    // `open` is set by a field line alone, so blank lines in a row, or at either end of the text,
    // add no empty stanzas.
    if (open) stanzas.push_back(std::move(current));
    current = Stanza();
    open = false;
  };
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    // Tested before the continuation case, so a line of nothing but spaces ends the stanza instead
    // of extending a field.
    if (trimmed(line).empty()) {
      finishStanza();
      continue;
    }
    if (line.front() == ' ' || line.front() == '\t') {
      if (field.empty()) throw PackageError("its control file continues a field it never began");
      std::string_view more = trimmed(line);
      value += "\n" + std::string(more == "." ? "" : more);
      continue;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos || !validFieldName(line.substr(0, colon))) {
      throw PackageError("its control file has a line that is not a field");
    }
    finishField();
    field = std::string(line.substr(0, colon));
    value = std::string(trimmed(line.substr(colon + 1)));
    open = true;
  }
  // The last stanza need not be followed by a blank line.
  finishStanza();
  return stanzas;
}

}  // namespace kgsim::package
