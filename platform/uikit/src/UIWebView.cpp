/*
 * Shows a web page inside a scroll view, with links, history, images and scaling to the view's
 * width. A load runs from startLoad through fetchPage on a worker thread and returns by a block on
 * the main run loop to endLoad, which gives the page to showPage. Layout follows in
 * layoutSubviews, which also starts the image fetches. Workers hold the view weakly and change it
 * only through blocks on the main run loop. load_ stands for the page being fetched and pageLoads_
 * for the images of the page being shown, so cancelling a load leaves the shown page's images
 * coming in.
 */
#include <Foundation/NSRunLoop.h>
#include <Foundation/NSURLConnection.h>
#include <KGCore/Unicode.h>
#include <KGDeviceFiles/NotAvailable.h>
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/WebMarkup.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIScreen.h>
#include <UIKit/UITouch.h>
#include <UIKit/UIWebView.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stop_token>
#include <thread>

#include "WebDocument.h"
#include "WebImage.h"

// One load: its worker stops when asked, and it is reported ended once.
// `ended` is only touched on the main thread.
struct KGWebLoad {
  // Stopping is a request: the worker looks at the token between its steps and hands it to the
  // connection.
  std::stop_source stop;
  bool ended = false;
};

// What a load's worker brought back.
struct KGWebFetched {
  std::optional<std::string> markup;  // nothing: the load failed
  std::string address;
  // Keyed by the sheet's address. A sheet that could not be fetched has no entry.
  std::map<std::string, std::string> styleSheets;
  NSError error;
};

namespace {

// The width a page is laid out at when it is to be scaled and names no viewport width. In a view
// 320 points wide it is then shown at 320 / 980, about 0.33.
constexpr double kScaledLayoutWidth = 980;
// Counted in bytes, so the cut can fall inside a character.
constexpr std::size_t kDumpedTextLength = 240;
constexpr std::size_t kMaxImagesPerPage = 64;
// A finger that moves further than this is scrolling, not tapping.
constexpr double kTapSlop = 10;

bool isLatin1(const std::string& encoding) {
  return encoding == "iso-8859-1" || encoding == "latin1" || encoding == "windows-1252";
}

// Enough for text between tags. Quotes pass unchanged, so the result does not suit an attribute
// value.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// The address a description ends with is one long word: it may break after
// each slash, so that it wraps within the view instead of widening the page.
std::string breakableAtSlashes(const std::string& markup) {
  std::string out;
  for (char c : markup) {
    out += c;
    if (c == '/') out += "<wbr>";
  }
  return out;
}

std::string errorMarkup(const NSError& error) {
  // Escaping has to come first: the other way round the added break tags would themselves be
  // escaped and show up as text.
  return "<body style=\"font-family: sans-serif; color: #4c566c; text-align: center; "
         "margin: 40px 20px\"><p style=\"font-size: 17px; font-weight: bold\">" +
         breakableAtSlashes(escaped(error.localizedDescription)) + "</p></body>";
}

// The page's bytes as bounded markup, then the sheets it links, all under
// the load's own time-out and stop.
KGWebFetched fetchPage(const NSURLRequest& request, std::stop_token stop) {
  KGWebFetched fetched;
  NSURLResponse response;
  auto body = NSURLConnection::sendSynchronousRequest(request, &response, &fetched.error, stop);
  fetched.address = response.URL    ? response.URL->absoluteString()
                    : request.URL() ? request.URL()->absoluteString()
                                    : "";
  // Leaving with markup unset is what marks the load as failed. After a stop the caller drops the
  // result anyway.
  if (!body || stop.stop_requested()) return fetched;
  std::string bytes(body->begin(), body->end());
  const std::string& named = response.textEncodingName;
  // The encoding named by the response wins; the one declared in the page is looked at only when
  // the response names none.
  if (isLatin1(named.empty() ? kg::ui::declaredCharset(bytes) : named)) {
    bytes = kg::ui::utf8FromLatin1(bytes);
  }
  // Plain text links no sheets, so there is nothing more to fetch.
  if (response.MIMEType == "text/plain") {
    fetched.markup = kg::ui::markupFromText(bytes);
    return fetched;
  }
  fetched.markup = kg::ui::boundedMarkup(bytes);
  // Sheets first as the page names them, then those they import, all under
  // one bound.
  auto wanted = kg::ui::linkedStyleSheets(*fetched.markup, fetched.address);
  // Goes by index because the body appends to the list, which could invalidate iterators; address
  // is a copy for the same reason. Imports join at the end: if the page links a and b, and a
  // imports c, the order is a, b, c.
  for (std::size_t next = 0; next < wanted.size(); ++next) {
    const std::string address = wanted[next];
    if (fetched.styleSheets.count(address)) continue;
    auto url = NSURL::URLWithString(address);
    // After a stop the remaining entries are passed over without any fetch.
    if (!url || !url->isWebAddress() || stop.stop_requested()) continue;
    auto sheetRequest =
        NSURLRequest::requestWithURL(url, request.cachePolicy(), request.timeoutInterval());
    // A sheet that fails does not fail the page, which is then shown without it.
    NSError ignored;
    if (auto sheet =
            NSURLConnection::sendSynchronousRequest(*sheetRequest, nullptr, &ignored, stop)) {
      std::string text(sheet->begin(),
                       std::min(sheet->end(), sheet->begin() + kg::ui::kMaxWebMarkup));
      // The length limit may have split the last character, so the text is repaired before it is
      // searched for imports.
      fetched.styleSheets[address] = kg::unicode::repairUtf8(text);
      for (auto& imported : kg::ui::importedStyleSheets(fetched.styleSheets[address], address)) {
        if (wanted.size() >= kg::ui::kMaxWebStyleSheets) break;
        // Sheets already listed are not added again, so two sheets that import each other do not
        // keep the loop going.
        if (std::find(wanted.begin(), wanted.end(), imported) == wanted.end()) {
          wanted.push_back(std::move(imported));
        }
      }
    }
  }
  return fetched;
}

}  // namespace

