#pragma once
// Turns the widget's view-tree descriptions into views.
#include <UIKit/UIGeometry.h>

#include <memory>

#include "LoadingScreenLayout.h"
#include "ViewTreeDescription.h"

class UIImageView;
class UILabel;
class UIPageControl;
class UIScrollView;
class UIView;

namespace kg::widget {

CGRect cgRect(const Rect& rect);
CGPoint cgPoint(const Point& point);
CGSize cgSize(const Size& size);

struct WidgetViews {
  std::shared_ptr<UIView> root;
  std::shared_ptr<UIImageView> background;
  std::shared_ptr<UIScrollView> strip;
  std::shared_ptr<UIPageControl> pageDots;
  std::shared_ptr<UILabel> message;
};

// The root view with background, strip, dots and message label, bottom to
// top; the strip holds the plugin pages that could be loaded.
WidgetViews makeWidgetViews(const ViewTreeDescription& tree);

// The plugin's principal view framed for its page; nothing when the bundle is
// missing, cannot load, has no principal class or that class is no view.
std::shared_ptr<UIView> loadPluginPage(const PluginPageDescription& page);

// The loading screen, centred as described, not yet in any view.
std::shared_ptr<UIView> makeLoadingScreen(const LoadingScreenDescription& screen);

}  // namespace kg::widget
