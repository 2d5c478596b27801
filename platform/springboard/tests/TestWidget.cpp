// A Notification Center widget for the simulator's own tests: a labelled
// 100-point row that logs every call the host makes and every tap.
#include <BulletinBoard/BBWeeAppController.h>
#include <Foundation/NSLog.h>
#include <Foundation/NSObject.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIView.h>

namespace {

class TapLoggingView : public UIView {
 public:
  const char* className() const override { return "KGSimTestWidgetView"; }
  void touchesEnded(const UITouch& touch) override {
    // Taken in the view's own coordinates, so the logged point does not depend on where the host
    // places the row.
    CGPoint p = touch.locationInView(sharedAs<UIView>());
    NSLog("KGSimTestWidget tapped at %g,%g", p.x, p.y);
  }
};

}  // namespace

class KGSimTestWidget : public NSObject, public BBWeeAppController {
 public:
  std::shared_ptr<UIView> view() override {
    NSLog("KGSimTestWidget view");
    // The view is built on the first request and handed out again until viewWillDisappear drops
    // it.
    if (!view_) {
      view_ = kg::initWithFrame<TapLoggingView>(CGRectMake(1, 0, 318, 100));
      // A 20-point label starting at 40 is centred in the 100-point row, as (100 - 20) / 2 = 40.
      auto label = kg::initWithFrame<UILabel>(CGRectMake(0, 40, 318, 20));
      label->setText("Test widget");
      // Without this the label could take the touches that land on its text, and the tap would not
      // be logged by the view beneath.
      label->setUserInteractionEnabled(false);
      view_->addSubview(label);
    }
    return view_;
  }
  float viewHeight() override {
    NSLog("KGSimTestWidget viewHeight");
    return 100;
  }
  void viewWillAppear() override { NSLog("KGSimTestWidget viewWillAppear"); }
  void viewDidAppear() override { NSLog("KGSimTestWidget viewDidAppear"); }
  void viewWillDisappear() override {
    NSLog("KGSimTestWidget viewWillDisappear");
    // Drops only the widget's own reference; the next call of view() builds a new one.
    view_.reset();
  }
  bool shouldAutorotateToInterfaceOrientation(int orientation) override {
    NSLog("KGSimTestWidget shouldAutorotate %d", orientation);
    return true;
  }
  void willAnimateRotationToInterfaceOrientation(int orientation) override {
    NSLog("KGSimTestWidget willAnimateRotation %d", orientation);
  }

 private:
  std::shared_ptr<UIView> view_;
};

// Registers the class under its name, which is how a bundle's NSPrincipalClass string can lead to
// it.
KG_REGISTER_CLASS(KGSimTestWidget);
