/*
 * Builds web pages with litehtml, measures and sets their text with Pango and paints them through
 * Cairo. WebDocument is the front that callers use; WebContainer holds the state and answers the
 * engine's callbacks for fonts, sheets, images, clips and clicks. The page is parsed once in the
 * constructor, and layOut must then run before sizes, drawing, anchors or link lookups mean much.
 * Images travel by resolved address: load_image queues one, takeImageRequests hands the queue out,
 * and setImage stores the result for later layouts and draws. Text is measured and drawn with the
 * same unhinted font options, so that words take the room the layout gave them.
 */
#include "WebDocument.h"

#include <KGUIKit/WebMarkup.h>
#include <UIKit/UIImage.h>
#include <litehtml/litehtml.h>
#include <pango/pangocairo.h>

// The engine's own headers need its main one first.
#include <litehtml/el_text.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "WebDefaultStyle.h"

namespace kg::ui {

namespace {

// Pixels, and the base for the em sizes of the default sheet: an h1 at 2em comes out at 32.
constexpr int kDefaultFontSize = 16;
// Also what familyOf answers when it knows no name in the list.
constexpr const char* kSerif = "Nimbus Roman";
constexpr const char* kSans = "Nimbus Sans";
constexpr const char* kMono = "Nimbus Mono PS";
// Enough for the words of a large page; a page that uses more starts over.
constexpr std::size_t kMaxCachedWidths = 200000;
// Fonts are kept by the thread's font map for good: sizes are bounded so
// that what hostile pages can make it keep is too.
constexpr int kMaxFontSize = 256;

// Works byte by byte. The cast is needed because tolower is undefined for the negative values that
// bytes above 127 can have as plain chars.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The family a CSS font list asks for, among the three the device has.
const char* familyOf(const std::string& faceNames) {
  // Tries the names from left to right and stops at the first one known. For "Foo, 'Courier New',
  // serif", "foo" matches nothing and "couriernew" gives kMono, so the final serif is not reached.
  std::size_t start = 0;
  while (start <= faceNames.size()) {
    std::size_t comma = faceNames.find(',', start);
    if (comma == std::string::npos) comma = faceNames.size();
    std::string name = lowered(faceNames.substr(start, comma - start));
    // Quotes and spaces go from inside the name as well as its ends, which is why the tables below
    // spell names as one word. A name added there must be lower case and unspaced to match.
    name.erase(std::remove_if(name.begin(), name.end(),
                              [](char c) { return c == '"' || c == '\'' || std::isspace(c); }),
               name.end());
    for (const char* mono : {"monospace", "courier", "couriernew", "monaco", "menlo", "consolas",
                             "lucidaconsole", "nimbusmonops"}) {
      if (name == mono) return kMono;
    }
    for (const char* sans :
         {"sans-serif", "helvetica", "helveticaneue", "arial", "verdana", "tahoma", "lucidagrande",
          "trebuchetms", "geneva", "system-ui", "nimbussans"}) {
      if (name == sans) return kSans;
    }
    for (const char* serif :
         {"serif", "times", "timesnewroman", "georgia", "palatino", "nimbusroman"}) {
      if (name == serif) return kSerif;
    }
    // After the last name, start becomes size + 1 and ends the loop; an empty list makes one pass
    // with an empty name and falls through to the serif.
    start = comma + 1;
  }
  return kSerif;
}

// The engine's channels run from 0 to 255, Cairo's from 0 to 1.
void setColor(cairo_t* cr, const litehtml::web_color& c) {
  cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

// Only adds the outline to the current path: the caller decides whether to fill, stroke or clip
// with it, and must have cleared any older path first.
void roundedRect(cairo_t* cr, const litehtml::position& p, const litehtml::border_radiuses& r) {
  double x = p.x, y = p.y, w = p.width, h = p.height;
  // The horizontal radii alone decide this; a corner whose vertical radius is 0 is made square
  // further down.
  if (!r.top_left_x && !r.top_right_x && !r.bottom_left_x && !r.bottom_right_x) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // A quarter ellipse from `from` radians round the corner at (cornerX,
  // cornerY), or the corner itself when it is square.
  auto corner = [&](double cornerX, double cornerY, int rx, int ry, double from) {
    // Held to half the box, so that neighbouring corners cannot overlap: a radius of 30 on a box
    // 40 wide becomes 20.
    double radiusX = std::min(rx, p.width / 2), radiusY = std::min(ry, p.height / 2);
    if (radiusX <= 0 || radiusY <= 0) {
      cairo_line_to(cr, cornerX, cornerY);
      return;
    }
    // The middle of the arc points from the ellipse's centre to the corner, so the centre lies the
    // opposite way. For the top right corner, from is -90 degrees and the middle -45: the cosine
    // is positive and the sine negative, which puts the centre to the left of the corner and below
    // it.
    double towardsX = std::cos(from + M_PI / 4) < 0 ? 1 : -1;
    double towardsY = std::sin(from + M_PI / 4) < 0 ? 1 : -1;
    // The scale turns a unit circle into the ellipse. It is undone before returning so that a
    // later stroke keeps an even width; the path itself survives the restore.
    cairo_save(cr);
    cairo_translate(cr, cornerX + towardsX * radiusX, cornerY + towardsY * radiusY);
    cairo_scale(cr, radiusX, radiusY);
    cairo_arc(cr, 0, 0, 1, from, from + M_PI / 2);
    cairo_restore(cr);
  };
  // Without this, a current point left from earlier drawing would be joined to the first arc by a
  // line.
  cairo_new_sub_path(cr);
  // Clockwise from the top right. Cairo draws the straight sides itself, joining the end of one
  // arc to the start of the next.
  corner(x + w, y, r.top_right_x, r.top_right_y, -M_PI / 2);
  corner(x + w, y + h, r.bottom_right_x, r.bottom_right_y, 0);
  corner(x, y + h, r.bottom_left_x, r.bottom_left_y, M_PI / 2);
  corner(x, y, r.top_left_x, r.top_left_y, M_PI);
  cairo_close_path(cr);
}

// Owns its description and layout, but has no destructor: freeFont must be called before an entry
// is dropped. The one layout serves measuring and drawing alike, so each use sets its own text
// first.
struct Font {
  PangoFontDescription* description = nullptr;
  PangoLayout* layout = nullptr;
  litehtml::font_metrics metrics;
  unsigned decoration = 0;
  int size = 0;
  // Pixel widths of texts already measured in this font.
  std::unordered_map<std::string, int> widths;
};

// Cairo's view of an image's pixels; the image outlives it.
cairo_surface_t* surfaceOf(const UIImage& image) {
  const auto& bitmap = image.bitmap();
  // The surface only borrows the pixels and the caller must destroy it. Cairo asks for a writable
  // pointer, hence the cast, though the surface is used here as a source and not drawn on.
  if (bitmap.data.empty()) return nullptr;
  return cairo_image_surface_create_for_data(const_cast<unsigned char*>(bitmap.data.data()),
                                             CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height,
                                             bitmap.stride);
}

// Expects a type already in lower case, as typeOf returns it.
bool isButton(const std::string& type) {
  return type == "submit" || type == "button" || type == "reset";
}

// An input field or button: its box as the style gives it, with its value
// (or, greyed, its placeholder) set inside; buttons are as wide as their
// text. Fields that show no text (hidden, check boxes, files) stay boxes.
class WebFormField : public litehtml::html_tag {
 public:
  explicit WebFormField(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc) {}

  // Turns the field's type into styles before the engine reads the attributes, since a button's
  // width depends on its text and cannot be written in the default sheet.
  void parse_attributes() override {
    std::string type = typeOf();
    if (type == "hidden") {
      add_style("display: none", "");
    } else if (isButton(type)) {
      auto* container = get_document()->container();
      litehtml::font_metrics metrics;
      // A passing font, made just to measure the label in the face and size that the default sheet
      // gives buttons. Its id is dead after delete_font.
      auto font =
          container->create_font("sans-serif", 13, 400, litehtml::fontStyleNormal, 0, &metrics);
      // A label 40 pixels wide makes a button 52 wide; the centring splits the spare room evenly.
      int width = container->text_width(shown().c_str(), font) + 12;
      container->delete_font(font);
      add_style("width: " + std::to_string(width) + "px; text-align: center", "");
    }
    html_tag::parse_attributes();  // the page's own style comes after, and wins
  }

  // The base class paints the box first, so the text added here lies on top of it.
  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override {
    html_tag::draw(hdc, x, y, clip);
    std::string text = shown();
    if (text.empty()) return;
    const char* value = get_attr("value");
    // An empty value counts as none, just as shown() treats it, so the grey goes with the
    // placeholder text and not with a typed value. Button labels are not greyed.
    bool placeholder = !isButton(typeOf()) && !(value && *value);
    litehtml::font_metrics metrics;
    auto font = get_font(&metrics);
    auto doc = get_document();
    auto* container = doc->container();
    // The element's position is relative to the offset passed in; adding x and y gives the box in
    // drawing coordinates.
    litehtml::position box = m_pos;
    box.x += x;
    box.y += y;
    int width = container->text_width(text.c_str(), font);
    // Buttons centre their text and fields start at the left; both centre the line vertically. A
    // 40 pixel label in a box 60 wide starts 10 in, and a label wider than its box overhangs both
    // sides equally until the clip cuts it.
    litehtml::position at(isButton(typeOf()) ? box.x + (box.width - width) / 2 : box.x,
                          box.y + (box.height - metrics.height) / 2, width, metrics.height);
    litehtml::web_color color = placeholder ? litehtml::web_color(0xa0, 0xa0, 0xa0)
                                            : get_color("color", true, doc->get_def_color());
    // draw_text applies the container's clip stack, so text too long for the field is cut at its
    // box. The pop below must match this push, or what is drawn next would be cut too.
    container->set_clip(box, litehtml::border_radiuses(), true, true);
    container->draw_text(hdc, text.c_str(), font, color, at);
    container->del_clip();
  }

 private:
  // A missing type counts as text, and lower case lets the comparisons elsewhere be exact.
  std::string typeOf() const {
    const char* type = get_attr("type");
    return lowered(type ? type : "text");
  }
  std::string shown() const {
    std::string type = typeOf();
    const char* value = get_attr("value");
    // The stock words stand in only for a missing value attribute; one that is present but empty
    // gives an empty label.
    if (isButton(type)) return value ? value : type == "reset" ? "Reset" : "Submit";
    // An empty answer makes draw stop after the box, which is how check boxes and the like stay
    // bare.
    if (type != "text" && type != "search" && type != "email" && type != "url" && type != "tel" &&
        type != "number" && type != "password") {
      return "";
    }
    if (value && *value) {
      if (type != "password") return value;
      std::string dots;
      for (std::size_t i = 0; i < std::strlen(value); ++i) dots += "\u2022";
      return dots;
    }
    // Reached when the value is missing or empty, for password fields too, whose placeholder is
    // shown as written.
    const char* placeholder = get_attr("placeholder");
    return placeholder ? placeholder : "";
  }
};

}  // namespace

// The engine's host for one page. The document keeps a pointer back to this object and calls it
// while building, laying out, drawing and being destroyed, so the container must outlive it.
// WebDocument reads and writes the public fields directly.
class WebContainer : public litehtml::document_container {
 public:
  explicit WebContainer(const std::string& base) : base_(base) {
    // The thread's own map: its fonts are loaded once for every page.
    pango_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Measured as drawn, whatever the scale it is drawn at.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_, options);
    cairo_font_options_destroy(options);
    // Loaded here because build passes this context on when it creates the document.
    master_.load_master_stylesheet(kWebDefaultStyle);
  }
  ~WebContainer() {
    // The document goes first because it gives its fonts back through delete_font as it dies. Left
    // to the automatic order it would go after fonts_, which is declared later and so destroyed
    // earlier.
    document_.reset();
    for (auto& [id, font] : fonts_) freeFont(*font);
    g_object_unref(pango_);
  }

