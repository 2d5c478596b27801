// Pages as the layout engine gets them: entities, text and title as a
// browser reads them, links to style sheets, and hostile markup bounded in
// size, elements and nesting.
#include <KGCore/Unicode.h>
#include <KGUIKit/WebMarkup.h>
#include <gtest/gtest.h>
#include <gumbo.h>

#include <chrono>
#include <functional>

#include "WebDocument.h"

namespace {

// Follows a page from raw HTML to the text a reader would see. textOf sends markup through
// boundedMarkup into a WebDocument and lays it out at 320 by 480 before reading title and text.
// depthOf parses markup with gumbo, apart from the engine, to measure how deep the bounded result
// nests. The first tests compare text, charsets and style sheet addresses with exact strings. The
// last two feed very deep or malformed markup and mostly check limits: size, depth, valid UTF-8
// and time.
std::string textOf(const std::string& html, std::string* title = nullptr) {
  kg::ui::WebDocument doc(kg::ui::boundedMarkup(html), "http://host/dir/page.html", {});
  doc.layOut(320, 480);
  if (title) *title = doc.title();
  return doc.text(1 << 20);
}

// The deepest element of the markup as an HTML parser builds it.
std::size_t depthOf(const std::string& markup) {
  GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, markup.data(), markup.size());
  std::size_t deepest = 0;
  // An explicit stack instead of recursion, so deep markup cannot exhaust the call stack. The
  // root, gumbo's html element, counts as 1: "<p>x</p>" gives html 1, body 2, p 3.
  std::vector<std::pair<const GumboNode*, std::size_t>> pending{{out->root, 1}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    // Must come before v.element is read: node->v is a union, and a text or comment node holds
    // other data there.
    if (node->type != GUMBO_NODE_ELEMENT) continue;
    deepest = std::max(deepest, depth);
    for (unsigned i = 0; i < node->v.element.children.length; ++i) {
      pending.push_back(
          {static_cast<const GumboNode*>(node->v.element.children.data[i]), depth + 1});
    }
  }
  // Frees the nodes the stack pointed to, so it has to follow the walk.
  gumbo_destroy_output(&kGumboDefaultOptions, out);
  return deepest;
}

