#pragma once
// A page laid out by the layout engine, measured and drawn with cairo and
// pango in the URW families (Nimbus Roman for serif and the default, Nimbus
// Sans, Nimbus Mono PS). Main thread only: fonts and layout are not shared
// across threads.
#include <UIKit/UIGeometry.h>
#include <cairo.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIImage;

namespace kg::ui {

class WebContainer;

class WebDocument {
 public:
  // `markup` is bounded already (boundedMarkup). Style sheets that the page
  // links are looked up by their resolved address in `styleSheets` while it is
  // built (the map need not outlive the constructor); the ones
  // missing are left out.
  WebDocument(const std::string& markup, const std::string& baseAddress,
              const std::map<std::string, std::string>& styleSheets);
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  // Lays the page out `width` points wide in a viewport `viewportHeight`
  // high; returns the height it takes.
  int layOut(int width, int viewportHeight);
  int width() const;
  int height() const;
  // Draws the part of the page in `clip` (page coordinates) on `cr`, whose
  // origin is the page's.
  void draw(cairo_t* cr, const CGRect& clip);

  const std::string& title() const;
  // The visible text, blocks on their own lines, whitespace collapsed; at
  // most about `limit` bytes.
  std::string text(std::size_t limit) const;
  // The width that `<meta name="viewport">` asks for: 0 for the device's
  // width, nothing when the page does not say.
  std::optional<int> viewportWidth() const;

  // A tap at `point`: the resolved address of the link there, if any.
  std::optional<std::string> linkAt(const CGPoint& point);
  // The top of the element whose id or anchor name is `name`.
  std::optional<int> anchorTop(const std::string& name) const;
  std::string resolve(const std::string& href) const;

  // Addresses of images the page asked for since the last call.
  std::vector<std::string> takeImageRequests();
  // An image that arrived; nothing for one that could not be had (it keeps
  // only the box the page gave it). Lay the page out again after.
  void setImage(const std::string& address, std::shared_ptr<UIImage> image);

 private:
  std::unique_ptr<WebContainer> container_;
};

}  // namespace kg::ui