  // The sheets are asked for only while the page is built.
  void build(const std::string& markup, const std::map<std::string, std::string>& sheets) {
    // Borrowed from the caller for the length of this call. Clearing it afterwards makes a late
    // import_css find nullptr, not a map that may be gone.
    sheets_ = &sheets;
    document_ = litehtml::document::createFromUTF8(markup.c_str(), this, &master_);
    sheets_ = nullptr;
  }

  litehtml::document::ptr document_;
  std::string title_;
  // Resolved addresses waiting for takeImageRequests.
  std::vector<std::string> imageRequests_;
  // Keyed by resolved address. An address that is absent has had no answer yet.
  std::map<std::string, std::shared_ptr<UIImage>> images_;  // nullptr: broken
  // The last link the engine reported, cleared by linkAt before each try.
  std::string clicked_;
  // Set by layOut, and read back by the engine through get_client_rect and get_media_features.
  int viewportWidth_ = 320, viewportHeight_ = 480;

  // A sheet's references are relative to the sheet, so a base that comes with the request wins
  // over the page's own.
  std::string resolve(const std::string& href, const char* base = nullptr) const {
    return resolvedAddress(base && *base ? std::string(base) : base_, href);
  }

  // litehtml::document_container
  litehtml::uint_ptr create_font(const char* faceName, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override {
    // A size of 0 becomes 1 and one of 4000 becomes 256. Everything below, the fallback x-height
    // included, works from the bounded size.
    size = std::clamp(size, 1, kMaxFontSize);
    auto font = std::make_unique<Font>();
    font->description = pango_font_description_new();
    pango_font_description_set_family(font->description, familyOf(faceName ? faceName : ""));
    // An absolute size is in pixels, times PANGO_SCALE, so no points to pixels conversion by
    // resolution comes in between.
    pango_font_description_set_absolute_size(font->description, size * PANGO_SCALE);
    // Pango's weights use the CSS numbers: 400 is normal and 700 bold.
    pango_font_description_set_weight(font->description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(font->description, italic == litehtml::fontStyleItalic
                                                            ? PANGO_STYLE_ITALIC
                                                            : PANGO_STYLE_NORMAL);
    font->layout = pango_layout_new(pango_);
    pango_layout_set_font_description(font->layout, font->description);
    PangoFontMetrics* metrics = pango_context_get_metrics(pango_, font->description, nullptr);
    // Ascent and descent are rounded separately and then added, so that the height is exactly
    // their sum and draw_text can find the baseline from the bottom of the line.
    int ascent = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics));
    int descent = PANGO_PIXELS(pango_font_metrics_get_descent(metrics));
    pango_font_metrics_unref(metrics);
    font->metrics.ascent = ascent;
    font->metrics.descent = descent;
    font->metrics.height = ascent + descent;
    // The x-height is the inked height of an actual "x", or half the font size if the glyph leaves
    // no ink.
    pango_layout_set_text(font->layout, "x", 1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(font->layout, &ink, nullptr);
    font->metrics.x_height = ink.height > 0 ? ink.height : size / 2;
    font->decoration = decoration;
    font->size = size;
    if (fm) *fm = font->metrics;
    // Ids count up from 1 and are not reused, so 0 names no font and an id already deleted finds
    // nothing.
    auto id = ++lastFont_;
    fonts_[id] = std::move(font);
    return id;
  }

  // An unknown id is ignored. The Pango objects are released before the erase, since dropping the
  // Font would not release them.
  void delete_font(litehtml::uint_ptr id) override {
    if (auto found = fonts_.find(id); found != fonts_.end()) {
      freeFont(*found->second);
      fonts_.erase(found);
    }
  }

  // Layout asks for the same words again and again, so each width is kept with its font. An
  // unknown font or null text measures 0.
  int text_width(const char* text, litehtml::uint_ptr id) override {
    Font* font = fontOf(id);
    if (!font || !text) return 0;
    std::string key(text);
    if (auto found = font->widths.find(key); found != font->widths.end()) return found->second;
    pango_layout_set_text(font->layout, text, -1);
    PangoRectangle logical;
    // The logical extents count the spaces, which the ink extents would leave out.
    pango_layout_get_pixel_extents(font->layout, nullptr, &logical);
    // A full cache is emptied whole, then takes the new width. That costs measuring again but does
    // not change any answer.
    if (font->widths.size() >= kMaxCachedWidths) font->widths.clear();
    font->widths.emplace(std::move(key), logical.width);
    return logical.width;
  }

  void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr id,
                 litehtml::web_color color, const litehtml::position& pos) override {
    Font* font = fontOf(id);
    if (!font || !text) return;
    // The handle is the Cairo context that WebDocument::draw passed to the engine.
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    setColor(cr, color);
    pango_layout_set_text(font->layout, text, -1);
    int baseline = PANGO_PIXELS(pango_layout_get_baseline(font->layout));
    // Places the layout so that its baseline sits one descent above the bottom of the box. With
    // pos.y 100, height 20, descent 4 and a baseline 15 down the layout, top is 101 and the
    // baseline falls at 116.
    double top = pos.y + pos.height - font->metrics.descent - baseline;
    cairo_move_to(cr, pos.x, top);
    pango_cairo_show_layout(cr, font->layout);
    // One pixel thick up to size 14, then in proportion: size 28 gives 2.
    double line = std::max(1.0, font->size / 14.0);
    cairo_set_line_width(cr, line);
    double base = pos.y + pos.height - font->metrics.descent;
    auto rule = [&](double y) {
      cairo_move_to(cr, pos.x, y);
      cairo_line_to(cr, pos.x + pos.width, y);
      cairo_stroke(cr);
    };
    // The decorations are bits, so one text can have several. With the baseline at 116 and a line
    // of 1, the underline is centred on 117.5 and fills exactly the pixel row from 117 to 118.
    if (font->decoration & litehtml::font_decoration_underline) rule(base + line + 0.5);
    if (font->decoration & litehtml::font_decoration_linethrough)
      rule(base - font->metrics.x_height / 2.0);
    if (font->decoration & litehtml::font_decoration_overline)
      rule(base - font->metrics.ascent + line);
    cairo_restore(cr);
  }

