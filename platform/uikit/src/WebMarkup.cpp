#include <KGCore/Unicode.h>
#include <KGUIKit/WebMarkup.h>
#include <gumbo.h>
#include <litehtml/url.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace kg::ui {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view n) { return equalsIgnoringCase(name, n); });
}

constexpr std::array<std::string_view, 16> kVoid = {
    "area", "base", "br",    "col",    "embed", "hr",  "img",    "input",
    "link", "meta", "param", "source", "track", "wbr", "keygen", "basefont"};
// Their content is text up to their own end tag.
constexpr std::array<std::string_view, 9> kRawText = {
    "script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"};
// A start tag of one of these closes an open one of the same name.
constexpr std::array<std::string_view, 8> kSelfClosing = {"p",      "li", "dt", "dd",
                                                          "option", "tr", "td", "th"};
// How far down an end tag looks for what it closes; a bound keeps stray end
// tags over a deep stack linear.
constexpr std::size_t kEndTagReach = 16;

// Where the tag that starts at `at` ends: after the first ">" outside quotes.
std::size_t tagEnd(std::string_view html, std::size_t from) {
  char quote = 0;
  for (std::size_t i = from; i < html.size(); ++i) {
    char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

std::size_t findClosing(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos;
       at = html.find("</", at + 2)) {
    if (equalsIgnoringCase(html.substr(at + 2, name.size()), name)) return at;
  }
  return html.size();
}

class Filter {
 public:
  explicit Filter(std::string_view html) : html_(html) { out_.reserve(html.size() + 64); }

  std::string run() {
    std::size_t at = 0;
    while (at < html_.size()) {
      std::size_t open = html_.find('<', at);
      if (open == std::string_view::npos) open = html_.size();
      out_.append(html_.substr(at, open - at));
      if (open == html_.size()) break;
      at = tag(open);
    }
    return std::move(out_);
  }

 private:
  // Copies or rewrites the tag at `open`; returns where the text resumes.
  std::size_t tag(std::size_t open) {
    if (html_.substr(open, 4) == "<!--") {
      std::size_t end = html_.find("-->", open + 4);
      end = end == std::string_view::npos ? html_.size() : end + 3;
      out_.append(html_.substr(open, end - open));
      return end;
    }
    std::size_t nameStart = open + 1;
    bool closing = nameStart < html_.size() && html_[nameStart] == '/';
    if (closing) ++nameStart;
    std::size_t nameEnd = nameStart;
    while (nameEnd < html_.size() && std::isalnum(static_cast<unsigned char>(html_[nameEnd]))) {
      ++nameEnd;
    }
    bool declaration =
        nameStart < html_.size() && (html_[nameStart] == '!' || html_[nameStart] == '?');
    if (nameEnd == nameStart && !declaration) {
      out_ += "&lt;";
      return open + 1;
    }
    std::size_t end = tagEnd(html_, nameEnd);
    std::string_view whole = html_.substr(open, end - open);
    std::string_view name = html_.substr(nameStart, nameEnd - nameStart);
    if (declaration) {
      out_.append(whole);
    } else if (closing) {
      endTag(name, whole);
    } else {
      bool selfClosed = whole.size() >= 2 && whole[whole.size() - 2] == '/';
      startTag(name, whole, selfClosed);
      if (isOneOf(name, kRawText) && !selfClosed) {
        std::size_t close = findClosing(html_, end, name);
        out_.append(html_.substr(end, close - end));
        return close;
      }
    }
    return end;
  }

  void startTag(std::string_view name, std::string_view whole, bool selfClosed) {
    if (elements_ >= kMaxWebElements) return;
    ++elements_;
    if (isOneOf(name, kVoid) || selfClosed) {
      out_.append(whole);
      return;
    }
    if (!open_.empty() && isOneOf(name, kSelfClosing) && equalsIgnoringCase(open_.back(), name)) {
      open_.pop_back();
    }
    if (open_.size() + 4 > kMaxWebNesting) {  // room for an implied html and body
      // Empty, so what it holds goes to the deepest element allowed.
      out_.append(whole);
      out_ += "</";
      out_.append(name);
      out_ += '>';
      ++flattened_;
      return;
    }
    out_.append(whole);
    open_.push_back(name);
  }

  void endTag(std::string_view name, std::string_view whole) {
    if (flattened_ > 0) {
      --flattened_;
      return;
    }
    std::size_t reach = std::min(open_.size(), kEndTagReach);
    for (std::size_t i = 0; i < reach; ++i) {
      if (equalsIgnoringCase(open_[open_.size() - 1 - i], name)) {
        open_.resize(open_.size() - 1 - i);
        break;
      }
    }
    out_.append(whole);
  }

  std::string_view html_;
  std::string out_;
  std::vector<std::string_view> open_;
  std::size_t elements_ = 0;
  std::size_t flattened_ = 0;
};

}  // namespace

