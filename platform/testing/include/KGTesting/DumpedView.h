#pragma once
// Reading the JSON that kgsim prints (the view tree of `kgsim dump`, the state
// of `kgsim state --json`) and finding views in the tree, with each view's
// place in window points.
#include <KGCore/JSON.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kg::testing {

using Json = kg::json::Value;

// The JSON value of kgsim's output; throws when it is not JSON.
inline Json parseJson(std::string_view text) {
  auto value = kg::json::parse(text);
  if (!value) throw std::runtime_error(value.reason());
  return *value;
}

// A view of the dump with its top-left corner in window points.
struct DumpedView {
  const Json* json;
  double x, y;
  double centerX() const { return x + width() / 2; }
  double centerY() const { return y + height() / 2; }
  double width() const { return json->numbers("frame").at(2); }
  double height() const { return json->numbers("frame").at(3); }
};

// Every view in the tree of `view` (whose own top-left corner is at x, y in
// window points) for which `match` holds, depth first, in drawing order.
template <class Match>
void findViews(const Json& view, double x, double y, const Match& match,
               std::vector<DumpedView>& found) {
  if (match(view)) found.push_back({&view, x, y});
  const auto origin = view.numbers("boundsOrigin");
  double originX = origin.size() == 2 ? origin[0] : 0;
  double originY = origin.size() == 2 ? origin[1] : 0;
  for (const auto& sub : view.array("subviews")) {
    const auto frame = sub.numbers("frame");
    findViews(sub, x - originX + frame.at(0), y - originY + frame.at(1), match, found);
  }
}

template <class Match>
std::vector<DumpedView> findViews(const DumpedView& root, const Match& match) {
  std::vector<DumpedView> found;
  findViews(*root.json, root.x, root.y, match, found);
  return found;
}

// The first view, depth first, in the tree of `view` for which `match` holds.
template <class Match>
const Json* firstView(const Json& view, const Match& match) {
  auto found = findViews(DumpedView{&view, 0, 0}, match);
  return found.empty() ? nullptr : found.front().json;
}

}  // namespace kg::testing
