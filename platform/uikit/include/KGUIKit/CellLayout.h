#pragma once
// Table cells made from a layout resource: a property list (XML or binary)
// "NAME.plist" among a bundle's resources that names the subviews of a
// cell's content view. The settings program's rows are laid out this way.
//
//   <dict>
//     "height"           real: the cell's height (44 when absent)
//     "backgroundColor"  "RRGGBB": the cell's background
//     "subviews"         array, added to the content view in order, each:
//       "class"            "UILabel", "UIImageView" or "UIView"
//       "frame"            array [x, y, width, height] in the content view
//       "outlet"           the name the view is handed out under
//       "tag"              integer
//       "backgroundColor"  "RRGGBB" (labels are clear when absent)
//       "cornerRadius"     real, with clipping
//     labels also:
//       "text", "font" dict {"name", "size"}, "textColor" "RRGGBB",
//       "textAlignment" 0 left / 1 centre / 2 right, "numberOfLines" integer
//   </dict>
//
// A colour that is not six hexadecimal digits is grey.
#include <KGCore/Outcome.h>
#include <KGPropertyList/Plist.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

class NSBundle;
class UITableViewCell;
class UIView;

namespace kg::ui {

using Outlets = std::map<std::string, std::shared_ptr<UIView>>;

// Lays `layout` out in `cell`; refused for a layout that is no dictionary or
// a subview without a known class or a four-number frame.
Outcome applyCellLayout(UITableViewCell& cell, const plist::Value& layout, Outlets& outlets);
// The resource "NAME.plist" of `bundle` (the main bundle when nothing)
// applied to `cell`; refused also when it is missing or unreadable.
Outcome loadCellLayout(UITableViewCell& cell, std::string_view name, Outlets& outlets,
                       const std::shared_ptr<NSBundle>& bundle = nullptr);

}  // namespace kg::ui
