#pragma once
// The toolkit side of a button plugin's page: its frame, the paging scroll
// view, custom buttons that fire on touch down, theme images and the
// confirmation sheet shown in the page.
#include <PluginCommon/Confirmation.h>
#include <PluginCommon/PageGeometry.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIScrollView.h>

#include <memory>
#include <string_view>

namespace kg::plugin {

inline constexpr double kPagingDecelerationRate = 2.5;

// 320 x 90 at the origin; the widget later moves the page into its place.
void setUpPage(UIView& page);

// A scroll view filling the page, added as its first subview: no bounce,
// paging, no indicators, clear background.
std::shared_ptr<UIScrollView> addPagingScrollView(UIView& page, const CGSize& contentSize);

// The image at a device path; nothing when it cannot be loaded, and the
// button then shows no picture.
std::shared_ptr<UIImage> loadImage(std::string_view devicePath);

// A custom-type button with its tag, frame and normal-state image whose
// action, on `target`, fires when the finger goes down.
template <class T, class Action>
std::shared_ptr<UIButton> makeCustomButton(int tag, const CGRect& frame,
                                           std::shared_ptr<UIImage> image,
                                           const std::shared_ptr<T>& target, Action action) {
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setTag(tag);
  button->setFrame(frame);
  button->setImage(std::move(image), UIControlStateNormal);
  button->addTarget(target, action, UIControlEventTouchDown);
  return button;
}

// Creates the sheet from its description and shows it in `page`, which is
// also its delegate. The page does not keep it.
std::shared_ptr<UIActionSheet> showConfirmationSheet(const std::shared_ptr<UIView>& page,
                                                     std::weak_ptr<UIActionSheetDelegate> delegate,
                                                     const ConfirmationSheetContent& sheet);

// The tag of the view that sent an action; nothing when the sender is no view.
std::optional<int> senderTag(const id& sender);

}  // namespace kg::plugin