// The page, drawn at the scale it is shown at; a tap on it follows links.
class KGWebDocumentView : public UIView {
 public:
  const char* className() const override { return "KGWebDocumentView"; }
  void setWebView(std::weak_ptr<UIWebView> web) { web_ = std::move(web); }

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override {
    auto web = web_.lock();
    if (!web || !web->page_) return;
    CGRect visible = rect;
    // layoutSubviews puts this view at the origin of the scrolled content, so the scroll view's
    // bounds can be used here without conversion. Cutting to them keeps the bitmap to the part on
    // screen, however long the page is.
    if (auto scroller = superview()) visible = CGRectIntersection(rect, scroller->bounds());
    if (CGRectIsEmpty(visible)) return;
    double scale = web->pageScale();
    // A page scaled down is drawn at one pixel a point or more and the
    // picture shrunk: text set smaller than that would not keep its advances.
    double pixelsPerPoint = std::max(UIScreen::mainScreen()->scale() * scale, 1.0);
    // From view points to page points: at scale 0.5 a visible part of 320 by 480 covers 640 by 960
    // of the page. On a screen of scale 2 that is 2 * 0.5 = 1 pixel a point, so the bitmap is 640
    // by 960 pixels.
    CGRect area = CGRectMake(visible.origin.x / scale, visible.origin.y / scale,
                             visible.size.width / scale, visible.size.height / scale);
    int pixelWidth = static_cast<int>(std::ceil(area.size.width * pixelsPerPoint));
    int pixelHeight = static_cast<int>(std::ceil(area.size.height * pixelsPerPoint));
    auto bitmap = std::make_shared<kg::ui::Bitmap>();
    bitmap->width = pixelWidth;
    bitmap->height = pixelHeight;
    bitmap->stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelWidth);
    // Zeroed pixels are transparent, so whatever the page leaves unpainted shows the view's
    // background.
    bitmap->data.assign(static_cast<std::size_t>(bitmap->stride) * pixelHeight, 0);
    // The surface draws straight into the bitmap's bytes and does not own them. They must neither
    // move nor be freed until it is destroyed, and it is flushed before they are used as an image.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        bitmap->data.data(), CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight, bitmap->stride);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
    // Given in page points, as it comes after the scaling; it brings the corner of the visible
    // area to pixel 0, 0.
    cairo_translate(cr, -area.origin.x, -area.origin.y);
    web->page_->draw(cr, area);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (auto image = UIImage::imageWithBitmap(bitmap, pixelsPerPoint * scale)) {
      context.drawImage(*image, visible);
    }
  }

  void touchesBegan(const UITouch& touch) override {
    down_ = touch.locationInView(weakAs<UIView>().lock());
  }
  void touchesEnded(const UITouch& touch) override {
    CGPoint up = touch.locationInView(weakAs<UIView>().lock());
    auto web = web_.lock();
    // Measured in view points, before the division by the scale, so the allowed movement feels the
    // same at any page scale.
    if (!web || std::hypot(up.x - down_.x, up.y - down_.y) > kTapSlop) return;
    double scale = web->pageScale();
    // The page works in its own points: at scale 0.5 a tap at (100, 50) is (200, 100) on the page.
    web->tapped(CGPointMake(up.x / scale, up.y / scale));
  }

  std::optional<kg::ui::TextLine> dumpText() const override {
    auto web = web_.lock();
    std::string text = web ? web->pageText() : "";
    if (text.empty()) return std::nullopt;
    if (text.size() > kDumpedTextLength) {
      text = kg::unicode::repairUtf8(text.substr(0, kDumpedTextLength)) + "\u2026";
    }
    return kg::ui::TextLine{"page text " + kg::ui::quotedText(text)};
  }

 private:
  // Weak because the web view owns this view; a strong pointer would keep both alive for ever.
  std::weak_ptr<UIWebView> web_;
  CGPoint down_{};
};