  // 96 pixels to 72 points, with the fraction dropped: 12 gives 16, and 10 gives 13.
  int pt_to_px(int pt) const override { return pt * 4 / 3; }
  int get_default_font_size() const override { return kDefaultFontSize; }
  // Passes through familyOf like a page's own names, and so ends up as kSerif.
  const char* get_default_font_name() const override { return "serif"; }

  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    setColor(cr, marker.color);
    const auto& p = marker.pos;
    double cx = p.x + p.width / 2.0, cy = p.y + p.height / 2.0;
    // The floor of 1.5 keeps bullets visible in small type.
    double r = std::max(1.5, std::min(p.width, p.height) / 2.0);
    switch (marker.marker_type) {
      case litehtml::list_style_type_disc:
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
      case litehtml::list_style_type_circle:
        cairo_set_line_width(cr, 1);
        // Half the line's width less, so that the ring's outer edge matches the size of a disc.
        cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
        cairo_stroke(cr);
        break;
      case litehtml::list_style_type_square:
        cairo_rectangle(cr, p.x, p.y, p.width, p.height);
        cairo_fill(cr);
        break;
      default:
        break;  // the engine sets numbered markers as text
    }
    cairo_restore(cr);
  }

  // Loads nothing itself: it queues the address for whoever calls takeImageRequests.
  void load_image(const char* src, const char* baseurl, bool) override {
    if (!src || !*src) return;
    std::string address = resolve(src, baseurl);
    // requested_ outlasts the queue, so an address already handed out but still unanswered is not
    // asked for again. A broken image has an entry in images_ and is not retried either.
    if (images_.count(address) || requested_.count(address)) return;
    requested_.insert({address, true});
    imageRequests_.push_back(address);
  }

