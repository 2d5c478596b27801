/*
 * Creates bar items from a title, an image or a system item, and gives the text and action a bar
 * needs from them. Some system items get their words and style at creation, while others are named
 * later by displayTitle(), so title_ alone does not tell what an item shows.
 */
#include <UIKit/UIBarButtonItem.h>

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithTitle(std::string title,
                                                                UIBarButtonItemStyle style) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->title_ = std::move(title);
  item->style_ = style;
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithImage(std::shared_ptr<UIImage> image,
                                                                UIBarButtonItemStyle style) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->image_ = std::move(image);
  item->style_ = style;
  return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithBarButtonSystemItem(
    UIBarButtonSystemItem systemItem) {
  auto item = std::make_shared<UIBarButtonItem>();
  item->systemItem_ = systemItem;
  // Bordered is the starting style; Done and Save replace it below.
  item->style_ = UIBarButtonItemStyleBordered;
  switch (systemItem) {
    case UIBarButtonSystemItemDone:
      item->title_ = "Done";
      item->style_ = UIBarButtonItemStyleDone;
      break;
    case UIBarButtonSystemItemCancel:
      item->title_ = "Cancel";
      break;
    case UIBarButtonSystemItemEdit:
      item->title_ = "Edit";
      break;
    case UIBarButtonSystemItemSave:
      item->title_ = "Save";
      item->style_ = UIBarButtonItemStyleDone;
      break;
    default:
      break;
  }
  return item;
}

void UIBarButtonItem::sendAction() const {
  // A disabled item or one with no action ignores the tap.
  if (enabled_ && action_) action_();
}

// Four system items return a fixed name whatever title_ holds. The rest use title_, which the
// initializer fills for Done, Cancel, Edit and Save.
std::string UIBarButtonItem::displayTitle() const {
  switch (systemItem_) {
    case UIBarButtonSystemItemAdd:
      return "+";
    case UIBarButtonSystemItemRefresh:
      return "refresh";
    case UIBarButtonSystemItemAction:
      return "action";
    case UIBarButtonSystemItemStop:
      return "stop";
    default:
      return title_;
  }
}
