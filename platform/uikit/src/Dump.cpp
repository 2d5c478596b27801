/*
 * Writes a view tree out in two forms. dumpJSON nests objects with the fields that the views
 * report through dumpFields; dumpText gives a line to each view met that has text to tell, and
 * says when it lies off screen. DumpFields holds values already turned into JSON text, so the
 * writers just join them in the order they were added.
 */
#include <KGCore/JSON.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIView.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kg::ui {

std::string jsonString(std::string_view text) {
  return kg::json::quoted(text);
}

std::string jsonNumber(double value) {
  return kg::json::number(value);
}

namespace {

// A length above 1 means that something follows the bracket, so the first number gets no comma.
std::string array(std::initializer_list<double> values) {
  std::string out = "[";
  for (double v : values) {
    if (out.size() > 1) out += ", ";
    out += jsonNumber(v);
  }
  return out + "]";
}

std::string imageJSON(const UIImage* image) {
  if (!image) return "null";
  DumpFields fields;
  fields.add("path", image->filePath());
  fields.add("size", image->size());
  fields.add("scale", image->scale());
  // A fixed image has no "capInsets" key at all, rather than zeros.
  if (image->isResizable()) fields.add("capInsets", image->capInsets());
  return inlineObject(fields);
}

// Writes neither a leading indent nor a final newline, since the caller has already begun the
// line. A subview sits inside an array inside an object, hence two levels deeper: children of the
// root start at four spaces.
void writeView(const UIView& view, int depth, std::string& out) {
  std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  std::string inner = indent + "  ";
  DumpFields fields;
  view.dumpFields(fields);
  out += "{\n";
  for (const auto& [key, value] : fields.entries()) {
    // The comma can follow the last field too, because "subviews" comes after it in the object.
    out += inner + jsonString(key) + ": " + value + ",\n";
  }
  out += inner + "\"subviews\": [";
  const auto& subviews = view.subviews();
  for (std::size_t i = 0; i < subviews.size(); ++i) {
    out += i ? ",\n" : "\n";
    out += inner + "  ";
    writeView(*subviews[i], depth + 2, out);
  }
  // Skipped for a view without subviews, whose list then closes on the same line as [].
  if (!subviews.empty()) out += "\n" + inner;
  out += "]\n" + indent + "}";
}

}  // namespace

// `json` goes into the output unquoted and unchecked, so it must be a complete JSON value. A key
// added twice appears twice.
void DumpFields::addJSON(std::string_view key, std::string json) {
  entries_.emplace_back(std::string(key), std::move(json));
}

void DumpFields::add(std::string_view key, bool value) {
  addJSON(key, value ? "true" : "false");
}
void DumpFields::add(std::string_view key, int value) {
  addJSON(key, std::to_string(value));
}
void DumpFields::add(std::string_view key, double value) {
  addJSON(key, jsonNumber(value));
}
void DumpFields::add(std::string_view key, std::string_view text) {
  addJSON(key, jsonString(text));
}
void DumpFields::add(std::string_view key, const CGPoint& p) {
  addJSON(key, array({p.x, p.y}));
}
void DumpFields::add(std::string_view key, const CGSize& s) {
  addJSON(key, array({s.width, s.height}));
}
void DumpFields::add(std::string_view key, const CGRect& r) {
  addJSON(key, array({r.origin.x, r.origin.y, r.size.width, r.size.height}));
}
void DumpFields::add(std::string_view key, const UIEdgeInsets& i) {
  // The order is top, left, bottom, right, as in UIEdgeInsets itself.
  addJSON(key, array({i.top, i.left, i.bottom, i.right}));
}

void DumpFields::add(std::string_view key, const std::vector<std::string>& texts) {
  std::string out = "[";
  for (const auto& text : texts) {
    if (out.size() > 1) out += ", ";
    out += jsonString(text);
  }
  addJSON(key, out + "]");
}

void DumpFields::add(std::string_view key, const UIColor* color) {
  if (!color) return addJSON(key, "null");
  // A pattern colour is told by its image, before the components are asked for.
  if (color->patternImage()) {
    return addJSON(key, "{\"patternImage\": " + imageJSON(color->patternImage().get()) + "}");
  }
  addJSON(key, array({color->red(), color->green(), color->blue(), color->alpha()}));
}