  // An image that is broken or has not arrived measures 0 by 0, so it takes its real room from a
  // layout made after setImage.
  void get_image_size(const char* src, const char* baseurl, litehtml::size& sz) override {
    sz.width = sz.height = 0;
    if (!src) return;
    if (auto image = imageOf(resolve(src, baseurl))) {
      CGSize size = image->size();
      sz.width = static_cast<int>(std::lround(size.width));
      sz.height = static_cast<int>(std::lround(size.height));
    }
  }

  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    // The two clips intersect: what follows stays inside both the rounded border box and the clip
    // box.
    roundedRect(cr, bg.border_box, bg.border_radius);
    cairo_clip(cr);
    cairo_rectangle(cr, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_clip(cr);
    // The colour goes down first and the image over it, so the colour shows through clear pixels
    // and stands alone while there is no image.
    if (bg.color.alpha) {
      setColor(cr, bg.color);
      cairo_paint(cr);
    }
    if (auto image = bg.image.empty() ? nullptr : imageOf(resolve(bg.image, bg.baseurl.c_str()))) {
      drawBackgroundImage(cr, *image, bg);
    }
    cairo_restore(cr);
  }

  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p,
                    bool) override {
    cairo_t* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClip(cr);
    // Width alone is not enough: a side styled none or hidden may still carry one.
    auto visible = [](const litehtml::border& side) {
      return side.width > 0 && side.style != litehtml::border_style_none &&
             side.style != litehtml::border_style_hidden;
    };
    bool rounded = b.radius.top_left_x || b.radius.top_right_x || b.radius.bottom_left_x ||
                   b.radius.bottom_right_x;
    if (rounded && visible(b.top)) {
      // One colour and width round the corners, as a rounded box almost always has.
      litehtml::position inner = p;
      double half = b.top.width / 2.0;
      cairo_set_line_width(cr, b.top.width);
      setColor(cr, b.top.color);
      // A stroke lies half on each side of its path, so the path runs half a width inside the box.
      // For a box 100 wide with a border of 4 it is 96 wide and starts 2 in, and the paint covers
      // 0 to 100.
      cairo_translate(cr, half, half);
      inner.width -= b.top.width;
      inner.height -= b.top.width;
      roundedRect(cr, inner, b.radius);
      cairo_stroke(cr);
    } else {
      double x = p.x, y = p.y, w = p.width, h = p.height;
      // Takes the four corners of one side, the outer edge as points 0 and 1 and the inner edge
      // back as 2 and 3, so that neighbours meet on a slant.
      auto side = [&](const litehtml::border& s, double x0, double y0, double x1, double y1,
                      double x2, double y2, double x3, double y3) {
        if (!visible(s)) return;
        litehtml::web_color c = s.color;
        // The side is told by its address, so s must refer to the field in b itself and not to a
        // copy. Inset and groove darken the top and left and lighten the other two; outset and
        // ridge do the reverse.
        if (s.style == litehtml::border_style_inset || s.style == litehtml::border_style_groove)
          c = shaded(c, &s == &b.top || &s == &b.left);
        if (s.style == litehtml::border_style_outset || s.style == litehtml::border_style_ridge)
          c = shaded(c, !(&s == &b.top || &s == &b.left));
        setColor(cr, c);
        if (s.style == litehtml::border_style_dashed || s.style == litehtml::border_style_dotted) {
          // Along the middle of the side, from corner to corner.
          double dash[] = {s.style == litehtml::border_style_dotted ? 1.0 * s.width : 3.0 * s.width,
                           1.0 * s.width};
          cairo_set_dash(cr, dash, 2, 0);
          cairo_set_line_width(cr, s.width);
          cairo_move_to(cr, (x0 + x3) / 2, (y0 + y3) / 2);
          cairo_line_to(cr, (x1 + x2) / 2, (y1 + y2) / 2);
          cairo_stroke(cr);
          cairo_set_dash(cr, nullptr, 0, 0);
          return;
        }
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_line_to(cr, x3, y3);
        cairo_close_path(cr);
        cairo_fill(cr);
      };
      double t = b.top.width, r = b.right.width, bo = b.bottom.width, l = b.left.width;
      // Clockwise, with the inner corners set by the neighbours' widths. For a box 100 wide at 0,0
      // with a top of 5 and sides of 10, the top runs 0,0 to 100,0 to 90,5 to 10,5.
      side(b.top, x, y, x + w, y, x + w - r, y + t, x + l, y + t);
      side(b.right, x + w, y, x + w, y + h, x + w - r, y + h - bo, x + w - r, y + t);
      side(b.bottom, x + w, y + h, x, y + h, x + l, y + h - bo, x + w - r, y + h - bo);
      side(b.left, x, y + h, x, y, x + l, y + t, x + l, y + h - bo);
    }
    cairo_restore(cr);
  }

  void set_caption(const char* caption) override { title_ = caption ? caption : ""; }
  void set_base_url(const char* base) override {
    // Resolved against the base so far, so a page may give a relative one.
    if (base && *base) base_ = resolve(base);
  }
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const char* url, const litehtml::element::ptr&) override {
    // Nothing is opened here: linkAt reads this back as soon as its made-up click is over.
    clicked_ = url ? url : "";
  }
  void set_cursor(const char*) override {}
  void transform_text(std::string& text, litehtml::text_transform tt) override {
    gchar* changed = nullptr;
    // Changing case in UTF-8 can change the length, so GLib returns a new string, which must be
    // freed with g_free.
    if (tt == litehtml::text_transform_uppercase) changed = g_utf8_strup(text.c_str(), -1);
    if (tt == litehtml::text_transform_lowercase) changed = g_utf8_strdown(text.c_str(), -1);
    if (tt == litehtml::text_transform_capitalize && !text.empty()) {
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    if (changed) {
      text = changed;
      g_free(changed);
    }
  }
  void import_css(std::string& text, const std::string& url, std::string& baseurl) override {
    std::string address = resolve(url, baseurl.c_str());
    if (!sheets_) return;
    auto found = sheets_->find(address);
    // A sheet that was not supplied leaves the text and base as they came.
    if (found == sheets_->end()) return;
    text = found->second;
    // References inside the sheet are then resolved from its own address and not from the page's.
    baseurl = address;
  }
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius, bool,
                bool) override {
    // A stack: each drawing method applies all of it through applyClip, so a set_clip without its
    // del_clip would go on cutting later drawing.
    clips_.push_back({pos, radius});
  }
  void del_clip() override {
    if (!clips_.empty()) clips_.pop_back();
  }
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
  }
  std::shared_ptr<litehtml::element> create_element(
      const char* tag, const litehtml::string_map&,
      const std::shared_ptr<litehtml::document>& doc) override {
    // Returning nullptr leaves the engine to make its usual element for the tag.
    if (tag && std::string_view(tag) == "input") return std::make_shared<WebFormField>(doc);
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    // The width and height follow layOut while the device's stay fixed: a page laid out at 980
    // matches queries on a width of 980, yet still sees a device width of 320.
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    media.device_width = 320;
    media.device_height = 480;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 163;
  }
  void get_language(std::string& language, std::string& culture) const override {
    language = "en";
    culture = "";
  }

 private:
  struct Clip {
    litehtml::position box;
    litehtml::border_radiuses radius;
  };

  // Dark takes 0.6 of each channel, light goes 0.4 of the way to white: 100 becomes 60 or 162. The
  // alpha is kept.
  static litehtml::web_color shaded(litehtml::web_color c, bool dark) {
    double f = dark ? 0.6 : 1.0;
    auto mix = [&](int v) {
      return static_cast<litehtml::byte>(dark ? v * f : std::min(255.0, v + (255 - v) * 0.4));
    };
    return litehtml::web_color(mix(c.red), mix(c.green), mix(c.blue), c.alpha);
  }

  // The pointer holds until delete_font for that id; adding other fonts does not move it.
  Font* fontOf(litehtml::uint_ptr id) {
    auto found = fonts_.find(id);
    return found == fonts_.end() ? nullptr : found->second.get();
  }
  static void freeFont(Font& font) {
    g_object_unref(font.layout);
    pango_font_description_free(font.description);
  }
  // nullptr stands both for an image not yet supplied and for a broken one, and callers treat the
  // two alike.
  std::shared_ptr<UIImage> imageOf(const std::string& address) const {
    auto found = images_.find(address);
    return found == images_.end() ? nullptr : found->second;
  }

  // Also starts a fresh path: the path is no part of the saved state.
  void applyClip(cairo_t* cr) const {
    // A Cairo clip can only shrink, so callers save the context before this and restore it after.
    // With an empty stack the context's own clip stays as it was.
    cairo_new_path(cr);
    for (const auto& clip : clips_) {
      roundedRect(cr, clip.box, clip.radius);
      cairo_clip(cr);
    }
  }

  void drawBackgroundImage(cairo_t* cr, const UIImage& image,
                           const litehtml::background_paint& bg) {
    cairo_surface_t* surface = surfaceOf(image);
    if (!surface) return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    // A pattern's matrix maps from the page to the image, the reverse of the drawing scale. A
    // bitmap 200 pixels wide shown 100 wide gives 2; with position_x 30, the page's x of 80 reads
    // pixel (80 - 30) * 2 = 100.
    double sx = bg.image_size.width > 0 ? image.bitmap().width / double(bg.image_size.width) : 1;
    double sy = bg.image_size.height > 0 ? image.bitmap().height / double(bg.image_size.height) : 1;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    cairo_matrix_translate(&m, -bg.position_x, -bg.position_y);
    cairo_pattern_set_matrix(pattern, &m);
    double x = bg.position_x, y = bg.position_y;
    double w = bg.image_size.width, h = bg.image_size.height;
    const auto& box = bg.clip_box;
    // The repeat setting tiles both ways, so the rectangle is what limits it: repeat_x fills the
    // clip box's width but just one image's height, and repeat_y the other way round.
    switch (bg.repeat) {
      case litehtml::background_repeat_repeat:
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_rectangle(cr, box.x, box.y, box.width, box.height);
        break;
      case litehtml::background_repeat_repeat_x:
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_rectangle(cr, box.x, y, box.width, h);
        break;
      case litehtml::background_repeat_repeat_y:
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_rectangle(cr, x, box.y, w, box.height);
        break;
      default:
        // A single copy, with no tiling.
        cairo_rectangle(cr, x, y, w, h);
    }
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
  }

  std::string base_;
  const std::map<std::string, std::string>* sheets_ = nullptr;
  litehtml::context master_;
  PangoContext* pango_ = nullptr;
  std::map<litehtml::uint_ptr, std::unique_ptr<Font>> fonts_;
  litehtml::uint_ptr lastFont_ = 0;
  // Being present is what counts; the value stored is always true.
  std::map<std::string, bool> requested_;
  std::vector<Clip> clips_;
};

