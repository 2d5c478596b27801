// The @NAME@ page: a label, and a button that changes it, asking first unless
// "Ask First" is off on the plugin's settings page.
#include <KGDeviceFiles/PlistFile.h>
#include <PluginCommon/PageKit.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIView.h>

namespace {

constexpr const char* kGreeting = "Hello from @NAME@";
constexpr const char* kAnswer = "The button was pressed";
// The values file that settings.plist names as its defaultsPath.
constexpr const char* kValuesFile = "/private/var/mobile/Library/Preferences/@IDENTIFIER@.plist";

// Read at each press, as the settings page may have changed it since.
bool askFirst() {
  auto values = plist::readDictionary(kValuesFile);
  auto it = values.find("askFirst");
  return it == values.end() || it->second.asBoolean().value_or(true);
}

}  // namespace

class @NAME@Plugin : public UIView, public UIActionSheetDelegate {
 public:
  const char* className() const override { return "@NAME@Plugin"; }

  bool initWithFrame(const CGRect& frame) override {
    if (!UIView::initWithFrame(frame)) return false;
    kg::plugin::setUpPage(*this);
    label_ = kg::initWithFrame<UILabel>(CGRectMake(10, 10, 230, 56));
    label_->setBackgroundColor(UIColor::clearColor());
    label_->setTextColor(UIColor::whiteColor());
    label_->setFont(UIFont::boldSystemFontOfSize(16));
    label_->setText(kGreeting);
    addSubview(label_);
    auto button = kg::plugin::makeCustomButton(0, *kg::plugin::slotFrame(5), nullptr,
                                               sharedAs<@NAME@Plugin>(), &@NAME@Plugin::pressed);
    button->setTitle("Press", UIControlStateNormal);
    button->setAccessibilityLabel("Press");
    addSubview(button);
    return true;
  }

  void pressed(const id& /*sender*/) {
    if (!askFirst()) {
      label_->setText(kAnswer);
      return;
    }
    kg::plugin::showConfirmationSheet(sharedAs<UIView>(), sharedAs<@NAME@Plugin>(),
                                      kg::plugin::confirmationSheet("Change the label?", "Change"));
  }

  void actionSheet(const std::shared_ptr<UIActionSheet>& /*actionSheet*/,
                   int clickedButtonAtIndex) override {
    if (clickedButtonAtIndex == kg::plugin::kDestructiveButtonIndex) label_->setText(kAnswer);
  }

 private:
  std::shared_ptr<UILabel> label_;
};

KG_REGISTER_CLASS(@NAME@Plugin);
