// Pages as the web view draws them, written beside the build for a person to
// look at, with a few pixels checked: the sheet's colours, the image that
// arrived, and a broken image that takes its box and nothing else.
#include <Foundation/NSRunLoop.h>
#include <KGRender/Renderer.h>
#include <KGTesting/LoopbackServer.h>
#include <UIKit/UIWebView.h>
#include <UIKit/UIWindow.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
// jpeglib needs FILE and size_t declared first.
#include <jpeglib.h>

namespace {

using kg::testing::LoopbackServer;

// Draws pages in a 320 by 480 window and counts pixels near expected colours. pngOfColour and
// jpegOfColour make single-colour images for the loopback server to hand out. In the fixture, load
// waits for the page, settle then runs the loop until a condition such as the images' arrival
// holds, and picture renders the window and also leaves a file to look at. Picture decodes the
// rendered PNG so that count can search its rows. Checking pixels before settle would race with
// the image fetches.
std::string pngOfColour(int width, int height, double r, double g, double b) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  // cairo hands over the PNG in pieces, so the callback appends. It captures nothing, as a C
  // function pointer requires, and gets the string through the closure argument.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  return png;
}

std::string jpegOfColour(int width, int height, int r, int g, int b) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error.
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, the library allocates one itself and leaves it to the caller to
  // free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so that must be set first.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  // One row serves for the whole image, since all rows are alike.
  std::vector<JSAMPLE> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), {JSAMPLE(r), JSAMPLE(g), JSAMPLE(b)});
  // jpeg_write_scanlines advances next_scanline, which ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // out and size are final once compression has finished; the bytes are copied before the buffer
  // is freed.
  std::string jpeg(reinterpret_cast<char*>(out), size);
  std::free(out);
  return jpeg;
}

// A picture decoded back into pixels.
class Picture {
 public:
  explicit Picture(const std::vector<std::uint8_t>& png) {
    // Points at the caller's bytes while the constructor runs and not after, so a temporary PNG
    // may be passed in.
    struct Reader {
      const std::vector<std::uint8_t>* png;
      std::size_t at = 0;
    } reader{&png};
    surface_ = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned length) {
          auto* r = static_cast<Reader*>(closure);
          // Running out of bytes is reported as a read error, because cairo expects the full
          // length it asked for.
          if (r->at + length > r->png->size()) return CAIRO_STATUS_READ_ERROR;
          std::memcpy(data, r->png->data() + r->at, length);
          r->at += length;
          return CAIRO_STATUS_SUCCESS;
        },
        &reader);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  // How many pixels of the rows from `top` to `bottom` are within 24 of
  // (r, g, b) in each component.
  int count(int r, int g, int b, int top = 0, int bottom = 1 << 30) const {
    int n = 0;
    int w = cairo_image_surface_get_width(surface_);
    // Clamps bottom to the image, so the default reaches the last row. The bottom row itself is
    // excluded: 0 to 80 covers rows 0 to 79.
    int h = std::min(bottom, cairo_image_surface_get_height(surface_));
    // Rows are stepped by stride, which may be larger than four bytes times the width.
    int stride = cairo_image_surface_get_stride(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    for (int y = top; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint32_t p;
        std::memcpy(&p, data + y * stride + x * 4, 4);
        // A pixel is one native-endian 32-bit value with alpha on top, so 0xffd91919 splits into
        // 217, 25, 25; alpha is ignored.
        int pr = (p >> 16) & 255, pg = (p >> 8) & 255, pb = p & 255;
        // The tolerance absorbs rounding and JPEG loss. A red of 217 matches 194 to 240.
        if (std::abs(pr - r) < 24 && std::abs(pg - g) < 24 && std::abs(pb - b) < 24) ++n;
      }
    }
    return n;
  }

 private:
  cairo_surface_t* surface_;
};

class WebPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    // The view fills the window, so a row of the picture is the same row of the unscrolled page.
    web = kg::initWithFrame<UIWebView>(CGRectMake(0, 0, 320, 480));
    window->addSubview(web);
  }
  std::vector<std::uint8_t> picture(const std::string& name) {
    window->layoutIfNeeded();
    // Rendered at one pixel per point, so tests can work out counts from CSS sizes; the file is
    // written with 2 instead.
    auto png = kg::render::renderPNG(*window, 1);
    std::filesystem::create_directories(KG_PICTURE_DIR);
    std::string path = std::string(KG_PICTURE_DIR) + "/" + name + ".png";
    EXPECT_EQ(kg::render::writePNG(*window, path, 2), kg::Outcome::done());
    return png;
  }
  void load(const std::string& path) {
    web->loadRequest(NSURLRequest::requestWithURL(NSURL::URLWithString(server.url(path))));
    // Waits for the page load to end; image fetches may still be under way then.
    ASSERT_TRUE(NSRunLoop::mainRunLoop().runUntil([&] { return !web->isLoading(); }, 30));
  }
  // Runs the main loop until the image fetches have been drawn.
  void settle(const std::function<bool()>& done) {
    // Lays out before asking, so that done sees what has arrived. The result is dropped: after 10
    // seconds without success, the test's own checks show what is missing.
    NSRunLoop::mainRunLoop().runUntil(
        [&] {
          window->layoutIfNeeded();
          return done();
        },
        10);
  }

  LoopbackServer server;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIWebView> web;
};

