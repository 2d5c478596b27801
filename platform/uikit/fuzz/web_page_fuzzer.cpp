// Any bytes as a page, through the bounds and into the layout engine and
// our container: laid out, drawn, read and tapped without fault, the text
// valid UTF-8.
#include <KGCore/Unicode.h>
#include <KGUIKit/WebMarkup.h>
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "WebDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string markup = kg::ui::boundedMarkup(bytes);
  if (!kg::unicode::isValidUtf8(markup)) std::abort();
  // The input's second half also serves as the page's style sheet.
  std::map<std::string, std::string> sheets{
      {"http://host/s.css", kg::unicode::repairUtf8(bytes.substr(size / 2))}};
  kg::ui::WebDocument doc("<link rel=stylesheet href=s.css>" + markup, "http://host/p", sheets);
  doc.layOut(320, 480);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
  cairo_t* cr = cairo_create(surface);
  doc.draw(cr, CGRectMake(0, 0, 64, 64));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (!kg::unicode::isValidUtf8(doc.text(4096))) std::abort();
  doc.linkAt(CGPointMake(10, 10));
  doc.takeImageRequests();
  return 0;
}