namespace {

// The displays whose text collectText puts on lines of its own. Table cells are left out, so that
// a row's cells share one line.
bool isBlock(litehtml::style_display d) {
  switch (d) {
    case litehtml::display_block:
    case litehtml::display_list_item:
    case litehtml::display_table:
    case litehtml::display_table_caption:
    case litehtml::display_table_row:
      return true;
    default:
      return false;
  }
}

// Walks the tree in document order and appends to out, passing over hidden subtrees. The limit is
// tested on entering an element and not inside a run of text, so the result can exceed it.
void collectText(const litehtml::element::ptr& el, std::string& out, std::size_t limit) {
  if (out.size() >= limit || el->get_display() == litehtml::display_none) return;
  if (dynamic_cast<litehtml::el_text*>(el.get())) {
    std::string text;
    el->get_text(text);
    for (char c : text) {
      bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
      // A run of white space becomes one space, and none is kept at the start of the text or of a
      // line: "a", newline, space, "b" gives "a b".
      if (space && (out.empty() || out.back() == ' ' || out.back() == '\n')) continue;
      out += space ? ' ' : c;
    }
    return;
  }
  bool block = isBlock(el->get_display());
  auto breakLine = [&] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // At most one line break, and none at the very start, so blocks nested in blocks leave no
    // blank lines.
    if (!out.empty() && out.back() != '\n') out += '\n';
  };
  if (block) breakLine();
  if (std::string_view(el->get_tagName()) == "br") breakLine();
  // Keeps neighbouring cells apart: "Name" and "Age" give "Name Age".
  if (el->get_display() == litehtml::display_table_cell && !out.empty() && out.back() != '\n' &&
      out.back() != ' ') {
    out += ' ';
  }
  for (std::size_t i = 0; i < el->get_children_count(); ++i) {
    collectText(el->get_child(static_cast<int>(i)), out, limit);
  }
  if (block) breakLine();
}

