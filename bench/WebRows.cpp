// Laying out and drawing a 100 kB page with its style sheet in the web
// view's container, against the engine laying out the same page with the
// same sheets through a container that measures and draws nothing.
#include <KGUIKit/WebMarkup.h>
#include <cairo.h>
#include <litehtml/litehtml.h>

#include <cstring>
#include <map>
#include <string>

#include "../platform/uikit/src/WebDefaultStyle.h"
#include "../platform/uikit/src/WebDocument.h"
#include "BenchSupport.h"

namespace kg::bench {
namespace {

constexpr int kRuns = 15;
// Both measures use this width and height, so a change here moves them together. It also sets the
// scale of the cairo drawing in webRows.
constexpr int kLayoutWidth = 980;
constexpr int kScreenHeight = 1440;  // the phone's screen at 980 points wide

// Both sides get this text from the same map, under the address that the page's link element
// resolves to.
const char* const kSheet = R"CSS(
body { font-family: Helvetica, Arial, sans-serif; margin: 0; color: #222; }
#header { background: #1f3b5c; color: white; padding: 10px 20px; }
#header h1 { font-size: 28px; margin: 0; }
.nav { float: right; width: 200px; background: #eef2f7; border: 1px solid #c8d2de;
       border-radius: 4px; padding: 8px; margin: 0 0 10px 10px; }
.nav li { list-style: none; padding: 2px 0; }
.post { margin: 16px 20px; }
.post h2 { color: #1f3b5c; border-bottom: 1px solid #ccd; font-size: 20px; }
.post p { line-height: 1.4; }
.post a { color: #2a6ebb; text-decoration: none; }
.post em { color: #555; }
table.data { border-collapse: collapse; margin: 8px 0; }
table.data td, table.data th { border: 1px solid #bbb; padding: 3px 6px; }
table.data th { background: #dde4f0; }
.footer { clear: both; font-size: 12px; color: #777; padding: 10px 20px; }
code { font-family: Courier, monospace; background: #f4f4f4; }
)CSS";

// About 100 kB of the markup a blog's page has: posts of paragraphs with
// inline styles and links, lists and tables, beside a floated box.
std::string page() {
  std::string html =
      "<!DOCTYPE html><html><head><title>Bench</title>"
      "<link rel=\"stylesheet\" href=\"/style.css\"></head><body>"
      "<div id=\"header\"><h1>Kestrelgate Pro</h1></div>"
      "<ul class=\"nav\"><li><a href=\"/a\">Announcements</a></li><li><a href=\"/h\">Help</a>"
      "</li><li><a href=\"/t\">Themes</a></li></ul>";
  // The size is tested before each post, so the last post is always whole and the page ends a
  // little over 100000 bytes, with the footer on top of that.
  for (int post = 0; html.size() < 100000; ++post) {
    // The post's number goes into its heading, link addresses and text, so no two posts are
    // identical.
    std::string n = std::to_string(post);
    html += "<div class=\"post\"><h2>Post " + n + ": a paged widget</h2>";
    for (int p = 0; p < 3; ++p) {
      html +=
          "<p>The <b>widget</b> shows its pages in Notification Center; each <em>page</em> "
          "is a plugin the user enables and orders in the settings, with "
          "<a href=\"/p" +
          n + "\">its own link</a> and <code>code</code>. Pages " + n +
          " and more follow, laid out line after line across the width.</p>";
    }
    html +=
        "<ul><li>Power</li><li>Comm</li><li>Lumisnap</li><li>Vitals</li></ul>"
        "<table class=\"data\"><tr><th>Plugin</th><th>Page</th></tr><tr><td>Power</td>"
        "<td>1</td></tr><tr><td>Vitals</td><td>2</td></tr></table></div>";
  }
  return html + "<div class=\"footer\">The end.</div></body></html>";
}

// The engine's work alone: fonts of fixed metrics, words of a width from
// their length, nothing drawn.
class EmptyContainer : public litehtml::document_container {
 public:
  // Keeps a reference to the map, not a copy, so the map must outlive the container.
  explicit EmptyContainer(const std::map<std::string, std::string>& sheets) : sheets_(sheets) {}
  litehtml::uint_ptr create_font(const char*, int size, int, litehtml::font_style, unsigned,
                                 litehtml::font_metrics* fm) override {
    // Integer division rounds down: a size of 16 gives ascent 12, descent 3, height 16 and
    // x-height 8.
    if (fm) {
      fm->ascent = size * 4 / 5;
      fm->descent = size / 5;
      fm->height = size;
      fm->x_height = size / 2;
    }
    // The size itself serves as the font handle. text_width can then compute from the handle
    // alone, and delete_font has nothing to free.
    return static_cast<litehtml::uint_ptr>(size);
  }
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const char* text, litehtml::uint_ptr font) override {
    // Half the font size for each byte, not each character: "widget" at size 16 is 6 * 16 / 2 = 48
    // wide. Multiplying before halving keeps odd sizes from losing half a pixel per byte.
    return static_cast<int>(std::strlen(text) * font / 2);
  }
  void draw_text(litehtml::uint_ptr, const char*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  // 96 pixels to 72 points, rounded down: 12 pt gives 16 px and 10 pt gives 13 px.
  int pt_to_px(int pt) const override { return pt * 4 / 3; }
  int get_default_font_size() const override { return 16; }
  const char* get_default_font_name() const override { return "serif"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void load_image(const char*, const char*, bool) override {}
  void get_image_size(const char*, const char*, litehtml::size& sz) override {
    sz.width = sz.height = 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&,
                    bool) override {}
  void set_caption(const char*) override {}
  void set_base_url(const char*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
  void set_cursor(const char*) override {}
  void transform_text(std::string&, litehtml::text_transform) override {}
  void import_css(std::string& text, const std::string& url, std::string&) override {
    // The sheet's address in the page starts with a slash, so putting the host before it gives the
    // map's key. The base address plays no part, and an address not in the map leaves the text as
    // it came.
    if (auto found = sheets_.find("http://bench" + url); found != sheets_.end())
      text = found->second;
  }
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, kLayoutWidth, kScreenHeight);
  }
  std::shared_ptr<litehtml::element> create_element(
      const char*, const litehtml::string_map&,
      const std::shared_ptr<litehtml::document>&) override {
    // A null element tells litehtml to make its own element for the tag, so no tag gets special
    // treatment here.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    // The width and height match get_client_rect, so media queries and layout see the same
    // viewport; the device size is a separate, smaller pair.
    media.type = litehtml::media_type_screen;
    media.width = kLayoutWidth;
    media.height = kScreenHeight;
    media.device_width = 320;
    media.device_height = 480;
    media.color = 8;
  }
  void get_language(std::string& language, std::string& culture) const override {
    language = "en";
    culture.clear();
  }

 private:
  const std::map<std::string, std::string>& sheets_;
};

}  // namespace

Rows webRows() {
  // The page and the sheet map are made before either timing starts, so building them counts for
  // neither side.
  const std::string html = page();
  const std::map<std::string, std::string> sheets{{"http://bench/style.css", kSheet}};
  litehtml::position screen(0, 0, kLayoutWidth, kScreenHeight);
  // Each run starts from a new context, so parsing the default sheet, the page and its linked
  // sheet is timed along with layout and drawing.
  double floor = medianMicros(kRuns, [&] {
    litehtml::context context;
    context.load_master_stylesheet(kg::ui::kWebDefaultStyle);
    // Declared before the document so that it is destroyed after it: the document keeps the bare
    // pointer and gives its fonts back through it when it goes away.
    EmptyContainer container(sheets);
    auto doc = litehtml::document::createFromUTF8(html.c_str(), &container, &context);
    // Rendering computes the positions that drawing then walks, so it has to come first.
    doc->render(kLayoutWidth);
    // The first argument is the drawing handle passed on to the container's callbacks; 0 will do,
    // since they ignore it.
    doc->draw(0, 0, 0, &screen);
  });
  // One surface serves all runs, so its allocation is not timed and each run paints over the
  // pixels of the one before.
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);  // the screen's pixels
  double now = medianMicros(kRuns, [&] {
    // Bounding the markup happens inside the timed run, so its cost counts towards the web view's
    // figure.
    kg::ui::WebDocument doc(kg::ui::boundedMarkup(html), "http://bench/", sheets);
    doc.layOut(kLayoutWidth, kScreenHeight);
    cairo_t* cr = cairo_create(surface);
    // Both axes take the width's factor, 640 / 980 or about 0.653, to keep the proportions. The
    // 1440 points of height then cover about 940 of the surface's 960 rows.
    cairo_scale(cr, 640.0 / kLayoutWidth, 640.0 / kLayoutWidth);
    doc.draw(cr, CGRectMake(0, 0, kLayoutWidth, kScreenHeight));
    // Ending the context is part of each timed run; the surface stays alive for the next one.
    cairo_destroy(cr);
  });
  cairo_surface_destroy(surface);
  // The medians are in microseconds, so dividing by 1000 gives the milliseconds the row is
  // labelled with.
  return {{"web view: lay out and draw a 100 kB page with its style sheet", now / 1000,
           floor / 1000, "ms", "the engine's layout of it, empty container"}};
}

}  // namespace kg::bench