bool UIWebView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setBackgroundColor(UIColor::whiteColor());
  scrollView_ = kg::initWithFrame<UIScrollView>(bounds());
  documentView_ = kg::initWithFrame<KGWebDocumentView>(bounds());
  documentView_->setWebView(weakAs<UIWebView>());
  documentView_->setBackgroundColor(UIColor::whiteColor());
  scrollView_->addSubview(documentView_);
  addSubview(scrollView_);
  return true;
}

UIWebView::~UIWebView() {
  // The workers are detached and can outlive the view. They are asked to stop so as not to fetch
  // for nothing, and any block they have already queued finds the weak pointer empty.
  if (load_) load_->stop.request_stop();
  if (pageLoads_) pageLoads_->stop.request_stop();
}

void UIWebView::loadRequest(std::shared_ptr<NSURLRequest> request) {
  startLoad(std::move(request), UIWebViewNavigationTypeOther);
}

// Needs no worker: the page is put in place before the call returns, and it gets no entry in the
// history.
void UIWebView::loadHTMLString(const std::string& html, std::shared_ptr<NSURL> baseURL) {
  if (!baseURL) baseURL = NSURL::URLWithString("about:blank");
  auto request = NSURLRequest::requestWithURL(baseURL);
  if (auto delegate = this->delegate();
      delegate && !delegate->webView(*this, request, UIWebViewNavigationTypeOther)) {
    return;
  }
  cancelLoad();
  request_ = request;
  std::string address = baseURL->absoluteString();
  // Only a web address is handed to the page as its own. Any other, such as the blank default, is
  // kept just as the address shown.
  showPage(std::make_unique<kg::ui::WebDocument>(kg::ui::boundedMarkup(html),
                                                 baseURL->isWebAddress() ? address : "",
                                                 std::map<std::string, std::string>{}),
           address);
  // cancelLoad may just have stored a cancellation error, which does not belong to the new page.
  lastError_.reset();
  // Both calls wait for the run loop, so the delegate is not called back from inside
  // loadHTMLString. The delegate is looked up then, not now.
  NSRunLoop::mainRunLoop().performBlock([weak = weakAs<UIWebView>()] {
    auto view = weak.lock();
    auto delegate = view ? view->delegate() : nullptr;
    if (!delegate) return;
    delegate->webViewDidStartLoad(*view);
    delegate->webViewDidFinishLoad(*view);
  });
}

void UIWebView::reload() {
  // request_ is the last request started, even if it failed or was cancelled, so this also serves
  // as a retry.
  if (request_) startLoad(request_, UIWebViewNavigationTypeReload);
}

void UIWebView::stopLoading() {
  cancelLoad();
}

void UIWebView::goBack() {
  if (canGoBack()) goTo(historyIndex_ - 1);
}

void UIWebView::goForward() {
  if (canGoForward()) goTo(historyIndex_ + 1);
}

// The index must be within the history, which goBack and goForward check. historyIndex_ does not
// move here but once the page has come, so a failed or cancelled step leaves the history where it
// was.
void UIWebView::goTo(int index) {
  startLoad(history_[static_cast<std::size_t>(index)], UIWebViewNavigationTypeBackForward, index);
}

std::string UIWebView::stringByEvaluatingJavaScriptFromString(const std::string&) {
  KG_NOT_AVAILABLE("UIWebView", "stringByEvaluatingJavaScriptFromString:", std::string());
}

