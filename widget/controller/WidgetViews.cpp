#include "WidgetViews.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSLog.h>
#include <KGDeviceFiles/BundleQuarantine.h>
#include <UIKit/UIActivityIndicatorView.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIPageControl.h>
#include <UIKit/UIScrollView.h>

namespace kg::widget {

CGRect cgRect(const Rect& rect) {
  return CGRectMake(rect.x, rect.y, rect.width, rect.height);
}
CGPoint cgPoint(const Point& point) {
  return CGPointMake(point.x, point.y);
}
CGSize cgSize(const Size& size) {
  return CGSizeMake(size.width, size.height);
}

namespace {

std::shared_ptr<UIImageView> makeBackground(const BackgroundDescription& background) {
  auto image = UIImage::imageWithContentsOfFile(background.imagePath);
  const auto& caps = background.capInsets;
  if (image) {
    image = image->resizableImageWithCapInsets(
        UIEdgeInsetsMake(caps.top, caps.left, caps.bottom, caps.right));
  }
  auto view = kg::initWith<UIImageView>(&UIImageView::initWithImage, image);
  view->setFrame(cgRect(background.frame));
  return view;
}

std::shared_ptr<UIScrollView> makeStrip(const StripDescription& strip) {
  auto view = kg::initWithFrame<UIScrollView>(cgRect(strip.frame));
  view->setDecelerationRate(strip.decelerationRate);
  view->setBounces(strip.bounces);
  view->setPagingEnabled(strip.pagingEnabled);
  view->setContentSize(cgSize(strip.contentSize));
  view->setShowsHorizontalScrollIndicator(strip.showsHorizontalScrollIndicator);
  view->setShowsVerticalScrollIndicator(strip.showsVerticalScrollIndicator);
  return view;
}

std::shared_ptr<UIPageControl> makePageDots(const PageDotsDescription& dots) {
  auto view = kg::initWithFrame<UIPageControl>(cgRect(dots.frame));
  view->setBackgroundColor(UIColor::clearColor());
  view->setHidden(dots.hidden);
  view->setNumberOfPages(dots.numberOfPages);
  return view;
}

std::shared_ptr<UILabel> makeMessageLabel(const MessageLabelDescription& message) {
  auto label = kg::initWithFrame<UILabel>(cgRect(message.frame));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextAlignment(UITextAlignmentCenter);
  label->setFont(UIFont::systemFontOfSize(message.fontSize));
  label->setShadowColor(UIColor::blackColor());
  label->setShadowOffset(cgSize(message.shadowOffset));
  label->setTextColor(UIColor::whiteColor());
  label->setNumberOfLines(message.numberOfLines);
  label->setText(message.text);
  return label;
}

std::shared_ptr<UILabel> makeLoadingLabel(const LoadingLabelDescription& description) {
  auto label = kg::initWithFrame<UILabel>(cgRect(description.frame));
  label->setBackgroundColor(UIColor::clearColor());
  label->setTextColor(UIColor::whiteColor());
  label->setFont(description.bold ? UIFont::boldSystemFontOfSize(description.fontSize)
                                  : UIFont::systemFontOfSize(description.fontSize));
  label->setTextAlignment(UITextAlignmentCenter);
  label->setText(description.text);
  return label;
}

}  // namespace

std::shared_ptr<UIView> loadPluginPage(const PluginPageDescription& page) {
  auto bundle = NSBundle::bundleWithPath(page.bundlePath);
  if (!bundle) return nullptr;
  // A plugin that throws while it loads or starts leaves its own page empty,
  // like any broken bundle, and no other.
  try {
    kg::LoadingBundle loading(page.bundlePath);
    auto principalClass = bundle->principalClass();
    if (!principalClass) return nullptr;
    auto view = std::dynamic_pointer_cast<UIView>(principalClass->createInstance());
    if (!view) return nullptr;
    view->setFrame(cgRect(page.frame));
    return view;
  } catch (const std::exception& error) {
    NSLog("Plugin %@ failed to start: %@", page.name, error.what());
  } catch (...) {
    NSLog("Plugin %@ failed to start: it threw something that is no exception", page.name);
  }
  return nullptr;
}

WidgetViews makeWidgetViews(const ViewTreeDescription& tree) {
  WidgetViews views;
  views.root = kg::initWithFrame<UIView>(cgRect(tree.rootFrame));
  if (tree.background) {
    views.background = makeBackground(*tree.background);
    views.root->addSubview(views.background);
  }
  views.strip = makeStrip(tree.strip);
  views.root->addSubview(views.strip);
  views.pageDots = makePageDots(tree.pageDots);
  views.root->addSubview(views.pageDots);
  if (tree.message) {
    views.message = makeMessageLabel(*tree.message);
    views.root->addSubview(views.message);
  }
  for (const auto& page : tree.pages) {
    if (auto view = loadPluginPage(page)) views.strip->addSubview(view);
  }
  return views;
}

std::shared_ptr<UIView> makeLoadingScreen(const LoadingScreenDescription& description) {
  auto screen =
      kg::initWithFrame<UIView>(CGRectMake(0, 0, description.size.width, description.size.height));
  screen->setCenter(cgPoint(description.center));
  screen->setBackgroundColor(UIColor::blackColor());
  screen->layer()->setMasksToBounds(true);
  screen->layer()->setCornerRadius(description.cornerRadius);
  screen->layer()->setBorderWidth(0);

  auto spinner = kg::initWith<UIActivityIndicatorView>(
      &UIActivityIndicatorView::initWithActivityIndicatorStyle, description.spinnerStyle);
  spinner->setCenter(cgPoint(description.spinnerCenter));
  screen->insertSubview(spinner, 0);
  spinner->startAnimating();

  screen->addSubview(makeLoadingLabel(description.title));
  screen->addSubview(makeLoadingLabel(description.message));
  return screen;
}

}  // namespace kg::widget
