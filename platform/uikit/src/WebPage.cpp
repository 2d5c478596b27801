#include <KGFoundation/Unicode.h>
#include <KGUIKit/WebPage.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

namespace kg::ui {
namespace {

constexpr std::size_t kMaxTitle = 1000;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Where "</name" starts at or after `from` (case ignored), or the end.
std::size_t findClosing(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos;
       at = html.find("</", at + 2)) {
    if (equalsIgnoringCase(html.substr(at + 2, name.size()), name)) return at;
  }
  return html.size();
}

struct Entity {
  std::string_view name;
  char32_t code;
};
constexpr std::array kEntities = {
    Entity{"amp", '&'},      Entity{"lt", '<'},       Entity{"gt", '>'},
    Entity{"quot", '"'},     Entity{"apos", '\''},    Entity{"nbsp", 0xA0},
    Entity{"copy", 0xA9},    Entity{"reg", 0xAE},     Entity{"trade", 0x2122},
    Entity{"mdash", 0x2014}, Entity{"ndash", 0x2013}, Entity{"hellip", 0x2026},
    Entity{"lsquo", 0x2018}, Entity{"rsquo", 0x2019}, Entity{"ldquo", 0x201C},
    Entity{"rdquo", 0x201D}, Entity{"bull", 0x2022},  Entity{"middot", 0xB7},
    Entity{"laquo", 0xAB},   Entity{"raquo", 0xBB},   Entity{"eacute", 0xE9},
    Entity{"euro", 0x20AC},  Entity{"deg", 0xB0},     Entity{"times", 0xD7},
};

// The entity at `at` ("&...;"), appended to `out`; false (nothing taken)
// when it is none.
bool appendEntity(std::string_view text, std::size_t& at, std::string& out) {
  // Names are short: looking further would make a run of "&" quadratic.
  std::size_t semicolon = text.substr(at + 1, 12).find(';');
  if (semicolon == std::string_view::npos) return false;
  semicolon += at + 1;
  std::string_view name = text.substr(at + 1, semicolon - at - 1);
  std::optional<char32_t> code;
  if (name.size() > 1 && name[0] == '#') {
    bool hex = name[1] == 'x' || name[1] == 'X';
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    std::uint32_t value = 0;
    for (char c : digits) {
      int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
              : hex && std::isxdigit(static_cast<unsigned char>(c))
                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                  : -1;
      if (d < 0) return false;
      value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    code = value == 0 || value > 0x10FFFF || unicode::isSurrogate(value)
               ? unicode::kReplacementCharacter
               : static_cast<char32_t>(value);
  } else {
    for (const auto& entity : kEntities) {
      if (entity.name == name) code = entity.code;
    }
  }
  if (!code) return false;
  unicode::appendUtf8(out, *code);
  at = semicolon;
  return true;
}

class Builder {
 public:
  void text(std::string_view raw) {
    for (std::size_t i = 0; i < raw.size() && !full(); ++i) {
      std::size_t before = pending_.size();
      char c = raw[i];
      if (c == '&' && appendEntity(raw, i, pending_)) {
        noteText(pending_.size() - before);
        continue;
      }
      if (!preformatted_ && isSpace(c)) {
        if (!pending_.empty() && pending_.back() != ' ' && pending_.back() != '\n') {
          pending_ += ' ';
          noteText(0);
        }
        continue;
      }
      pending_ += c;
      noteText(1);
    }
  }

  void lineBreak() {
    while (!pending_.empty() && pending_.back() == ' ') pending_.pop_back();
    if (!pending_.empty() && !full()) {
      pending_ += '\n';
      ++total_;
    }
  }

  // Ends the block in progress; the next one is of `kind`.
  void startBlock(WebBlock::Kind kind, int level = 0) {
    flush();
    kind_ = kind;
    level_ = level;
  }
  void endBlock() {
    startBlock(preformatted_ ? WebBlock::Kind::Preformatted : WebBlock::Kind::Paragraph);
  }

  void setPreformatted(bool on) {
    flush();
    preformatted_ = on;
    kind_ = on ? WebBlock::Kind::Preformatted : WebBlock::Kind::Paragraph;
  }
  void enterLink() { ++links_; }
  void leaveLink() { links_ = links_ > 0 ? links_ - 1 : 0; }

  WebPage finish(std::string title) {
    flush();
    page_.title = std::move(title);
    return std::move(page_);
  }

 private:
  bool full() const { return total_ >= kMaxWebText || page_.blocks.size() >= kMaxWebBlocks; }
  // `bytes` of text (0 for a space, which leaves the block's link state).
  void noteText(std::size_t bytes) {
    total_ += std::max<std::size_t>(bytes, 1);
    if (bytes > 0 && links_ == 0) outsideLinks_ = true;
  }
  void flush() {
    std::string text = std::move(pending_);
    pending_.clear();
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    text.erase(0, start);
    if (!text.empty() && page_.blocks.size() < kMaxWebBlocks) {
      WebBlock block;
      block.kind = kind_;
      block.level = kind_ == WebBlock::Kind::Heading ? level_ : 0;
      block.text = std::move(text);
      block.link = !outsideLinks_;
      page_.blocks.push_back(std::move(block));
    }
    outsideLinks_ = false;
    kind_ = preformatted_ ? WebBlock::Kind::Preformatted : WebBlock::Kind::Paragraph;
    level_ = 0;
  }

  WebPage page_;
  std::string pending_;
  WebBlock::Kind kind_ = WebBlock::Kind::Paragraph;
  int level_ = 0;
  bool preformatted_ = false;
  bool outsideLinks_ = false;
  int links_ = 0;
  std::size_t total_ = 0;
};

bool isBlockTag(std::string_view name) {
  static constexpr std::array kBlocks = {
      "p",      "div",   "ul",       "ol",     "dl",         "dt",      "dd",         "table",
      "tr",     "thead", "tbody",    "tfoot",  "caption",    "section", "article",    "header",
      "footer", "nav",   "main",     "aside",  "blockquote", "figure",  "figcaption", "address",
      "hr",     "form",  "fieldset", "center", "body",       "html",    "li",         "pre",
      "h1",     "h2",    "h3",       "h4",     "h5",         "h6"};
  return std::any_of(kBlocks.begin(), kBlocks.end(),
                     [&](const char* block) { return equalsIgnoringCase(name, block); });
}

// Elements whose content is no text of the page.
bool isHiddenTag(std::string_view name) {
  for (const char* hidden : {"script", "style", "noscript", "template", "iframe", "object", "svg",
                             "math", "select", "textarea"}) {
    if (equalsIgnoringCase(name, hidden)) return true;
  }
  return false;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

WebPage webPageFromHTML(std::string_view input) {
  std::string mended = unicode::repairUtf8(input);
  std::string_view html = mended;
  Builder builder;
  std::string title;
  bool haveTitle = false;
  std::size_t at = 0;
  while (at < html.size()) {
    std::size_t open = html.find('<', at);
    builder.text(
        html.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
    if (open == std::string_view::npos) break;
    if (html.substr(open, 4) == "<!--") {
      std::size_t end = html.find("-->", open + 4);
      at = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    std::size_t nameStart = open + 1;
    bool closing = nameStart < html.size() && html[nameStart] == '/';
    if (closing) ++nameStart;
    std::size_t nameEnd = nameStart;
    while (nameEnd < html.size() && std::isalnum(static_cast<unsigned char>(html[nameEnd]))) {
      ++nameEnd;
    }
    bool declaration =
        nameStart < html.size() && (html[nameStart] == '!' || html[nameStart] == '?');
    if (nameEnd == nameStart && !declaration) {
      builder.text("<");  // a lone "<" is text
      at = open + 1;
      continue;
    }
    // The tag ends at the first ">" outside quotes.
    std::size_t end = nameEnd;
    char quote = 0;
    for (; end < html.size(); ++end) {
      char c = html[end];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    at = end < html.size() ? end + 1 : html.size();
    if (declaration) continue;
    std::string name = lowered(html.substr(nameStart, nameEnd - nameStart));
    bool selfClosing = end > nameEnd && end < html.size() && html[end - 1] == '/';

    if (!closing && (name == "title" || isHiddenTag(name)) && !selfClosing) {
      std::size_t close = findClosing(html, at, name);
      if (name == "title" && !haveTitle) {
        Builder titleText;
        titleText.text(html.substr(at, close - at));
        WebPage titlePage = titleText.finish("");
        if (!titlePage.blocks.empty()) title = std::move(titlePage.blocks.front().text);
        haveTitle = true;
      }
      std::size_t after = html.find('>', close);
      at = after == std::string_view::npos ? html.size() : after + 1;
      continue;
    }
    if (name == "br") {
      builder.lineBreak();
    } else if (name == "a") {
      closing ? builder.leaveLink() : builder.enterLink();
    } else if (name == "pre") {
      builder.setPreformatted(!closing);
    } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      if (closing) {
        builder.endBlock();
      } else {
        builder.startBlock(WebBlock::Kind::Heading, name[1] - '0');
      }
    } else if (name == "li" && !closing) {
      builder.startBlock(WebBlock::Kind::ListItem);
    } else if (name == "td" || name == "th") {
      builder.text(" ");
    } else if (isBlockTag(name)) {
      builder.endBlock();
    }
  }
  if (title.size() > kMaxTitle) title.resize(kMaxTitle);
  title = unicode::repairUtf8(title);  // a cut through a character
  return builder.finish(std::move(title));
}

WebPage webPageFromText(std::string_view text) {
  WebPage page;
  std::string mended = unicode::repairUtf8(text.substr(0, kMaxWebText));
  while (!mended.empty() && isSpace(mended.back())) mended.pop_back();
  if (!mended.empty()) {
    WebBlock block;
    block.kind = WebBlock::Kind::Preformatted;
    block.text = std::move(mended);
    page.blocks.push_back(std::move(block));
  }
  return page;
}

std::string utf8FromLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) unicode::appendUtf8(out, c);
  return out;
}

}  // namespace kg::ui
