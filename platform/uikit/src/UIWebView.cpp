#include <Foundation/NSRunLoop.h>
#include <Foundation/NSURLConnection.h>
#include <KGFoundation/Unicode.h>
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIWebView.h>

#include <cmath>
#include <stop_token>
#include <thread>

// One load: its worker stops when asked, and it is reported ended once.
// `ended` is only touched on the main thread.
struct KGWebLoad {
  std::stop_source stop;
  bool ended = false;
};

namespace {

constexpr double kMargin = 8;
constexpr double kBlockSpacing = 8;
constexpr std::size_t kDumpedTextLength = 240;

kg::ui::TextStyle styleOf(const kg::ui::WebBlock& block) {
  kg::ui::TextStyle style;
  style.numberOfLines = 0;
  style.lineBreakMode = UILineBreakModeWordWrap;
  switch (block.kind) {
    case kg::ui::WebBlock::Kind::Heading:
      style.bold = true;
      style.pointSize = block.level == 1 ? 22 : block.level == 2 ? 19 : block.level == 3 ? 17 : 15;
      break;
    case kg::ui::WebBlock::Kind::Preformatted:
      style.pointSize = 13;
      break;
    default:
      style.pointSize = 15;
  }
  if (block.link) style.color = {0.0, 0.33, 0.8, 1};
  return style;
}

std::string shownText(const kg::ui::WebBlock& block) {
  return block.kind == kg::ui::WebBlock::Kind::ListItem ? "\u2022 " + block.text : block.text;
}

// Without the renderer's fonts at hand, the height that layout gives the
// text is an estimate from an average character width; drawing measures.
double estimatedHeight(const kg::ui::WebPage& page, double width) {
  double height = kMargin;
  double textWidth = std::max(width - 2 * kMargin, 1.0);
  for (const auto& block : page.blocks) {
    auto style = styleOf(block);
    double perLine = std::max(1.0, std::floor(textWidth / (0.5 * style.pointSize)));
    double lines = 0;
    std::size_t start = 0;
    std::string text = shownText(block);
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines += std::max(1.0, std::ceil(static_cast<double>(end - start) / perLine));
      start = end + 1;
    }
    height += lines * style.pointSize * 1.25 + kBlockSpacing;
  }
  return height + kMargin;
}

}  // namespace

// The page's text, drawn block under block.
class KGWebDocumentView : public UIView {
 public:
  const char* className() const override { return "KGWebDocumentView"; }
  void setPage(const kg::ui::WebPage* page) { page_ = page; }

  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override {
    if (!page_) return;
    double y = kMargin;
    double width = rect.size.width - 2 * kMargin;
    for (const auto& block : page_->blocks) {
      auto style = styleOf(block);
      std::string text = shownText(block);
      double height = context.textHeight(text, style, width);
      context.drawText(text, style, CGRectMake(kMargin, y, width, height));
      y += height + kBlockSpacing;
      if (y > rect.size.height + 4000) break;  // far below anything shown
    }
  }

  std::optional<kg::ui::TextLine> dumpText() const override {
    if (!page_ || page_->blocks.empty()) return std::nullopt;
    std::string text;
    for (const auto& block : page_->blocks) {
      if (!text.empty()) text += "\n";
      text += shownText(block);
      if (text.size() >= kDumpedTextLength) break;
    }
    if (text.size() > kDumpedTextLength) {
      text = kg::unicode::repairUtf8(text.substr(0, kDumpedTextLength)) + "\u2026";
    }
    return kg::ui::TextLine{"page text " + kg::ui::quotedText(text)};
  }

 private:
  const kg::ui::WebPage* page_ = nullptr;
};

bool UIWebView::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  setBackgroundColor(UIColor::whiteColor());
  scrollView_ = kg::initWithFrame<UIScrollView>(bounds());
  document_ = kg::initWithFrame<KGWebDocumentView>(bounds());
  document_->setPage(&page_);
  document_->setBackgroundColor(UIColor::whiteColor());
  scrollView_->addSubview(document_);
  addSubview(scrollView_);
  return true;
}

UIWebView::~UIWebView() {
  if (load_) load_->stop.request_stop();
}

void UIWebView::loadRequest(std::shared_ptr<NSURLRequest> request) {
  startLoad(std::move(request), UIWebViewNavigationTypeOther);
}

void UIWebView::reload() {
  if (request_) startLoad(request_, UIWebViewNavigationTypeReload);
}

void UIWebView::stopLoading() {
  cancelLoad();
}