void UIWebView::setScalesPageToFit(bool scales) {
  scalesPageToFit_ = scales;
  // Zero marks the page as not laid out: the next layoutSubviews finds a different width and lays
  // it out again.
  laidOutWidth_ = 0;
  setNeedsLayout();
}

void UIWebView::startLoad(std::shared_ptr<NSURLRequest> request, UIWebViewNavigationType type,
                          int historyTarget) {
  if (!request) return;
  // The delegate is asked before anything changes, so a refusal leaves a running load and the
  // current request as they were.
  if (auto delegate = this->delegate(); delegate && !delegate->webView(*this, request, type)) {
    return;
  }
  // Must come before request_ is replaced, since the cancellation message names the address in
  // request_.
  cancelLoad();
  request_ = request;
  loading_ = true;
  auto load = std::make_shared<KGWebLoad>();
  load_ = load;
  auto weak = weakAs<UIWebView>();
  // Queued before the worker starts, so that the start is in the run loop ahead of anything the
  // worker posts.
  NSRunLoop::mainRunLoop().performBlock([weak] {
    auto view = weak.lock();
    if (auto delegate = view ? view->delegate() : nullptr) delegate->webViewDidStartLoad(*view);
  });
  std::thread([weak, load, request, type, historyTarget, stop = load->stop.get_token()] {
    KGWebFetched fetched = fetchPage(*request, stop);
    // Nothing is posted for a stopped load: cancelLoad has already arranged the report.
    if (stop.stop_requested()) return;
    NSRunLoop::mainRunLoop().performBlock(
        [weak, load, type, historyTarget, request, fetched = std::move(fetched)]() mutable {
          auto view = weak.lock();
          // The worker's own test is not enough, as the load may be cancelled after this block is
          // queued. ended is set on this same thread and settles it.
          if (!view || load->ended) return;
          // Before the delegate hears of the page, so that it sees the history with it.
          if (fetched.markup) view->recordInHistory(request, type, historyTarget);
          view->endLoad(load, std::move(fetched));
        });
  }).detach();
}

void UIWebView::recordInHistory(const std::shared_ptr<NSURLRequest>& request,
                                UIWebViewNavigationType type, int historyTarget) {
  if (type == UIWebViewNavigationTypeReload) return;
  if (type == UIWebViewNavigationTypeBackForward) {
    historyIndex_ = historyTarget;
    return;
  }
  // A new page drops the entries ahead of the current one. With a, b, c and index 1, opening d
  // cuts the list to a, b and then makes it a, b, d with index 2.
  history_.resize(static_cast<std::size_t>(historyIndex_ + 1));
  history_.push_back(request);
  historyIndex_ = static_cast<int>(history_.size()) - 1;
}

void UIWebView::endLoad(const std::shared_ptr<KGWebLoad>& load, KGWebFetched fetched) {
  // Set before the delegate is called, so that a new load started from there does not cancel and
  // report this one.
  load->ended = true;
  loading_ = false;
  if (!fetched.markup) {
    lastError_ = fetched.error;
    // The error page has no address and no sheets, so pageAddress_ is empty while it is shown.
    showPage(std::make_unique<kg::ui::WebDocument>(errorMarkup(fetched.error), "",
                                                   std::map<std::string, std::string>{}),
             "");
  } else {
    lastError_.reset();
    showPage(std::make_unique<kg::ui::WebDocument>(*fetched.markup, fetched.address,
                                                   fetched.styleSheets),
             fetched.address);
  }
  // Fragment of the address asked for: shown at its anchor.
  if (auto fragment = request_->URL() ? request_->URL()->fragment() : std::nullopt;
      fragment && !lastError_) {
    // showPage only asks for a layout. The anchor's position and the page scale depend on it, so
    // it is done now.
    layoutIfNeeded();
    if (auto top = page_->anchorTop(*fragment)) {
      scrollView_->setContentOffset(CGPointMake(0, *top * pageScale()));
    }
  }
  // Told last, when the page, the loading flag and the error already have their final values.
  auto delegate = this->delegate();
  if (!delegate) return;
  if (lastError_) {
    delegate->webView(*this, *lastError_);
  } else {
    delegate->webViewDidFinishLoad(*this);
  }
}

