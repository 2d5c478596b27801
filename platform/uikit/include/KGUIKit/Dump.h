#pragma once
// The view tree as JSON, for tests and `kgsim dump`. One object per view:
//   "class"            className()
//   "frame"            [x, y, width, height]
//   "boundsOrigin"     [x, y]
//   "hidden", "alpha", "tag", "userInteractionEnabled"
//   "backgroundColor"  null, [r, g, b, a] or {"patternImage": image}
//   "layer"            {"cornerRadius", "masksToBounds", "borderWidth",
//                       "borderColor"}, only when any differs from the default
// then the fields of the view's class, and last "subviews" in order:
//   scroll views  "contentSize", "contentOffset", "pagingEnabled", "bounces",
//                 "scrollEnabled"
//   controls      "enabled", "highlighted", "selected"
//   buttons       "buttonType", "title", "image", "backgroundImage" (current)
//   labels        "text", "font", "textColor", "textAlignment", "numberOfLines"
//   image views   "image"
//   page controls "numberOfPages", "currentPage"
//   spinners      "style", "animating"
//   sheets        "title", "style", "buttonTitles", "cancelButtonIndex",
//                 "destructiveButtonIndex", "visible"
//   alerts        "title", "message", "buttonTitles", "cancelButtonIndex",
//                 "visible"
// An image is null or {"path", "size": [w, h], "scale"} (with "capInsets"
// [top, left, bottom, right] when resizable); a font {"name", "size"}; a
// colour as for the background. Numbers are written in their shortest exact
// form. Call layoutIfNeeded on the tree first when its layout should show.
#include <UIKit/UIGeometry.h>
#include <UIKit/UIWindow.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class UIColor;
class UIFont;
class UIImage;
class UIView;

namespace kg::ui {

// The fields of one view, in the order they are added.
class DumpFields {
 public:
  void add(std::string_view key, bool value);
  void add(std::string_view key, int value);
  void add(std::string_view key, double value);
  void add(std::string_view key, std::string_view text);
  void add(std::string_view key, const char* text) { add(key, std::string_view(text)); }
  void add(std::string_view key, const std::string& text) { add(key, std::string_view(text)); }
  void add(std::string_view key, const CGPoint& point);
  void add(std::string_view key, const CGSize& size);
  void add(std::string_view key, const CGRect& rect);
  void add(std::string_view key, const UIEdgeInsets& insets);
  void add(std::string_view key, const std::vector<std::string>& texts);
  void add(std::string_view key, const UIColor* color);
  void add(std::string_view key, const UIFont* font);
  void add(std::string_view key, const UIImage* image);
  // An already encoded JSON value.
  void addJSON(std::string_view key, std::string json);

  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// JSON encodings of single values, as used in the dump.
std::string jsonString(std::string_view text);
std::string jsonNumber(double value);
// The fields as a one-line JSON object.
std::string inlineObject(const DumpFields& fields);

// The view and its subtree, indented by two spaces per level.
std::string dumpJSON(const UIView& view);

// What a person sees in a window, one thing a line: each visible view's
// dumpText, placed in window points; hidden subtrees are left out, and
// things scrolled out of the window are marked "(off screen)".
std::string dumpText(const UIView& window);
// For dumpText lines: the text in double quotes, line breaks as "\n".
std::string quotedText(const std::string& text);
// Titles joined by " | ".
std::string joinedTitles(const std::vector<std::string>& titles);

}  // namespace kg::ui