void DumpFields::add(std::string_view key, const UIFont* font) {
  if (!font) return addJSON(key, "null");
  addJSON(key, "{\"name\": " + jsonString(font->fontName()) +
                   ", \"size\": " + jsonNumber(font->pointSize()) + "}");
}

void DumpFields::add(std::string_view key, const UIImage* image) {
  addJSON(key, imageJSON(image));
}

// The one-line form, for objects that stand as a value within a field.
std::string inlineObject(const DumpFields& fields) {
  std::string out = "{";
  for (const auto& [key, value] : fields.entries()) {
    if (out.size() > 1) out += ", ";
    out += jsonString(key) + ": " + value;
  }
  return out + "}";
}

std::string dumpJSON(const UIView& view) {
  std::string out;
  writeView(view, 0, out);
  return out + "\n";
}

namespace {

// %g drops trailing zeros and keeps six significant digits: 320.0 prints as 320 and 43.5 stays
// 43.5.
std::string windowRect(const CGRect& r) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", r.origin.x, r.origin.y, r.size.width,
                r.size.height);
  return buf;
}

// Edges that merely touch do not count: a view starting at y 480 on a screen 480 high is off
// screen.
bool intersects(const CGRect& a, const CGRect& b) {
  return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
         a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

// Empty (of no size) when they do not meet.
CGRect intersection(const CGRect& a, const CGRect& b) {
  const double left = std::max(a.origin.x, b.origin.x);
  const double top = std::max(a.origin.y, b.origin.y);
  const double right = std::min(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const double bottom = std::min(a.origin.y + a.size.height, b.origin.y + b.size.height);
  if (right <= left || bottom <= top) return CGRect{{left, top}, {0, 0}};
  return CGRect{{left, top}, {right - left, bottom - top}};
}

// `visible` is the part of the window that the screen and every clipping
// ancestor leave to be seen, in window points.
void describe(const UIView& view, CGPoint origin, const CGRect& visible, std::string& out) {
  // A hidden view takes its whole subtree out of the text.
  if (view.isHidden()) return;
  const CGRect frame = view.frame();
  const CGRect inWindow{{origin.x + frame.origin.x, origin.y + frame.origin.y}, frame.size};
  const std::optional<TextLine> line = view.dumpText();
  if (line) {
    out += line->text;
    if (line->placed) {
      out += " at " + windowRect(inWindow) + (intersects(inWindow, visible) ? "" : " (off screen)");
    }
    out += "\n";
    // The line already tells what the subviews would, so going on would repeat it.
    if (line->coversSubviews) return;
  }
  // Subview frames are in the bounds of their parent, so its scroll offset is taken off: a view at
  // y 64 scrolled by 100 puts a subview of y 120 at 84 in the window.
  const CGPoint inner{inWindow.origin.x - view.bounds().origin.x,
                      inWindow.origin.y - view.bounds().origin.y};
  // A view that does not clip passes on its parent's visible part, as its subviews may show
  // outside its frame.
  const CGRect innerVisible = view.clipsToBounds() ? intersection(visible, inWindow) : visible;
  // What the view draws of a subview, its own line tells.
  for (const auto& subview : view.subviews()) {
    if (!view.drawsSubview(*subview)) describe(*subview, inner, innerVisible, out);
  }
}

}  // namespace

std::string dumpText(const UIView& window) {
  std::string out;
  const CGRect screen = window.bounds();
  // Starts below the window, which gets no line of its own; its bounds are the first visible part.
  for (const auto& subview : window.subviews()) describe(*subview, {0, 0}, screen, out);
  return out;
}

std::string quotedText(const std::string& text) {
  std::string out = "\"";
  // A newline is escaped to keep the text on one line. Quotes and backslashes stay as they are, so
  // this is no JSON; jsonString is for that.
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

std::string joinedTitles(const std::vector<std::string>& titles) {
  std::string out;
  // The titles "Yes" and "No" give "Yes | No"; no titles give an empty string.
  for (const auto& title : titles) out += (out.empty() ? "" : " | ") + title;
  return out;
}

}  // namespace kg::ui