void UIWebView::startLoad(std::shared_ptr<NSURLRequest> request, UIWebViewNavigationType type) {
  if (!request) return;
  if (auto delegate = this->delegate(); delegate && !delegate->webView(*this, request, type)) {
    return;
  }
  cancelLoad();
  request_ = request;
  loading_ = true;
  auto load = std::make_shared<KGWebLoad>();
  load_ = load;
  auto weak = weakAs<UIWebView>();
  NSRunLoop::mainRunLoop().performBlock([weak] {
    auto view = weak.lock();
    if (auto delegate = view ? view->delegate() : nullptr) delegate->webViewDidStartLoad(*view);
  });
  std::thread([weak, load, request, stop = load->stop.get_token()] {
    NSURLResponse response;
    NSError error;
    auto body = NSURLConnection::sendSynchronousRequest(*request, &response, &error, stop);
    if (stop.stop_requested()) return;
    std::optional<std::string> text;
    if (body) text.emplace(body->begin(), body->end());
    std::string address = response.URL     ? response.URL->absoluteString()
                          : request->URL() ? request->URL()->absoluteString()
                                           : "";
    NSRunLoop::mainRunLoop().performBlock(
        [weak, load, text = std::move(text), response, address, error]() mutable {
          if (auto view = weak.lock()) {
            view->endLoad(load, std::move(text), response.MIMEType, response.textEncodingName,
                          address, error);
          }
        });
  }).detach();
}

void UIWebView::endLoad(const std::shared_ptr<KGWebLoad>& load, std::optional<std::string> body,
                        const std::string& mimeType, const std::string& encoding,
                        const std::string& address, const NSError& error) {
  if (load->ended) return;
  load->ended = true;
  loading_ = false;
  auto delegate = this->delegate();
  if (!body) {
    lastError_ = error;
    if (delegate) delegate->webView(*this, error);
    return;
  }
  bool latin1 = encoding == "iso-8859-1" || encoding == "latin1" || encoding == "windows-1252";
  std::string text = latin1 ? kg::ui::utf8FromLatin1(*body) : std::move(*body);
  page_ = mimeType == "text/plain" ? kg::ui::webPageFromText(text) : kg::ui::webPageFromHTML(text);
  pageAddress_ = address;
  lastError_.reset();
  scrollView_->setContentOffset(CGPointZero);
  setNeedsLayout();
  if (delegate) delegate->webViewDidFinishLoad(*this);
}

void UIWebView::cancelLoad() {
  if (!load_ || load_->ended) return;
  load_->ended = true;
  load_->stop.request_stop();
  loading_ = false;
  std::string address = request_->URL() ? request_->URL()->absoluteString() : "";
  NSError error{NSURLErrorCancelled, NSURLErrorDomain, "The load was cancelled (" + address + ")"};
  lastError_ = error;
  NSRunLoop::mainRunLoop().performBlock([weak = weakAs<UIWebView>(), error] {
    auto view = weak.lock();
    if (auto delegate = view ? view->delegate() : nullptr) delegate->webView(*view, error);
  });
}

void UIWebView::layoutSubviews() {
  CGRect b = bounds();
  scrollView_->setFrame(CGRectMake(0, 0, b.size.width, b.size.height));
  double height = std::max(b.size.height, estimatedHeight(page_, b.size.width));
  document_->setFrame(CGRectMake(0, 0, b.size.width, height));
  scrollView_->setContentSize(CGSizeMake(b.size.width, height));
}

namespace {
const char* stateOf(const UIWebView& view) {
  if (view.isLoading()) return "loading";
  if (view.lastError()) return "failed";
  return view.request() ? "loaded" : "empty";
}
}  // namespace

void UIWebView::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("address", request_ && request_->URL() ? request_->URL()->absoluteString() : "");
  fields.add("pageAddress", pageAddress_);
  fields.add("title", page_.title);
  fields.add("state", stateOf(*this));
  fields.add("loading", loading_);
  fields.add("scalesPageToFit", scalesPageToFit_);
  if (lastError_) {
    fields.add("errorCode", lastError_->code);
    fields.add("error", lastError_->localizedDescription);
  }
}

std::optional<kg::ui::TextLine> UIWebView::dumpText() const {
  std::string line = "web view " + kg::ui::quotedText(page_.title);
  if (request_ && request_->URL()) line += " " + request_->URL()->absoluteString();
  line += std::string(" (") + stateOf(*this) + ")";
  if (lastError_)
    line += " error " + std::to_string(lastError_->code) + ": " + lastError_->localizedDescription;
  return kg::ui::TextLine{line};
}