// Depth first, in document order. An id is tried before a name on the same element, but an earlier
// element's name wins over a later one's id.
litehtml::element::ptr findAnchor(const litehtml::element::ptr& root, const std::string& name) {
  if (!root) return nullptr;
  for (const char* attr : {"id", "name"}) {
    const char* value = root->get_attr(attr);
    if (value && name == value) return root;
  }
  for (std::size_t i = 0; i < root->get_children_count(); ++i) {
    if (auto found = findAnchor(root->get_child(static_cast<int>(i)), name)) return found;
  }
  return nullptr;
}

}  // namespace

// The sheets must be fetched beforehand and keyed by resolved address, as import_css looks them
// up. They are not kept after the constructor.
WebDocument::WebDocument(const std::string& markup, const std::string& baseAddress,
                         const std::map<std::string, std::string>& styleSheets)
    : container_(std::make_unique<WebContainer>(baseAddress)) {
  container_->build(markup, styleSheets);
}

// Defined here because deleting the container needs its full type.
WebDocument::~WebDocument() = default;

// The viewport is stored first because media_changed asks for it through get_media_features; the
// rules that then apply must be settled before render uses them. Returns the height, or 0 without
// a document.
int WebDocument::layOut(int width, int viewportHeight) {
  container_->viewportWidth_ = width;
  container_->viewportHeight_ = viewportHeight;
  auto& doc = container_->document_;
  if (!doc) return 0;
  doc->media_changed();
  doc->render(width);
  return doc->height();
}

