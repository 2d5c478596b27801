#pragma once
// The Notification Center widget's controller: a strip of plugin pages with
// page dots, driven by the widget host.
#include <BulletinBoard/BBWeeAppController.h>
#include <Foundation/NSObject.h>
#include <KGPropertyList/Plist.h>
#include <UIKit/UIGeometry.h>
#include <UIKit/UIScrollView.h>

#include <memory>
#include <string>

namespace kg::widget {
class SharedWidgetFiles;
}

class UIActionSheet;
class UIImageView;
class UIPageControl;
class UIView;

class KestrelgatePro : public NSObject, public BBWeeAppController, public UIScrollViewDelegate {
 public:
  KestrelgatePro();
  ~KestrelgatePro() override;
  std::shared_ptr<UIView> view() override;
  float viewHeight() override;
  void viewWillAppear() override;
  void viewDidAppear() override;
  void viewWillDisappear() override;
  void willAnimateRotationToInterfaceOrientation(int orientation) override;
  bool shouldAutorotateToInterfaceOrientation(int orientation) override;

  CGRect setRectBasedOnOrder(int order, bool isLandscape);
  void changePage(const id& sender);
  void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
  void checkUserLastPageSettings();
  void createNewLoadingScreenWithTitle(const std::string& title, const std::string& andMessage,
                                       bool forceEnable);
  void killLoadingScreen();

  const std::shared_ptr<UIPageControl>& page() const { return page_; }
  void setPage(std::shared_ptr<UIPageControl> page) { page_ = std::move(page); }
  const std::shared_ptr<UIScrollView>& _scroll() const { return scroll_; }
  void set_scroll(std::shared_ptr<UIScrollView> scroll) { scroll_ = std::move(scroll); }
  const std::shared_ptr<UIImageView>& bgView() const { return bgView_; }
  void setBgView(std::shared_ptr<UIImageView> bgView) { bgView_ = std::move(bgView); }

  // The loading screen currently shown (or waiting for the root view), if any.
  const std::shared_ptr<UIView>& loadingScreen() const { return loading; }

 private:
  std::shared_ptr<UIView> buildView(kg::widget::SharedWidgetFiles& files);
  void checkUserLastPageSettings(const plist::Dictionary& settings);
  void showPendingLoadingScreen();
  void killLoadingScreenIfStillShown(std::shared_ptr<UIView> screen);
  void scrollToPage(double pageIndex);

  // The host's calls of one opening, from viewWillAppear to viewDidAppear,
  // share one reading of the settings files.
  std::unique_ptr<kg::widget::SharedWidgetFiles> opening_;

  // The three properties keep their storage under a trailing underscore,
  // because their getters carry the property's name.
  std::shared_ptr<NSObject> _pool;  // unused
  std::shared_ptr<UIView> _view;
  std::shared_ptr<UIView> loading;
  std::shared_ptr<UIScrollView> scroll_;
  std::shared_ptr<UIPageControl> page_;
  std::shared_ptr<UIActionSheet> settingsSheet;  // unused
  std::shared_ptr<UIImageView> bgView_;
  bool noPlugins = false;  // unused
};

namespace kg::widget {
// The process-wide build-once flag: false until the first complete build of
// the strip in this process, then true for good.
bool& buildOnceFlag();
}  // namespace kg::widget
