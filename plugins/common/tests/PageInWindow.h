#pragma once
// A button plugin's page made in this process as the widget makes it, in a
// window of its own, with the touches and sheet lookups its tests share.
#include <Foundation/NSObject.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <KGUIKit/Gestures.h>
#include <Shared/Paths.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIWindow.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kg::plugin::testing {

// A path inside the Themes folder.
inline std::string themePath(const std::string& rest) {
  return kg::shared::themesFolder() + rest;
}

// Makes the device the given model, with a new device's state.
inline void useProfile(const kg::device::Profile& profile) {
  ASSERT_TRUE(kg::device::writeProfile(profile));
  kg::device::forgetProfile();
  ASSERT_TRUE(kg::device::writeState(kg::device::initialState(kg::device::currentProfile())));
}

inline void useModel(const char* model) {
  useProfile(*kg::device::presetProfile(model));
}

class PageInWindow {
 protected:
  template <class Page>
  std::shared_ptr<Page> showPage() {
    auto page = kg::plainInit<Page>();
    window = kg::initWithFrame<UIWindow>(CGRectMake(0, 0, 320, 480));
    window->addSubview(page);
    window->layoutIfNeeded();
    return page;
  }

  static CGPoint centerInWindow(const UIView& view) {
    auto bounds = view.bounds();
    return view.convertPoint(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)), nullptr);
  }

  void tap(const UIView& view) { kg::ui::tap(*window, centerInWindow(view)); }

  std::shared_ptr<UIActionSheet> shownSheet() {
    auto sheet = std::dynamic_pointer_cast<UIActionSheet>(window->topModalView());
    if (sheet) window->layoutIfNeeded();
    return sheet;
  }

  // The file behind a button's picture, or "(none)".
  static std::string picturePath(const std::shared_ptr<UIButton>& button) {
    auto image = button->imageForState(UIControlStateNormal);
    return image ? image->filePath() : "(none)";
  }

  std::shared_ptr<UIWindow> window;
};

}  // namespace kg::plugin::testing
