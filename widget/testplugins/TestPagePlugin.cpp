// A plugin page for the widget's tests: a view that shows its own name.
// Built once per test bundle, each with its own class name and page name.
#include <Foundation/NSObject.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIView.h>

#ifndef KG_TEST_PAGE_CLASS
#error "KG_TEST_PAGE_CLASS names the principal class"
#endif
#ifndef KG_TEST_PAGE_NAME
#error "KG_TEST_PAGE_NAME is the text the page shows"
#endif

#define KG_STRINGIFY_(x) #x
#define KG_STRINGIFY(x) KG_STRINGIFY_(x)
#define KG_REGISTER_TEST_PAGE(T) KG_REGISTER_CLASS(T)

class KG_TEST_PAGE_CLASS : public UIView {
 public:
  const char* className() const override { return KG_STRINGIFY(KG_TEST_PAGE_CLASS); }

  bool initWithFrame(const CGRect& frame) override {
    if (!UIView::initWithFrame(frame)) return false;
    auto label = kg::initWithFrame<UILabel>(CGRectMake(0, 0, 320, 100));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(UITextAlignmentCenter);
    label->setFont(UIFont::boldSystemFontOfSize(20));
    label->setText(KG_TEST_PAGE_NAME);
    addSubview(label);
    return true;
  }
};

KG_REGISTER_TEST_PAGE(KG_TEST_PAGE_CLASS);