int WebDocument::width() const {
  return container_->document_ ? container_->document_->width() : 0;
}

int WebDocument::height() const {
  return container_->document_ ? container_->document_->height() : 0;
}

void WebDocument::draw(cairo_t* cr, const CGRect& clip) {
  if (!container_->document_) return;
  // Drawn at the advances it was measured with, whatever the scale.
  cairo_font_options_t* options = cairo_font_options_create();
  // Must stay the same as the options set in WebContainer's constructor, or glyphs would drift
  // from their measured places.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  // Flooring the origin can lose up to a pixel at the far edge, which the extra 1 makes up. An
  // origin of 10.5 and width of 20 end at 30.5; the area runs from 10 to 31, where a width of 20
  // would stop at 30.
  litehtml::position area(static_cast<int>(std::floor(clip.origin.x)),
                          static_cast<int>(std::floor(clip.origin.y)),
                          static_cast<int>(std::ceil(clip.size.width)) + 1,
                          static_cast<int>(std::ceil(clip.size.height)) + 1);
  // The page is drawn from 0,0, so any scrolling or scaling must already be in the caller's
  // context.
  container_->document_->draw(reinterpret_cast<litehtml::uint_ptr>(cr), 0, 0, &area);
}

const std::string& WebDocument::title() const {
  return container_->title_;
}