void UIWebView::showPage(std::unique_ptr<kg::ui::WebDocument> document,
                         const std::string& address) {
  // Stops the old page's images. The fresh object also serves as the new page's identity:
  // fetchImages compares it to drop an image that was already on its way.
  if (pageLoads_) pageLoads_->stop.request_stop();
  pageLoads_ = std::make_shared<KGWebLoad>();
  page_ = std::move(document);
  pageAddress_ = address;
  laidOutWidth_ = 0;
  scrollView_->setContentOffset(CGPointZero);
  setNeedsLayout();
}

void UIWebView::cancelLoad() {
  if (!load_ || load_->ended) return;
  load_->ended = true;
  load_->stop.request_stop();
  loading_ = false;
  std::string address = request_->URL() ? request_->URL()->absoluteString() : "";
  NSError error{NSURLErrorCancelled, NSURLErrorDomain, "The load was cancelled (" + address + ")"};
  lastError_ = error;
  // The error goes into the block by value, because a new load may have changed lastError_ by the
  // time it runs. The page on show stays.
  NSRunLoop::mainRunLoop().performBlock([weak = weakAs<UIWebView>(), error] {
    auto view = weak.lock();
    if (auto delegate = view ? view->delegate() : nullptr) delegate->webView(*view, error);
  });
}

void UIWebView::tapped(const CGPoint& pagePoint) {
  if (!page_) return;
  auto link = page_->linkAt(pagePoint);
  if (!link || link->empty()) return;
  // Both sides are compared without their fragments. On a page at P#a, the links #b and P#b scroll
  // to b, while a link to plain P is loaded like any other page.
  std::string here = pageAddress_.substr(0, pageAddress_.find('#'));
  std::size_t hash = link->find('#');
  if (hash != std::string::npos && (hash == 0 || link->substr(0, hash) == here)) {
    scrollToFragment(link->substr(hash + 1), hash == 0 ? here + *link : *link);
    return;
  }
  auto url = NSURL::URLWithString(*link);
  // A link that is not a web address does nothing.
  if (url && url->isWebAddress()) {
    startLoad(NSURLRequest::requestWithURL(url), UIWebViewNavigationTypeLinkClicked);
  }
}

// A link within the page: asked for like any link, then scrolled to.
void UIWebView::scrollToFragment(const std::string& fragment, const std::string& address) {
  auto url = NSURL::URLWithString(address);
  if (auto delegate = this->delegate(); url && delegate &&
                                        !delegate->webView(*this, NSURLRequest::requestWithURL(url),
                                                           UIWebViewNavigationTypeLinkClicked)) {
    return;
  }
  if (auto top = page_->anchorTop(fragment)) {
    // Keeps the scroll within the content: with content 1000 high in a view of 400, an anchor at
    // 900 scrolls to 600. Content shorter than the view gives 0.
    double maxOffset = std::max(0.0, scrollView_->contentSize().height - bounds().size.height);
    scrollView_->setContentOffset(CGPointMake(0, std::min(*top * pageScale(), maxOffset)));
  }
}

// View points for each page point: a page laid out 640 wide in a view of 320 gives 0.5. It is 1 as
// long as there is no layout, so callers can always divide by it while the view has a width.
double UIWebView::pageScale() const {
  if (!page_ || !scalesPageToFit_ || laidOutWidth_ <= 0) return 1;
  return bounds().size.width / laidOutWidth_;
}

void UIWebView::layoutSubviews() {
  CGRect b = bounds();
  scrollView_->setFrame(CGRectMake(0, 0, b.size.width, b.size.height));
  int viewWidth = static_cast<int>(std::lround(b.size.width));
  double width = b.size.width, height = b.size.height;
  if (page_ && viewWidth > 0) {
    auto asked = page_->viewportWidth();
    // In a view 320 wide, a page asking for 640 gets 640 and one whose answer is not positive gets
    // 320. A page that asks for nothing gets 980 if it is to be scaled, otherwise 320.
    int layoutWidth = asked && *asked > 0          ? *asked
                      : asked || !scalesPageToFit_ ? viewWidth
                                                   : static_cast<int>(kScaledLayoutWidth);
    // A change of height alone does not lay the page out again.
    if (layoutWidth != laidOutWidth_) {
      // Stored before pageScale is called, which divides by it. For a view of 320 by 480 and a
      // width of 640 the scale is 0.5, and the page is laid out for 640 by 960.
      laidOutWidth_ = layoutWidth;
      double scale = pageScale();
      page_->layOut(layoutWidth, static_cast<int>(b.size.height / scale));
      fetchImages();
    }
    double scale = pageScale();
    // Never smaller than the view, so a short page still fills it and takes taps everywhere.
    width = std::max(b.size.width, page_->width() * scale);
    height = std::max(b.size.height, page_->height() * scale);
  }
  documentView_->setFrame(CGRectMake(0, 0, width, height));
  scrollView_->setContentSize(CGSizeMake(width, height));
}