TEST_F(WebPictureTest, AStyledPageWithAFloatATableAListAndAnImage) {
  // The import of more.css stands after other rules, and the header cells' colour below still
  // depends on it.
  server.serve("/style.css",
               "body { font-family: Helvetica, sans-serif; margin: 10px; }\n"
               "h1 { color: #1f6b2e; font-size: 26px; border-bottom: 2px solid #1f6b2e; }\n"
               ".note { float: right; width: 100px; background: #ffe680; padding: 6px; "
               "margin: 0 0 6px 8px; font-size: 12px; border-radius: 6px; }\n"
               "table { border-collapse: collapse; margin: 8px 0; }\n"
               "td, th { border: 1px solid #888; padding: 3px 6px; }\n"
               "@import url(more.css);\n"
               "li { color: #333; }\n",
               "text/css");
  server.serve("/more.css", "th { background: #dde4f0; }", "text/css");
  // 0.85 and 0.1 of 255 come to about 217 and 25, the values counted below.
  server.serve("/red.png", pngOfColour(60, 40, 0.85, 0.1, 0.1), "image/png");
  server.serve("/blue.jpg", jpegOfColour(50, 30, 30, 60, 200), "image/jpeg");
  server.serve("/page",
               "<!DOCTYPE html><html><head><title>Styled</title>"
               "<link rel=\"stylesheet\" href=\"style.css\"></head><body>"
               "<h1>Kestrelgate Pro</h1>"
               "<div class=\"note\">A float on the right, with its own background.</div>"
               "<p>A <b>paged</b> widget for <i>Notification Center</i>, with "
               "<a href=\"/second\">a link</a> and text that flows around the float.</p>"
               "<ul><li>Power</li><li>Comm</li><li>Lumisnap</li><li>Vitals</li></ul>"
               "<table><tr><th>Plugin</th><th>Page</th></tr>"
               "<tr><td>Power</td><td>1</td></tr><tr><td>Vitals</td><td>2</td></tr></table>"
               "<p><img src=\"red.png\" alt=\"red\"> An image from the server.</p>"
               "<div style=\"background: url(blue.jpg) repeat-x; height: 30px\"></div>"
               "</body></html>");
  load("/page");
  EXPECT_EQ(web->pageTitle(), "Styled");
  settle([&] {
    Picture now(kg::render::renderPNG(*window, 1));
    // The red image has 60 x 40 = 2400 pixels. The blue box is 320 less two margins of 10, so 300
    // x 30 = 9000; a single 50 x 30 tile has 1500, so passing 8400 takes the repeat.
    return now.count(217, 25, 25) > 2000 && now.count(30, 60, 200) > 300 * 28;
  });
  auto png = picture("web-styled-page");
  Picture shot(png);
  EXPECT_GT(shot.count(0xff, 0xe6, 0x80), 3000);  // the float's background
  EXPECT_GT(shot.count(0xdd, 0xe4, 0xf0), 500);   // the header cells, from an imported sheet
  EXPECT_GT(shot.count(217, 25, 25), 2000);       // the image, 60 x 40
  EXPECT_GT(shot.count(30, 60, 200), 300 * 28);   // the JPEG background, repeated across
  // No rule in the sheets sets this colour; it is the default for links.
  EXPECT_GT(shot.count(0, 0, 0xee), 10);          // the link's colour
  EXPECT_GT(shot.count(0x1f, 0x6b, 0x2e), 100);   // the heading and its rule
}

TEST_F(WebPictureTest, ABrokenImageTakesItsBoxAndNothingElse) {
  // Two ways to fail: bytes that do not decode despite their image type, and an address the server
  // was never given.
  server.serve("/broken.png", "not a picture", "image/png");
  server.serve("/page",
               "<body style=\"margin:0\"><img src=\"/broken.png\" width=\"100\" height=\"80\">"
               "<img src=\"/missing.png\" width=\"50\" height=\"50\"><p>After.</p></body>");
  load("/page");
  settle([&] { return server.requestCount("/missing.png") == 1; });
  // The request being counted does not mean its answer has been handled. The condition never
  // holds, so the loop runs on for the full 0.2 seconds.
  NSRunLoop::mainRunLoop().runUntil([] { return false; }, 0.2);
  // Without a body margin both boxes share a line that is 80 high, so rows 0 to 79 must be white
  // throughout: 320 x 80 = 25600 pixels.
  Picture shot(picture("web-broken-image"));
  // Nothing drawn where the images are; the text comes after their boxes.
  EXPECT_EQ(shot.count(255, 255, 255, 0, 80), 320 * 80);
  EXPECT_GT(shot.count(0, 0, 0, 80, 120), 20);
  EXPECT_EQ(web->pageText(), "After.");
}

// Fields show their values, or their placeholders in grey; buttons their
// titles; hidden fields nothing.
TEST_F(WebPictureTest, FormFieldsShowTheirValues) {
  // The markup refers to nothing that must be fetched, so the picture is taken without load or
  // settle.
  web->loadHTMLString(
      "<body style=\"margin:0\"><form>"
      "<input value=\"Kestrelgate\" style=\"display:block;width:300px;height:30px;"
      "font-size:20px;border:0;color:#000\">"
      "<input placeholder=\"Search\" style=\"display:block;width:300px;height:30px;"
      "font-size:20px;border:0\">"
      "<input type=hidden value=\"secret\"><input type=submit value=\"Donate\">"
      "</form></body>",
      nullptr);
  Picture shot(picture("web-form-fields"));
  // The fields are blocks and stack up, which lets a range of rows pick out one field at a time.
  EXPECT_GT(shot.count(0, 0, 0, 0, 30), 150);           // the value, in black
  EXPECT_GT(shot.count(0xa0, 0xa0, 0xa0, 34, 62), 50);  // the placeholder, in grey
  // Black here would mean the placeholder was drawn like a typed value.
  EXPECT_EQ(shot.count(0, 0, 0, 34, 62), 0);
  EXPECT_GT(shot.count(0, 0, 0, 66, 90), 15);  // the button's title
}

}  // namespace