std::string WebDocument::text(std::size_t limit) const {
  std::string out;
  if (auto root = container_->document_ ? container_->document_->root() : nullptr) {
    collectText(root, out, limit);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// The layout width the page asks for in its viewport meta tag: 0 means the device's width, and
// nullopt that no tag gives a usable one.
std::optional<int> WebDocument::viewportWidth() const {
  auto root = container_->document_ ? container_->document_->root() : nullptr;
  if (!root) return std::nullopt;
  for (const auto& meta : root->select_all(std::string("meta"))) {
    const char* name = meta->get_attr("name");
    const char* content = meta->get_attr("content");
    if (!name || !content || lowered(name) != "viewport") continue;
    std::string c = lowered(content);
    auto at = c.find("width");
    if (at == std::string::npos) continue;
    at = c.find('=', at);
    if (at == std::string::npos) continue;
    std::string value = c.substr(at + 1);
    // If nothing but spaces is left this empties the string, which atoi then reads as 0, and the
    // search goes on to the next tag.
    value.erase(0, value.find_first_not_of(" "));
    if (value.starts_with("device-width")) return 0;
    // atoi stops at the first character that is no digit, so "980, user-scalable=no" gives 980.
    int width = std::atoi(value.c_str());
    // A width of 50 is raised to 200; zero and words are passed over.
    if (width > 0) return std::clamp(width, 200, 10000);
  }
  return std::nullopt;
}

// Finds the link by playing a whole click at the point and seeing whether on_anchor_click was
// called. The point is in page coordinates, and the page must have been laid out.
std::optional<std::string> WebDocument::linkAt(const CGPoint& point) {
  auto& doc = container_->document_;
  if (!doc) return std::nullopt;
  int x = static_cast<int>(point.x), y = static_cast<int>(point.y);
  litehtml::position::vector redraw;
  // Otherwise a miss would return the link of an earlier call.
  container_->clicked_.clear();
  doc->on_mouse_over(x, y, x, y, redraw);
  doc->on_lbutton_down(x, y, x, y, redraw);
  doc->on_lbutton_up(x, y, x, y, redraw);
  // Ends the hover that the made-up mouse began, so that its styles do not stay on the page.
  doc->on_mouse_leave(redraw);
  if (container_->clicked_.empty()) return std::nullopt;
  return resolve(container_->clicked_);
}

// The top in page coordinates as of the last layOut. findAnchor accepts a null root, so a page
// without a document gives nullopt.
std::optional<int> WebDocument::anchorTop(const std::string& name) const {
  auto el = findAnchor(container_->document_ ? container_->document_->root() : nullptr, name);
  if (!el) return std::nullopt;
  return el->get_placement().y;
}

std::string WebDocument::resolve(const std::string& href) const {
  return container_->resolve(href);
}

// Empties the queue as it returns it, so each address is handed out once and the caller must see
// to it.
std::vector<std::string> WebDocument::takeImageRequests() {
  return std::exchange(container_->imageRequests_, {});
}

// The address must be the one takeImageRequests gave. A null image marks it as broken. Nothing is
// laid out here: the caller runs layOut again for the image's size to count.
void WebDocument::setImage(const std::string& address, std::shared_ptr<UIImage> image) {
  container_->images_[address] = std::move(image);
}

}  // namespace kg::ui
