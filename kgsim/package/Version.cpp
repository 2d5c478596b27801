/*
 * Orders two Debian versions by epoch, then upstream part, then revision, each later part deciding
 * only when the earlier ones are equal. split cuts the string into views, and comparePart walks
 * two parts in alternating runs of non-digits and digits.
 */
#include "Version.h"

#include <cctype>
#include <string>

namespace kgsim::package {
namespace {

struct Parts {
  unsigned long epoch = 0;
  std::string_view upstream, revision;
};

Parts split(std::string_view version) {
  Parts parts;
  if (auto colon = version.find(':'); colon != std::string_view::npos) {
    for (char c : version.substr(0, colon)) {
      if (std::isdigit(static_cast<unsigned char>(c))) parts.epoch = parts.epoch * 10 + (c - '0');
    }
    version.remove_prefix(colon + 1);
  }
  // The last dash separates the revision, so "1-2-3" has upstream "1-2" and revision "3".
  if (auto dash = version.rfind('-'); dash != std::string_view::npos) {
    parts.revision = version.substr(dash + 1);
    version = version.substr(0, dash);
  }
  parts.upstream = version;
  return parts;
}

bool digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c));
}

// Where a character sorts in the parts that are not digits.
int order(char c) {
  if (digit(c)) return 0;
  if (std::isalpha(static_cast<unsigned char>(c))) return c;
  if (c == '~') return -1;
  // Adding 256 sorts other ASCII characters after the letters; the end of the text sorts as 0,
  // above "~".
  return c ? c + 256 : 0;
}

int comparePart(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  auto at = [](std::string_view s, size_t k) { return k < s.size() ? s[k] : '\0'; };
  while (i < a.size() || j < b.size()) {
    while ((i < a.size() && !digit(a[i])) || (j < b.size() && !digit(b[j]))) {
      int x = order(at(a, i)), y = order(at(b, j));
      if (x != y) return x - y;
      ++i;
      ++j;
    }
    while (at(a, i) == '0') ++i;
    while (at(b, j) == '0') ++j;
    // With leading zeros skipped, the longer digit run is the larger number, so the first
    // difference counts only for equal lengths: "10" beats "9" although 1 is below 9.
    int firstDifference = 0;
    while (digit(at(a, i)) && digit(at(b, j))) {
      if (!firstDifference) firstDifference = a[i] - b[j];
      ++i;
      ++j;
    }
    if (digit(at(a, i))) return 1;
    if (digit(at(b, j))) return -1;
    if (firstDifference) return firstDifference;
  }
  return 0;
}

}  // namespace

int compareVersions(std::string_view a, std::string_view b) {
  Parts x = split(a), y = split(b);
  if (x.epoch != y.epoch) return x.epoch < y.epoch ? -1 : 1;
  if (int c = comparePart(x.upstream, y.upstream)) return c;
  return comparePart(x.revision, y.revision);
}

}  // namespace kgsim::package
