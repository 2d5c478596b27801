/*
 * Builds the content of a table cell from a property list: the cell's height and background first,
 * then a view for each entry of "subviews", added to the content view in array order.
 * loadCellLayout finds and reads the resource and hands it to applyCellLayout, which does the
 * building and fills the caller's outlet map. The work goes entry by entry, so a refusal leaves
 * the views and outlets of the entries before the bad one in place.
 */
#include <Foundation/NSBundle.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGUIKit/CellLayout.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UITableViewCell.h>

#include <cstdlib>

namespace kg::ui {
namespace {

const plist::Value* field(const plist::Dictionary& d, const char* key) {
  auto found = d.find(key);
  return found == d.end() ? nullptr : &found->second;
}

// Takes six hex digits with no prefix: "FF8000" gives red 1, green 128/255 and blue 0, opaque. A
// missing value, one that is no string, or any other text gives grey.
std::shared_ptr<UIColor> colour(const plist::Value* value) {
  const std::string* text = value ? value->asString() : nullptr;
  // Checked before strtol, which by itself would stop quietly at the first bad character.
  bool hex = text && text->size() == 6 &&
             text->find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  if (!hex) return UIColor::grayColor();
  const long rgb = std::strtol(text->c_str(), nullptr, 16);
  return UIColor::colorWithRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                               (rgb & 0xFF) / 255.0, 1);
}

}  // namespace

Outcome applyCellLayout(UITableViewCell& cell, const plist::Value& layout, Outlets& outlets) {
  const auto* root = layout.asDictionary();
  if (!root) return Outcome::refused("The layout is no dictionary.");
  CGRect frame = cell.frame();
  // Origin and width stay as they were; without "height" the cell keeps its own.
  if (const auto* height = field(*root, "height")) frame.size.height = height->doubleValue();
  cell.setFrame(frame);
  if (const auto* background = field(*root, "backgroundColor")) {
    cell.setBackgroundColor(colour(background));
  }
  const auto* subviews = field(*root, "subviews");
  if (!subviews) return Outcome::done();
  if (!subviews->isArray()) return Outcome::refused("The layout's subviews are no array.");
  for (const auto& entry : *subviews->asArray()) {
    const auto* d = entry.asDictionary();
    if (!d) return Outcome::refused("A subview of the layout is no dictionary.");
    const auto* kind = field(*d, "class");
    // A missing class leaves the name empty; with a good frame the entry then ends in the unknown
    // class refusal below.
    const std::string name = kind && kind->asString() ? *kind->asString() : "";
    const auto* rect = field(*d, "frame");
    // Just the count is checked; the four elements go through doubleValue whatever their type.
    if (!rect || !rect->isArray() || rect->asArray()->size() != 4) {
      return Outcome::refused("The subview " + name + " has no frame of four numbers.");
    }
    const auto& r = *rect->asArray();
    const CGRect viewFrame =
        CGRectMake(r[0].doubleValue(), r[1].doubleValue(), r[2].doubleValue(), r[3].doubleValue());
    std::shared_ptr<UIView> view;
    if (name == "UILabel") {
      auto label = kg::initWithFrame<UILabel>(viewFrame);
      // Lets the cell's background show through behind the text; a "backgroundColor" in the entry
      // is applied later and wins.
      label->setBackgroundColor(UIColor::clearColor());
      if (const auto* text = field(*d, "text")) label->setText(text->stringValue().value_or(""));
      // Either part of the font may be left out: Helvetica stands in for the name and 17 points
      // for the size. Without a font dictionary the label keeps its default.
      if (const auto* font = field(*d, "font"); font && font->asDictionary()) {
        const auto* fontName = field(*font->asDictionary(), "name");
        const auto* size = field(*font->asDictionary(), "size");
        label->setFont(UIFont::fontWithName(
            fontName && fontName->asString() ? *fontName->asString() : "Helvetica",
            size ? size->doubleValue() : 17));
      }
      if (const auto* c = field(*d, "textColor")) label->setTextColor(colour(c));
      if (const auto* a = field(*d, "textAlignment")) {
        // The layout holds the raw number of the enum, not a name.
        label->setTextAlignment(static_cast<UITextAlignment>(a->intValue()));
      }
      if (const auto* n = field(*d, "numberOfLines")) {
        label->setNumberOfLines(static_cast<int>(n->intValue()));
      }
      view = label;
    } else if (name == "UIImageView") {
      view = kg::initWithFrame<UIImageView>(viewFrame);
    } else if (name == "UIView") {
      view = kg::initWithFrame<UIView>(viewFrame);
    } else {
      return Outcome::refused("The layout names an unknown class \"" + name + "\".");
    }
    if (const auto* background = field(*d, "backgroundColor")) {
      view->setBackgroundColor(colour(background));
    }
    if (const auto* tag = field(*d, "tag")) view->setTag(static_cast<int>(tag->intValue()));
    if (const auto* radius = field(*d, "cornerRadius")) {
      view->layer()->setCornerRadius(radius->doubleValue());
      // A layer's radius alone rounds its own background and border; clipping makes images and
      // subviews follow the corners.
      view->setClipsToBounds(true);
    }
    cell.contentView()->addSubview(view);
    if (const auto* outlet = field(*d, "outlet"); outlet && outlet->asString()) {
      // When two entries name the same outlet the later one takes the name, though both views stay
      // in the cell.
      outlets[*outlet->asString()] = view;
    }
  }
  return Outcome::done();
}

Outcome loadCellLayout(UITableViewCell& cell, std::string_view name, Outlets& outlets,
                       const std::shared_ptr<NSBundle>& bundle) {
  // A null bundle stands for the main bundle.
  auto from = bundle ? bundle : NSBundle::mainBundle();
  auto path = from ? from->pathForResource(name, "plist") : std::nullopt;
  if (!path) return Outcome::refused("There is no layout resource \"" + std::string(name) + "\".");
  auto layout = plist::readFile(*path);
  if (!layout)
    return Outcome::refused("The layout resource \"" + std::string(name) + "\" cannot be read.");
  return applyCellLayout(cell, *layout, outlets);
}

}  // namespace kg::ui
