#include "TBViewCell.h"

#include <Foundation/NSLog.h>
#include <KGUIKit/CellLayout.h>
#include <KGUIKit/Dump.h>
#include <UIKit/UIColor.h>

#include <cmath>
#include <filesystem>

namespace {

template <class T>
std::shared_ptr<T> outlet(const kg::ui::Outlets& outlets, const char* name) {
  auto found = outlets.find(name);
  return found == outlets.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
}

void show(const std::shared_ptr<UILabel>& label, const std::string& text) {
  if (label) label->setText(text);
}

std::string hexOf(const UIColor& colour) {
  auto byte = [](double c) { return static_cast<int>(std::lround(c * 255)); };
  return NSStringWithFormat("%02x%02x%02x", byte(colour.red()), byte(colour.green()),
                            byte(colour.blue()));
}

}  // namespace

std::shared_ptr<TBViewCell> TBViewCell::cellFromLayout(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<TBViewCell>();
  cell->initWithStyle(UITableViewCellStyleDefault, reuseIdentifier);
  kg::ui::Outlets outlets;
  if (auto laidOut = kg::ui::loadCellLayout(*cell, "TBViewCell", outlets); !laidOut) {
    NSLog("Theme Browser: %@", laidOut.reason());
  }
  cell->previewIcon = outlet<UIImageView>(outlets, "previewIcon");
  cell->cellThemeLabel = outlet<UILabel>(outlets, "cellThemeLabel");
  cell->cellAuthorLabel = outlet<UILabel>(outlets, "cellAuthorLabel");
  cell->cellDescriptionLabel = outlet<UILabel>(outlets, "cellDescriptionLabel");
  cell->cellURLLabel = outlet<UILabel>(outlets, "cellURLLabel");
  return cell;
}

void TBViewCell::setPreview(std::shared_ptr<UIImage> preview) {
  TBCustomCell::setPreview(preview);
  if (!previewIcon) return;
  previewIcon->setImage(std::move(preview));
  previewIcon->layer()->setCornerRadius(5);
  previewIcon->layer()->setMasksToBounds(true);
  previewIcon->layer()->setBorderWidth(0);
}

void TBViewCell::setCellThemeTitle(std::string title) {
  TBCustomCell::setCellThemeTitle(title);
  show(cellThemeLabel, title);
}

void TBViewCell::setCellThemeAuthor(std::string author) {
  TBCustomCell::setCellThemeAuthor(author);
  show(cellAuthorLabel, author);
}

void TBViewCell::setCellThemeDescription(std::string description) {
  TBCustomCell::setCellThemeDescription(description);
  show(cellDescriptionLabel, description);
}

void TBViewCell::setCellThemeURL(std::string url) {
  TBCustomCell::setCellThemeURL(url);
  show(cellURLLabel, url);
}

std::optional<kg::ui::TextLine> TBViewCell::dumpText() const {
  using kg::ui::quotedText;
  std::string text = "theme " + quotedText(cellThemeTitle()) + " " + quotedText(cellThemeAuthor()) +
                     " " + quotedText(cellThemeDescription()) + " " + quotedText(cellThemeURL());
  // A downloaded preview has no file: its size tells it.
  if (auto image = preview(); !image) {
    text += " preview none";
  } else if (image->filePath().empty()) {
    text += NSStringWithFormat(" preview %gx%g", image->size().width, image->size().height);
  } else {
    text += " preview " + quotedText(std::filesystem::path(image->filePath()).filename().string());
  }
  if (const auto& colour = backgroundColor()) text += " background " + hexOf(*colour);
  // The plain row's own line starts with its (empty) text label.
  auto plain = UITableViewCell::dumpText();
  const std::string emptyRow = "cell " + quotedText("");
  if (plain && plain->text.starts_with(emptyRow)) text += plain->text.substr(emptyRow.size());
  return kg::ui::TextLine{text, true, true};
}