std::string boundedMarkup(std::string_view html) {
  std::string mended = unicode::repairUtf8(html.substr(0, kMaxWebMarkup));
  // The cut may end in the middle of a character, which mending replaces.
  mended.erase(std::remove(mended.begin(), mended.end(), '\0'), mended.end());
  return Filter(mended).run();
}

std::string markupFromText(std::string_view text) {
  std::string out = "<pre>";
  std::string mended = unicode::repairUtf8(text.substr(0, kMaxWebMarkup));
  for (char c : mended) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\0':
        break;
      default:
        out += c;
    }
  }
  return out + "</pre>";
}

std::string declaredCharset(std::string_view html) {
  std::string head(html.substr(0, 1024));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t meta = head.find("<meta"); meta != std::string::npos;
       meta = head.find("<meta", meta + 5)) {
    std::size_t end = head.find('>', meta);
    std::size_t at = head.find("charset=", meta);
    if (at == std::string::npos || (end != std::string::npos && at > end)) continue;
    at += 8;
    while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' ')) ++at;
    std::size_t stop = head.find_first_of("\"'; />", at);
    return head.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
  }
  return "";
}

std::string utf8FromLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) unicode::appendUtf8(out, c);
  return out;
}

namespace {

// RFC 3986's removal of "." and ".." segments, which the engine's resolution
// leaves in.
std::string withoutDotSegments(const std::string& path) {
  std::vector<std::string> kept;
  std::size_t start = 0;
  bool directory = false;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string segment = path.substr(start, slash - start);
    directory = segment == "." || segment == "..";
    if (segment == "..") {
      if (kept.size() > 1) kept.pop_back();
    } else if (segment != ".") {
      kept.push_back(std::move(segment));
    }
    start = slash + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
  if (directory) out += '/';
  return out;
}

}  // namespace

std::string resolvedAddress(const std::string& base, const std::string& href) {
  if (base.empty()) return href;
  litehtml::url url = litehtml::resolve(litehtml::url(base), litehtml::url(href));
  if (url.path().find("/.") == std::string::npos) return url.string();
  return litehtml::url(url.scheme(), url.authority(), withoutDotSegments(url.path()), url.query(),
                       url.fragment())
      .string();
}

std::vector<std::string> importedStyleSheets(const std::string& css, const std::string& address) {
  std::vector<std::string> imports;
  std::string lowered = css;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at = lowered.find("@import"); at != std::string::npos;
       at = lowered.find("@import", at + 1)) {
    std::size_t i = css.find_first_not_of(" \t\r\n", at + 7);
    if (i == std::string::npos) break;
    bool inUrl = lowered.compare(i, 4, "url(") == 0;
    if (inUrl) i = css.find_first_not_of(" \t\r\n", i + 4);
    if (i == std::string::npos) break;
    char quote = css[i] == '"' || css[i] == '\'' ? css[i] : 0;
    if (quote) ++i;
    std::size_t end =
        quote ? css.find(quote, i) : css.find_first_of(inUrl ? ") \t\r\n" : "; \t\r\n", i);
    if (end == std::string::npos || end == i) continue;
    imports.push_back(resolvedAddress(address, css.substr(i, end - i)));
    if (imports.size() >= kMaxWebStyleSheets) break;
  }
  return imports;
}

std::vector<std::string> linkedStyleSheets(const std::string& markup,
                                           const std::string& pageAddress) {
  GumboOutput* output =
      gumbo_parse_with_options(&kGumboDefaultOptions, markup.data(), markup.size());
  std::string base = pageAddress;
  std::vector<std::string> hrefs;
  // The markup is bounded in depth, so the walk's stack is too.
  std::vector<const GumboNode*> pending{output->root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& el = node->v.element;
    const GumboAttribute* href = gumbo_get_attribute(&el.attributes, "href");
    if (el.tag == GUMBO_TAG_BASE && href && base == pageAddress) {
      base = resolvedAddress(pageAddress, href->value);
    }
    if (el.tag == GUMBO_TAG_STYLE && el.children.length > 0) {
      const auto* text = static_cast<const GumboNode*>(el.children.data[0]);
      if (text->type == GUMBO_NODE_TEXT) {
        for (auto& address : importedStyleSheets(text->v.text.text, "")) {
          hrefs.push_back(std::move(address));
        }
      }
    }
    if (el.tag == GUMBO_TAG_LINK && href) {
      const GumboAttribute* rel = gumbo_get_attribute(&el.attributes, "rel");
      std::string relation = rel ? rel->value : "";
      for (char& c : relation) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (relation.find("stylesheet") != std::string::npos &&
          relation.find("alternate") == std::string::npos) {
        hrefs.push_back(href->value);
      }
    }
    for (unsigned i = el.children.length; i > 0; --i) {
      pending.push_back(static_cast<const GumboNode*>(el.children.data[i - 1]));
    }
  }
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  std::vector<std::string> addresses;
  for (const auto& href : hrefs) {
    std::string address = resolvedAddress(base, href);
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end() &&
        addresses.size() < kMaxWebStyleSheets) {
      addresses.push_back(std::move(address));
    }
  }
  return addresses;
}

}  // namespace kg::ui