TEST(WebMarkup, TextTitleAndEntitiesReadAsABrowserReadsThem) {
  struct Case {
    std::string html, text;
  };
  // Runs of white space collapse to one space, a br or the end of a block starts a new line, and
  // cells of a row are joined by a space. Script and style contents give no text.
  const Case cases[] = {
      {"<p>M&uuml;ller &agrave; la &eacute;t&eacute;</p>", "M\u00fcller \u00e0 la \u00e9t\u00e9"},
      {"<p>a &amp b</p>", "a & b"},
      {"<p>&hearts; &Omega; &frac12; &#x263A; &#9731; &notanentity;</p>",  // "&not" is one of the
                                                                           // old entities without
                                                                           // ";"
       "\u2665 \u03a9 \u00bd \u263a \u2603 \u00acanentity;"},
      {"<h1>Kestrelgate   Pro</h1><p>Pages,\n<b>bold</b> and <i>italic</i>.<br>Next</p>"
       "<ul><li>One<li>Two</ul><script>hidden()</script><style>p{}</style>",
       "Kestrelgate Pro\nPages, bold and italic.\nNext\nOne\nTwo"},
      {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a b\nc"},
      {"<pre>x &lt; y</pre>", "x < y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(textOf(c.html), c.text);
  }
  std::string title;
  // Titles go through the same entity decoding, including "&amp" without its semicolon.
  textOf("<title>Caf&eacute; &amp co</title><p>x</p>", &title);
  EXPECT_EQ(title, "Caf\u00e9 & co");
  // Text has to be escaped on its way into markup; left bare, "<b>" would be read as a tag and
  // vanish from the result.
  EXPECT_EQ(textOf(kg::ui::markupFromText("a <b> & c")), "a <b> & c");
  EXPECT_EQ(kg::ui::utf8FromLatin1("caf\xe9"), "caf\u00e9");
  // The tag is matched in either case and the charset comes back in lower case.
  EXPECT_EQ(kg::ui::declaredCharset("<head><META charset=\"ISO-8859-1\"><title>x</title>"),
            "iso-8859-1");
  EXPECT_EQ(kg::ui::declaredCharset("<meta http-equiv=\"Content-Type\" "
                                    "content=\"text/html; charset=windows-1252\">"),
            "windows-1252");
  // A charset in running text does not count, and a meta tag without one yields an empty string.
  EXPECT_EQ(kg::ui::declaredCharset("<meta name=x><p>charset=latin1</p>"), "");
}

TEST(WebMarkup, StyleSheetLinksResolveAgainstThePageOrItsBase) {
  // Alternate sheets and icons are left out, rel is matched whatever its case, "&amp;" in an
  // address is decoded, and the second a.css is dropped as a duplicate.
  auto sheets = kg::ui::linkedStyleSheets(
      "<link rel=stylesheet href=a.css><link rel=\"alternate stylesheet\" href=alt.css>"
      "<link rel=icon href=i.png><link rel=\"StyleSheet\" href=\"/b.css?x=1&amp;y=2\">"
      "<link rel=stylesheet href=a.css>",
      "http://host/dir/page.html");
  EXPECT_EQ(sheets,
            (std::vector<std::string>{"http://host/dir/a.css", "http://host/b.css?x=1&y=2"}));
  EXPECT_EQ(kg::ui::linkedStyleSheets(
                "<base href=\"http://other/x/\"><link rel=stylesheet href=s.css>", "http://host/p"),
            std::vector<std::string>{"http://other/x/s.css"});
  EXPECT_EQ(kg::ui::linkedStyleSheets("<style>@import url(\"i.css\"); p {}</style>"
                                      "<link rel=stylesheet href=l.css>",
                                      "http://host/dir/"),
            (std::vector<std::string>{"http://host/dir/i.css", "http://host/dir/l.css"}));
  // Quoted and bare addresses, upper case and a trailing media name are accepted; an import
  // without an address adds nothing. Addresses resolve against the sheet, so "../y.css" from
  // /css/main.css gives /y.css.
  EXPECT_EQ(kg::ui::importedStyleSheets(
                "@import url( x.css ); @IMPORT \"../y.css\" screen; @import url('z.css');"
                "@import;",
                "http://host/css/main.css"),
            (std::vector<std::string>{"http://host/css/x.css", "http://host/y.css",
                                      "http://host/css/z.css"}));
  // The 40 addresses all differ, so dropping duplicates cannot explain the shorter list.
  std::string many;
  for (int i = 0; i < 40; ++i) many += "<link rel=stylesheet href=s" + std::to_string(i) + ".css>";
  EXPECT_EQ(kg::ui::linkedStyleSheets(many, "http://host/").size(), kg::ui::kMaxWebStyleSheets);
}

// Deep elements are kept, attached at the deepest allowed level, and what
// they hold stays.
TEST(WebMarkup, NestingIsCappedWithoutLosingElementsOrText) {
  std::string deep;
  for (int i = 0; i < 2000; ++i) deep += "<div class=d" + std::to_string(i) + ">";
  deep += "deep text";
  for (int i = 0; i < 2000; ++i) deep += "</div>";
  deep += "<p>after</p>";
  std::string bounded = kg::ui::boundedMarkup(deep);
  EXPECT_LE(depthOf(bounded), kg::ui::kMaxWebNesting);
  // d1999 is the innermost div, the first to be lost if the cap cut elements off.
  EXPECT_NE(bounded.find("class=d1999"), std::string::npos);
  EXPECT_EQ(textOf(deep), "deep text\nafter");

  // Unclosed paragraphs and list items close each other, so they are not deep.
  std::string flat;
  for (int i = 0; i < 1000; ++i) flat += "<li>item";
  // Real depth is 4 (html, body, ul, li). Counting open tags without the implied ends would see
  // over 1000 levels and trip the cap.
  EXPECT_EQ(depthOf(kg::ui::boundedMarkup("<ul>" + flat)), depthOf("<ul>" + flat));
}

// Whatever the bytes, the engine gets bounded, valid markup and the page is
// laid out quickly.
TEST(WebMarkup, HostileMarkupStaysBounded) {
  std::string nested;
  for (int i = 0; i < 1300000; ++i) nested += "<div>";
  // Among these are a character cut after two of its three bytes, bytes that never occur in UTF-8,
  // and constructs left open to the end.
  const std::string cases[] = {
      nested,
      "<title>cut \xe2\x82",
      "<p>bad \xff\xfe bytes</p>",
      "<script>never closed <p>hidden</p>",
      "<!-- never closed <p>hidden</p>",
      "<a href=\"never closed><p>hidden</p>",
      std::string(2 << 20, '&'),
      std::string(2 << 20, '<'),
      std::string(200000, '\0'),
      [] {
        std::string s;
        // The end tags match nothing open, while 200000 span and b elements are left unclosed.
        for (int i = 0; i < 100000; ++i) s += "<span><b></i></table>";
        return s;
      }(),
  };
  for (const auto& html : cases) {
    SCOPED_TRACE(html.substr(0, 40));
    auto started = std::chrono::steady_clock::now();
    std::string bounded = kg::ui::boundedMarkup(html);
    EXPECT_TRUE(kg::unicode::isValidUtf8(bounded));
    // A bare "&" written as "&amp;" takes five bytes for one, growth that the factor 5 leaves room
    // for.
    EXPECT_LE(bounded.size(), 5 * kg::ui::kMaxWebMarkup);
    EXPECT_LE(depthOf(bounded), kg::ui::kMaxWebNesting + 8);
    kg::ui::WebDocument doc(bounded, "http://host/", {});
    doc.layOut(320, 480);
    std::string text = doc.text(1 << 20);
    EXPECT_TRUE(kg::unicode::isValidUtf8(text));
    // An unclosed script, comment or attribute value swallows the rest of the input, so the
    // paragraph inside it must not surface.
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  }
}

}  // namespace
