#include <KGUIKit/Dump.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIView.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kg::ui {

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string jsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return "0";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {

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
  if (image->isResizable()) fields.add("capInsets", image->capInsets());
  return inlineObject(fields);
}

void writeView(const UIView& view, int depth, std::string& out) {
  std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  std::string inner = indent + "  ";
  DumpFields fields;
  view.dumpFields(fields);
  out += "{\n";
  for (const auto& [key, value] : fields.entries()) {
    out += inner + jsonString(key) + ": " + value + ",\n";
  }
  out += inner + "\"subviews\": [";
  const auto& subviews = view.subviews();
  for (std::size_t i = 0; i < subviews.size(); ++i) {
    out += i ? ",\n" : "\n";
    out += inner + "  ";
    writeView(*subviews[i], depth + 2, out);
  }
  if (!subviews.empty()) out += "\n" + inner;
  out += "]\n" + indent + "}";
}

}  // namespace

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

}  // namespace kg::ui
