#include <PluginCommon/PageKit.h>
#include <UIKit/UIColor.h>

namespace kg::plugin {

void setUpPage(UIView& page) {
  page.setFrame(kPageFrame);
}

std::shared_ptr<UIScrollView> addPagingScrollView(UIView& page, const CGSize& contentSize) {
  auto scrollView = kg::initWithFrame<UIScrollView>(kPageFrame);
  scrollView->setBounces(false);
  scrollView->setContentSize(contentSize);
  scrollView->setDecelerationRate(kPagingDecelerationRate);
  scrollView->setPagingEnabled(true);
  scrollView->setShowsHorizontalScrollIndicator(false);
  scrollView->setShowsVerticalScrollIndicator(false);
  scrollView->setBackgroundColor(UIColor::clearColor());
  page.insertSubview(scrollView, 0);
  return scrollView;
}

std::shared_ptr<UIImage> loadImage(std::string_view devicePath) {
  return UIImage::imageWithContentsOfFile(devicePath);
}

std::shared_ptr<UIActionSheet> showConfirmationSheet(const std::shared_ptr<UIView>& page,
                                                     std::weak_ptr<UIActionSheetDelegate> delegate,
                                                     const ConfirmationSheetContent& sheet) {
  auto actionSheet = UIActionSheet::initWithTitle(
      sheet.title, std::move(delegate), sheet.cancelButtonTitle, sheet.destructiveButtonTitle);
  actionSheet->setActionSheetStyle(sheet.style);
  actionSheet->setTag(sheet.tag);
  actionSheet->showInView(page);
  return actionSheet;
}

std::optional<int> senderTag(const id& sender) {
  if (auto view = std::dynamic_pointer_cast<UIView>(sender)) return view->tag();
  return std::nullopt;
}

}  // namespace kg::plugin
