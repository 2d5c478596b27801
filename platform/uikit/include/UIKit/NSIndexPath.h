#pragma once
// A row of a table: its section and its row within the section.
#include <compare>

class NSIndexPath {
 public:
  NSIndexPath() = default;
  static NSIndexPath indexPathForRow(int row, int inSection) { return NSIndexPath(inSection, row); }
  int section() const { return section_; }
  int row() const { return row_; }
  auto operator<=>(const NSIndexPath&) const = default;

 private:
  NSIndexPath(int section, int row) : section_(section), row_(row) {}
  int section_ = 0;
  int row_ = 0;
};
