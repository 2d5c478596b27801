#include "HomeScreen.h"

#include <KGAppHost/StatusBar.h>
#include <KGDevice/Applications.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIFont.h>
#include <UIKit/UIImage.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIScreen.h>

namespace kg::springboard {
namespace {

constexpr int kColumns = 4;
constexpr double kIconSize = 57;
constexpr double kCellWidth = 76;
constexpr double kCellHeight = 88;
constexpr double kGridTop = kg::app::kStatusBarHeight + 14;

}  // namespace

bool HomeScreen::init() {
  window_ = kg::initWithFrame<UIWindow>(UIScreen::mainScreen()->bounds());
  window_->setBackgroundColor(UIColor::colorWithRed(0.09, 0.14, 0.22, 1));
  return true;
}

void HomeScreen::refresh() {
  auto old = window_->subviews();  // a copy: removing changes the window's list
  for (const auto& view : old) view->removeFromSuperview();
  identifiers_.clear();
  double width = window_->frame().size.width;
  double margin = (width - kColumns * kCellWidth) / 2;
  auto apps = kg::device::installedApplications();
  for (size_t i = 0; i < apps.size(); ++i) {
    double x = margin + static_cast<double>(i % kColumns) * kCellWidth;
    double y = kGridTop + static_cast<double>(i / kColumns) * kCellHeight;
    auto icon = UIButton::buttonWithType(UIButtonTypeCustom);
    icon->setFrame(CGRectMake(x + (kCellWidth - kIconSize) / 2, y, kIconSize, kIconSize));
    if (auto image = UIImage::imageWithContentsOfFile(apps[i].iconPath)) {
      icon->setImage(image, UIControlStateNormal);
    } else {
      icon->setBackgroundColor(UIColor::colorWithWhite(0.75, 1));
    }
    icon->layer()->setCornerRadius(10);
    icon->setClipsToBounds(true);
    icon->setTag(static_cast<int>(i));
    icon->addTarget(sharedAs<HomeScreen>(), &HomeScreen::iconTapped, UIControlEventTouchUpInside);
    window_->addSubview(icon);
    auto name = kg::initWithFrame<UILabel>(CGRectMake(x, y + kIconSize + 3, kCellWidth, 14));
    name->setText(apps[i].displayName);
    name->setFont(UIFont::boldSystemFontOfSize(11));
    name->setTextColor(UIColor::whiteColor());
    name->setBackgroundColor(UIColor::clearColor());
    name->setTextAlignment(UITextAlignmentCenter);
    name->setUserInteractionEnabled(false);
    window_->addSubview(name);
    identifiers_.push_back(apps[i].identifier);
  }
  refreshStatusBar();
  window_->layoutIfNeeded();
}

void HomeScreen::refreshStatusBar() {
  if (statusBar_) statusBar_->removeFromSuperview();
  statusBar_ = kg::app::makeStatusBar(window_->frame().size.width, false);
  window_->addSubview(statusBar_);
}

void HomeScreen::iconTapped(const id& sender) {
  auto icon = std::dynamic_pointer_cast<UIView>(sender);
  if (!icon || icon->tag() < 0 || static_cast<size_t>(icon->tag()) >= identifiers_.size()) return;
  if (launch_) launch_(identifiers_[static_cast<size_t>(icon->tag())]);
}

}  // namespace kg::springboard
