#include "CommPlugin.h"

#include <Foundation/NSRunLoop.h>
#include <PluginCommon/PageKit.h>
#include <PluginCommon/PluginSettings.h>
#include <PluginCommon/ThemeImages.h>
#include <VitalsDevice/DeviceFunctions.h>

KG_REGISTER_CLASS(CommPlugin);

// Delayed redraws on the main run loop; each holds the page and the button
// until it has run.
class CommPlugin::Redraws : public kg::comm::RedrawScheduler {
 public:
  explicit Redraws(std::shared_ptr<CommPlugin> page) : page_(std::move(page)) {}
  void redrawAfter(int tag, double delay) override {
    performSelector(page_, &CommPlugin::setStateForButton,
                    page_->buttons_[static_cast<std::size_t>(tag)], delay);
  }

 private:
  std::shared_ptr<CommPlugin> page_;
};

bool CommPlugin::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  kg::plugin::setUpPage(*this);
  auto scrollView = kg::plugin::addPagingScrollView(*this, kg::plugin::kTwoRowContentSize);
  const bool cellular = kg::devinfo::hasCellular();
  const kg::plugin::ThemeFolderImages images(kg::comm::kCommThemeFolder);
  auto self = sharedAs<CommPlugin>();
  for (int tag = 0; tag <= kg::comm::kPhoneTag; ++tag) {
    const auto* toggle = kg::comm::toggleForTag(tag);
    const CGRect buttonFrame =
        toggle ? *kg::plugin::slotFrame(toggle->slot) : kg::plugin::kSecondRowSlot1Frame;
    auto button =
        kg::plugin::makeCustomButton(tag, buttonFrame, nullptr, self, &CommPlugin::commOptions);
    button->setAccessibilityLabel(toggle ? toggle->label : kg::comm::kPhoneLabel);
    buttons_[static_cast<std::size_t>(tag)] = button;
    drawPicture(button, images);
    if (!cellular && (tag == 1 || tag == kg::comm::kPhoneTag)) button->setEnabled(false);
    scrollView->addSubview(button);
  }
  return true;
}

void CommPlugin::commOptions(const id& sender) {
  const bool confirmationDialog = kg::plugin::confirmationDialogSetting();
  auto tag = kg::plugin::senderTag(sender);
  if (!tag) return;
  Redraws redraws(sharedAs<CommPlugin>());
  auto sheet = kg::comm::pressCommButton(*tag, confirmationDialog, action_, radios_, redraws);
  if (sheet) kg::plugin::showConfirmationSheet(sharedAs<UIView>(), sharedAs<CommPlugin>(), *sheet);
}

void CommPlugin::setStateForButton(const std::shared_ptr<UIButton>& button) {
  if (!button) return;
  drawPicture(button, kg::plugin::ThemeFolderImages(kg::comm::kCommThemeFolder));
}

void CommPlugin::drawPicture(const std::shared_ptr<UIButton>& button,
                             const kg::plugin::ThemeFolderImages& images) {
  const int tag = button->tag();
  const char* picture = kg::comm::pictureForTag(tag, radios_);
  if (!picture) return;
  if (const auto& held = buttons_[static_cast<std::size_t>(tag)])
    held->setImage(kg::plugin::loadImage(images.pathFor(picture)), UIControlStateNormal);
}

void CommPlugin::actionSheet(const std::shared_ptr<UIActionSheet>& /*actionSheet*/,
                             int clickedButtonAtIndex) {
  Redraws redraws(sharedAs<CommPlugin>());
  kg::comm::answerCommSheet(clickedButtonAtIndex, action_, radios_, redraws);
}
