#pragma once
// What a web view shows of a page: its title and its text as blocks —
// headings, paragraphs, list items and preformatted text, with links kept as
// their text. Scripts, styles and everything else that is not text are left
// out. Any bytes are accepted: ill-formed UTF-8 is mended, unclosed tags and
// comments end at the end of the input, and the text kept is bounded.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kg::ui {

struct WebBlock {
  enum class Kind { Heading, Paragraph, ListItem, Preformatted };
  Kind kind = Kind::Paragraph;
  int level = 0;  // 1 to 6 for a heading
  std::string text;
  // The whole block is the text of links.
  bool link = false;
  bool operator==(const WebBlock&) const = default;
};

struct WebPage {
  std::string title;
  std::vector<WebBlock> blocks;
};

// Text beyond this many bytes is dropped, as are blocks beyond kMaxWebBlocks.
inline constexpr std::size_t kMaxWebText = 1u << 20;
inline constexpr std::size_t kMaxWebBlocks = 5000;

WebPage webPageFromHTML(std::string_view html);
// A text document: one preformatted block.
WebPage webPageFromText(std::string_view text);
// Latin-1 bytes as UTF-8 (for pages that say they are ISO-8859-1).
std::string utf8FromLatin1(std::string_view bytes);

}  // namespace kg::ui
