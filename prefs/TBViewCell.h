#pragma once
// The theme browser's row on screen, laid out by the program's layout
// resource "TBViewCell": the preview on the left, the title, author,
// description and website lines beside it.
#include "TBCustomCell.h"

#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>

#include <memory>
#include <string>

class TBViewCell : public TBCustomCell {
 public:
  const char* className() const override { return "TBViewCell"; }

  // A new row from the layout resource. When the resource is missing or
  // unreadable the row still stores its values but shows none, and the
  // reason goes to the log.
  static std::shared_ptr<TBViewCell> cellFromLayout(const std::string& reuseIdentifier);

  void setPreview(std::shared_ptr<UIImage> preview) override;
  void setCellThemeTitle(std::string title) override;
  void setCellThemeAuthor(std::string author) override;
  void setCellThemeDescription(std::string description) override;
  void setCellThemeURL(std::string url) override;

  // The four texts, the preview's file, the background when it is not the
  // normal one, then what the plain row says of its accessory and editing.
  std::optional<kg::ui::TextLine> dumpText() const override;

  // Outlets of the layout.
  std::shared_ptr<UIImageView> previewIcon;
  std::shared_ptr<UILabel> cellThemeLabel;
  std::shared_ptr<UILabel> cellAuthorLabel;
  std::shared_ptr<UILabel> cellDescriptionLabel;
  std::shared_ptr<UILabel> cellURLLabel;
};
