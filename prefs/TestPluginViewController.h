#pragma once
// The page order preview: a full-screen imitation of the widget with every
// plugin of the Plugins folder loaded into its strip, placed by its page
// number; a touch on the bottom band goes back.
#include <Geometry.h>
#include <UIKit/UIScrollView.h>
#include <UIKit/UIViewController.h>

#include <memory>

class UIButton;
class UIImageView;
class UIPageControl;

class TestPluginViewController : public UIViewController, public UIScrollViewDelegate {
 public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
  void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation orientation,
                                                 double duration) override;

  kg::widget::Rect setRectBasedOnOrder(int order, bool isLandscape) const;
  void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
  void changePage(const id& sender);
  void dismiss();

 private:
  void setScreenBackground(const char* imageName);

  std::shared_ptr<UIButton> back_;
  std::shared_ptr<UIImageView> bgView_;
  std::shared_ptr<UIScrollView> scroll_;
  std::shared_ptr<UIPageControl> dots_;
};
