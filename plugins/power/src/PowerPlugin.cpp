#include "PowerPlugin.h"

#include <PluginCommon/PageKit.h>
#include <PluginCommon/PluginSettings.h>
#include <PluginCommon/ThemeImages.h>
#include <UIKit/UIDevice.h>

KG_REGISTER_CLASS(PowerPlugin);

bool PowerPlugin::initWithFrame(const CGRect& frame) {
  if (!UIView::initWithFrame(frame)) return false;
  kg::plugin::setUpPage(*this);
  auto scrollView = kg::plugin::addPagingScrollView(*this, kg::plugin::kSingleRowContentSize);
  const kg::plugin::ThemeFolderImages images(kg::power::kPowerThemeFolder);
  auto self = sharedAs<PowerPlugin>();
  for (const auto& entry : kg::power::kPowerButtons) {
    auto button = kg::plugin::makeCustomButton(entry.tag, *kg::plugin::slotFrame(entry.slot),
                                               kg::plugin::loadImage(images.pathFor(entry.image)),
                                               self, &PowerPlugin::powerOptions);
    button->setAccessibilityLabel(entry.label);
    buttons_[entry.tag] = button;
    scrollView->addSubview(button);
  }
  return true;
}

void PowerPlugin::powerOptions(const id& sender) {
  const bool confirmationDialog = kg::plugin::confirmationDialogSetting();
  const std::string model = UIDevice::currentDevice()->model();
  auto tag = kg::plugin::senderTag(sender);
  if (!tag) return;
  auto sheet = kg::power::pressPowerButton(*tag, confirmationDialog, model, action_, operations_);
  if (sheet) kg::plugin::showConfirmationSheet(sharedAs<UIView>(), sharedAs<PowerPlugin>(), *sheet);
}

void PowerPlugin::actionSheet(const std::shared_ptr<UIActionSheet>& /*actionSheet*/,
                              int clickedButtonAtIndex) {
  kg::power::answerPowerSheet(clickedButtonAtIndex, action_, operations_);
}
