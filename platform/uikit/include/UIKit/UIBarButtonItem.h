#pragma once
// A button of a navigation bar: a title or an image, or one of the system
// items, with a style and a target-action pair. The target is not owned.
#include <Foundation/NSObject.h>
#include <UIKit/UIImage.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

class UIView;

using UIBarButtonItemStyle = int;
inline constexpr UIBarButtonItemStyle UIBarButtonItemStylePlain = 0;
inline constexpr UIBarButtonItemStyle UIBarButtonItemStyleBordered = 1;
inline constexpr UIBarButtonItemStyle UIBarButtonItemStyleDone = 2;

using UIBarButtonSystemItem = int;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemDone = 0;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemCancel = 1;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemEdit = 2;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemSave = 3;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemAdd = 4;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemAction = 9;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemRefresh = 13;
inline constexpr UIBarButtonSystemItem UIBarButtonSystemItemStop = 14;

class UIBarButtonItem : public NSObject {
 public:
  // initWithTitle:style:target:action: without an action.
  static std::shared_ptr<UIBarButtonItem> initWithTitle(std::string title,
                                                        UIBarButtonItemStyle style);
  template <class T, class C>
  static std::shared_ptr<UIBarButtonItem> initWithTitle(std::string title,
                                                        UIBarButtonItemStyle style,
                                                        const std::shared_ptr<T>& target,
                                                        void (C::*action)()) {
    auto item = initWithTitle(std::move(title), style);
    item->setTargetAction(target, action);
    return item;
  }
  static std::shared_ptr<UIBarButtonItem> initWithImage(std::shared_ptr<UIImage> image,
                                                        UIBarButtonItemStyle style);
  // Done, Cancel, Edit and Save are bordered titles (Done in the done
  // style); Add shows "+", Refresh a round arrow, Action and Stop their
  // glyphs. An unknown item is a bordered button without title.
  static std::shared_ptr<UIBarButtonItem> initWithBarButtonSystemItem(UIBarButtonSystemItem item);
  template <class T, class C>
  static std::shared_ptr<UIBarButtonItem> initWithBarButtonSystemItem(
      UIBarButtonSystemItem systemItem, const std::shared_ptr<T>& target, void (C::*action)()) {
    auto item = initWithBarButtonSystemItem(systemItem);
    item->setTargetAction(target, action);
    return item;
  }

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::shared_ptr<UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }
  UIBarButtonItemStyle style() const { return style_; }
  void setStyle(UIBarButtonItemStyle style) { style_ = style; }
  // -1 for an item that is no system item.
  UIBarButtonSystemItem systemItem() const { return systemItem_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  template <class T, class C>
  void setTargetAction(const std::shared_ptr<T>& target, void (C::*action)()) {
    static_assert(std::is_base_of_v<C, T>, "the action must be a method of the target");
    std::weak_ptr<T> weak = target;
    action_ = [weak, action] {
      if (auto strong = weak.lock()) ((*strong).*action)();
    };
  }
  bool hasAction() const { return static_cast<bool>(action_); }
  // What a tap on an enabled item does: its action, if it has one.
  void sendAction() const;

  // What the bar shows: the title, "+" for Add, "refresh" and the like for
  // the glyph items (as `dump --text` names them).
  std::string displayTitle() const;

 private:
  std::string title_;
  std::shared_ptr<UIImage> image_;
  UIBarButtonItemStyle style_ = UIBarButtonItemStylePlain;
  UIBarButtonSystemItem systemItem_ = -1;
  bool enabled_ = true;
  int tag_ = 0;
  std::function<void()> action_;
};
