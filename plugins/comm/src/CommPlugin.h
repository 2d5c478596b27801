#pragma once
// The Comm page: toggles for airplane mode, cellular data, Bluetooth,
// location services and WiFi in one row, and the phone button on a second
// row reached by scrolling down. Each picture shows its radio's state and is
// redrawn a few seconds after a press.
#include <PluginCommon/ThemeImages.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIView.h>

#include <array>
#include <memory>
#include <string>

#include "SpringBoardCommRadios.h"

class CommPlugin : public UIView, public UIActionSheetDelegate {
 public:
  const char* className() const override { return "CommPlugin"; }
  bool initWithFrame(const CGRect& frame) override;

  // The one action of all six buttons, told apart by the sender's tag.
  void commOptions(const id& sender);
  // Redraws the picture of the toggle whose tag `button` carries, on the
  // button this page holds for that tag.
  void setStateForButton(const std::shared_ptr<UIButton>& button);
  void actionSheet(const std::shared_ptr<UIActionSheet>& actionSheet,
                   int clickedButtonAtIndex) override;

  const std::shared_ptr<UIButton>& airplaneButton() const { return buttons_[0]; }
  void setAirplaneButton(std::shared_ptr<UIButton> button) { buttons_[0] = std::move(button); }
  const std::shared_ptr<UIButton>& dataButton() const { return buttons_[1]; }
  void setDataButton(std::shared_ptr<UIButton> button) { buttons_[1] = std::move(button); }
  const std::shared_ptr<UIButton>& bluetoothButton() const { return buttons_[2]; }
  void setBluetoothButton(std::shared_ptr<UIButton> button) { buttons_[2] = std::move(button); }
  const std::shared_ptr<UIButton>& locationButton() const { return buttons_[3]; }
  void setLocationButton(std::shared_ptr<UIButton> button) { buttons_[3] = std::move(button); }
  const std::shared_ptr<UIButton>& wifiButton() const { return buttons_[4]; }
  void setWifiButton(std::shared_ptr<UIButton> button) { buttons_[4] = std::move(button); }
  const std::shared_ptr<UIButton>& phoneButton() const { return buttons_[5]; }
  void setPhoneButton(std::shared_ptr<UIButton> button) { buttons_[5] = std::move(button); }
  // The toggle the shown sheet flips when accepted; keeps the last one.
  const std::string& action() const { return action_.name(); }
  void setAction(std::string action) { action_.set(std::move(action)); }

 private:
  class Redraws;
  // setStateForButton with the theme already resolved, as the set-up does
  // once for all six pictures.
  void drawPicture(const std::shared_ptr<UIButton>& button,
                   const kg::plugin::ThemeFolderImages& images);
  // Airplane, data, Bluetooth, location, WiFi and phone, by tag.
  std::array<std::shared_ptr<UIButton>, 6> buttons_;
  kg::plugin::PendingAction action_;
  kg::comm::SpringBoardCommRadios radios_;
};
