// The text a web view shows of a page, from well-formed and hostile HTML.
#include <KGFoundation/Unicode.h>
#include <KGUIKit/WebPage.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using kg::ui::WebBlock;
using Kind = WebBlock::Kind;

// Checks how HTML or plain text becomes a title and a flat list of blocks. block builds an
// expected WebBlock, at level 0 and not a link unless told otherwise, so a test can compare a
// whole list at once. The first two tests use exact results for well-formed pages and plain text.
// The last feeds broken and oversized input and checks time, valid UTF-8 and the limits on text
// and blocks.
WebBlock block(Kind kind, std::string text, int level = 0, bool link = false) {
  WebBlock b;
  b.kind = kind;
  b.level = level;
  b.text = std::move(text);
  b.link = link;
  return b;
}

TEST(WebPage, TitleHeadingsParagraphsListsAndLinks) {
  auto page = kg::ui::webPageFromHTML(R"(<!DOCTYPE html>
<html><head><TITLE>  Kestrelgate &amp; Friends
 </TITLE><style>p { color: red }</style><script>document.write("<p>not text</p>")</script>
<meta charset="utf-8"></head>
<body><!-- a comment with <p>markup</p> -->
<h1 class="top">Announcements</h1>
<p>Version   2 is <b>out</b>, see <a href="/notes">the notes</a>.<br>Thanks!</p>
<ul><li>Faster&nbsp;paging<li>New themes &#8212; &#x263A;</ul>
<p><a href="/more">More plugins</a></p>
<pre>  two  spaces
kept</pre>
<table><tr><td>a</td><td>b</td></tr></table>
caf&eacute; &bogus; &#0; 1 < 2
</body></html>)");
  EXPECT_EQ(page.title, "Kestrelgate & Friends");
  // The link flag is set where the link makes up the whole paragraph, not for "the notes" inside a
  // sentence. A no-break space survives collapsing, an unknown entity stays as typed, and &#0;
  // becomes U+FFFD.
  std::vector<WebBlock> expected = {
      block(Kind::Heading, "Announcements", 1),
      block(Kind::Paragraph, "Version 2 is out, see the notes.\nThanks!"),
      block(Kind::ListItem, "Faster\u00a0paging"),
      block(Kind::ListItem, "New themes \u2014 \u263a"),
      block(Kind::Paragraph, "More plugins", 0, true),
      block(Kind::Preformatted, "two  spaces\nkept"),
      block(Kind::Paragraph, "a b"),
      block(Kind::Paragraph, "caf\u00e9 &bogus; \ufffd 1 < 2"),
  };
  EXPECT_EQ(page.blocks, expected);
}

TEST(WebPage, PlainTextAndLatin1) {
  auto page = kg::ui::webPageFromText("line one\n  line two\n\n");
  ASSERT_EQ(page.blocks.size(), 1u);
  // Trailing line breaks go, but the second line keeps its indent.
  EXPECT_EQ(page.blocks[0], block(Kind::Preformatted, "line one\n  line two"));
  EXPECT_EQ(kg::ui::utf8FromLatin1("caf\xe9"), "caf\u00e9");
  // Empty text gives no block at all, rather than one empty block.
  EXPECT_TRUE(kg::ui::webPageFromText("").blocks.empty());
}

// Whatever the bytes, the result is bounded, valid UTF-8, and comes quickly.
TEST(WebPage, HostileInputIsBoundedAndMended) {
  const std::string cases[] = {
      "<title>cut \xe2\x82",
      "<p>bad \xff\xfe bytes</p>",
      "<script>never closed <p>hidden</p>",
      "<!-- never closed <p>hidden</p>",
      "<a href=\"never closed><p>hidden</p>",
      std::string(2 << 20, '&'),
      std::string(2 << 20, '<'),
      std::string(1 << 20, 'x') + std::string(1 << 20, 'y'),
      std::string(200000, '\0'),
  };
  for (const auto& html : cases) {
    SCOPED_TRACE(html.substr(0, 40));
    auto started = std::chrono::steady_clock::now();
    auto page = kg::ui::webPageFromHTML(html);
    // Checked right after the call, so the time covers the conversion alone.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    std::size_t total = page.title.size();
    EXPECT_TRUE(kg::unicode::isValidUtf8(page.title));
    for (const auto& b : page.blocks) {
      EXPECT_TRUE(kg::unicode::isValidUtf8(b.text));
      EXPECT_EQ(b.text.find("hidden"), std::string::npos);
      total += b.text.size();
    }
    // The total counts the title and the text of all blocks together, with 1000 bytes of slack
    // over the limit.
    EXPECT_LE(total, kg::ui::kMaxWebText + 1000);
    EXPECT_LE(page.blocks.size(), kg::ui::kMaxWebBlocks);
  }
  std::string paragraphs;
  for (int i = 0; i < 10000; ++i) paragraphs += "<p>x</p>";
  // Equality, not just an upper bound: the list must fill up to the limit before the rest is
  // dropped. This needs the limit to stay at or below the 10000 paragraphs made here.
  EXPECT_EQ(kg::ui::webPageFromHTML(paragraphs).blocks.size(), kg::ui::kMaxWebBlocks);
}

}  // namespace