// The images the page asked for, fetched one after another on a worker and
// drawn as each arrives.
void UIWebView::fetchImages() {
  // Runs after each layout, also those caused by an arriving image; with nothing new to fetch no
  // thread is started.
  auto wanted = page_->takeImageRequests();
  if (wanted.empty()) return;
  if (wanted.size() > kMaxImagesPerPage) wanted.resize(kMaxImagesPerPage);
  double timeout = request_ ? request_->timeoutInterval() : NSURLConnection::kDefaultTimeout;
  std::thread([weak = weakAs<UIWebView>(), wanted = std::move(wanted), timeout,
               pageLoads = pageLoads_, stop = pageLoads_->stop.get_token()] {
    for (const auto& address : wanted) {
      if (stop.stop_requested()) return;
      auto url = NSURL::URLWithString(address);
      std::optional<plist::Data> body;
      if (url && url->isWebAddress()) {
        NSError error;
        auto request =
            NSURLRequest::requestWithURL(url, NSURLRequestUseProtocolCachePolicy, timeout);
        body = NSURLConnection::sendSynchronousRequest(*request, nullptr, &error, stop);
      }
      if (stop.stop_requested()) return;
      std::shared_ptr<UIImage> image;
      if (body) image = kg::ui::webImageFromData(*body);
      // Posted for a failure too, with a null image, so that the page learns the outcome.
      NSRunLoop::mainRunLoop().performBlock([weak, pageLoads, address, image] {
        auto view = weak.lock();
        // A different pageLoads_ means another page has been shown since, and the image is
        // dropped.
        if (view && view->pageLoads_ == pageLoads) view->imageArrived(address, image);
      });
    }
  }).detach();
}

void UIWebView::imageArrived(const std::string& address, std::shared_ptr<UIImage> image) {
  // Noted first, because the move on the next line empties the pointer.
  bool sized = image != nullptr;
  page_->setImage(address, std::move(image));
  if (!sized) return;  // a broken image keeps the box it was given
  // The image's real size can shift everything around it, so the page is laid out again. The
  // redraw is asked for separately, as the view's frame may come out the same.
  laidOutWidth_ = 0;
  setNeedsLayout();
  setNeedsDisplay();
}

std::string UIWebView::pageTitle() const {
  return page_ ? page_->title() : "";
}

std::string UIWebView::pageText() const {
  return page_ ? page_->text(kg::ui::kMaxWebMarkup) : "";
}

namespace {
// The order counts: the error of an earlier load can still be set while a new one runs, and that
// must read as loading. A cancelled load reads as failed.
const char* stateOf(const UIWebView& view) {
  if (view.isLoading()) return "loading";
  if (view.lastError()) return "failed";
  return view.request() ? "loaded" : "empty";
}
}  // namespace

void UIWebView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  // The address asked for. During a load it is already the new one, while pageAddress still names
  // the page on show.
  fields.add("address", request_ && request_->URL() ? request_->URL()->absoluteString() : "");
  fields.add("pageAddress", pageAddress_);
  fields.add("title", pageTitle());
  fields.add("state", stateOf(*this));
  fields.add("loading", loading_);
  fields.add("scalesPageToFit", scalesPageToFit_);
  fields.add("canGoBack", canGoBack());
  fields.add("canGoForward", canGoForward());
  if (lastError_) {
    fields.add("errorCode", lastError_->code);
    fields.add("error", lastError_->localizedDescription);
  }
}

std::optional<kg::ui::TextLine> UIWebView::dumpText() const {
  std::string line = "web view " + kg::ui::quotedText(pageTitle());
  if (request_ && request_->URL()) line += " " + request_->URL()->absoluteString();
  line += std::string(" (") + stateOf(*this) + ")";
  // Can appear beside the loading state, since an old error stays until a page has been shown in
  // its place.
  if (lastError_)
    line += " error " + std::to_string(lastError_->code) + ": " + lastError_->localizedDescription;
  return kg::ui::TextLine{line};
}
