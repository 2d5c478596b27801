#pragma once
// Just enough JSON to read the simulator's view-tree dump in tests.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kg::widget::testing {

struct Json {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::map<std::string, Json> object;

  // The member named `key`; a null value when there is none.
  const Json& operator[](const std::string& key) const;
  // The numbers of an array ([x, y, width, height] and the like).
  std::vector<double> numbers() const;
};

// Throws std::runtime_error on malformed input.
Json parseJson(std::string_view text);

}  // namespace kg::widget::testing
