#pragma once
// The Power page: five buttons that lock the device, restart SpringBoard,
// restart it in safe mode, reboot and turn off, each asking first when the
// user wants confirmation.
#include "SpringBoardPowerOperations.h"

#include <UIKit/UIActionSheet.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIView.h>

#include <array>
#include <memory>
#include <string>

class PowerPlugin : public UIView, public UIActionSheetDelegate {
 public:
  const char* className() const override { return "PowerPlugin"; }
  bool initWithFrame(const CGRect& frame) override;

  // The one action of all five buttons, told apart by the sender's tag.
  void powerOptions(const id& sender);
  void actionSheet(const std::shared_ptr<UIActionSheet>& actionSheet,
                   int clickedButtonAtIndex) override;

  const std::shared_ptr<UIButton>& lockButton() const { return buttons_[0]; }
  void setLockButton(std::shared_ptr<UIButton> button) { buttons_[0] = std::move(button); }
  const std::shared_ptr<UIButton>& respringButton() const { return buttons_[1]; }
  void setRespringButton(std::shared_ptr<UIButton> button) { buttons_[1] = std::move(button); }
  const std::shared_ptr<UIButton>& safemodeButton() const { return buttons_[2]; }
  void setSafemodeButton(std::shared_ptr<UIButton> button) { buttons_[2] = std::move(button); }
  const std::shared_ptr<UIButton>& rebootButton() const { return buttons_[3]; }
  void setRebootButton(std::shared_ptr<UIButton> button) { buttons_[3] = std::move(button); }
  const std::shared_ptr<UIButton>& powerdownButton() const { return buttons_[4]; }
  void setPowerdownButton(std::shared_ptr<UIButton> button) { buttons_[4] = std::move(button); }
  // The action the shown sheet performs when accepted; keeps the last one.
  const std::string& action() const { return action_.name(); }
  void setAction(std::string action) { action_.set(std::move(action)); }

 private:
  // Lock, respring, safe mode, reboot and power off, by tag.
  std::array<std::shared_ptr<UIButton>, 5> buttons_;
  kg::plugin::PendingAction action_;
  kg::power::SpringBoardPowerOperations operations_;
};
