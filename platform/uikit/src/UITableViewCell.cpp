/*
 * Builds, lays out and paints one row of a table and passes its touches on to that table. The
 * setters mainly store state, and those that change where things go ask for a layout pass. Four
 * const functions turn that state into rectangles for the round editing control, the delete
 * button, the reorder grip and the accessory, with an empty rectangle meaning "not shown". Layout,
 * painting and the text dump all consult these same rectangles, so a change to when something
 * appears belongs there. Labels, image, custom accessory and editing controls are subviews, while
 * the background, built-in accessories and grip are painted directly by drawRect.
 */
#include <KGUIKit/DrawingContext.h>
#include <KGUIKit/Dump.h>
#include <KGUIKit/TextMetrics.h>
#include <UIKit/UITableView.h>
#include <UIKit/UITableViewCell.h>

#include <algorithm>
#include <cmath>

#include "DrawingStyles.h"
#include "NavigationButton.h"

namespace {
// Serves both as the width of the round control's column and as the distance the content and an
// indented grouped background move right, so the three stay aligned.
constexpr double kControlWidth = 38;
constexpr double kGripWidth = 38;
// The built-in accessory column stands 4 in from the right edge: in a row 320 wide it starts at
// 320 - 30 - 4 = 286.
constexpr double kAccessoryWidth = 30;
const kg::ui::RGBA kDetailBlue{0.22, 0.33, 0.53, 1};

// The frame starts empty because layoutSubviews assigns it. The clear background lets the row's
// painted fill or selection gradient show behind the text.
std::shared_ptr<UILabel> makeLabel(double size, bool bold) {
  auto label = kg::initWithFrame<UILabel>(CGRectZero);
  label->setBackgroundColor(UIColor::clearColor());
  label->setFont(bold ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
  return label;
}

// Words for dumpText, which asks only when accessoryRect is not empty, so the empty string for the
// other types does not normally reach its output.
const char* accessoryName(UITableViewCellAccessoryType type) {
  switch (type) {
    case UITableViewCellAccessoryDisclosureIndicator:
      return "disclosure";
    case UITableViewCellAccessoryDetailDisclosureButton:
      return "detail button";
    case UITableViewCellAccessoryCheckmark:
      return "checkmark";
    default:
      return "";
  }
}

// A rounded rectangle with only some corners rounded.
UIBezierPath groupShape(const CGRect& r, double radius, bool roundTop, bool roundBottom) {
  UIBezierPath path;
  const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
  // A square corner is a radius of zero: the line ends then fall on the corner itself and the arc
  // is skipped. For a 100 by 44 rect at the origin with radius 10 and only the top rounded, the
  // path starts at (10, 0), passes (90, 0), (100, 10), (100, 44), (0, 44) and (0, 10), and curves
  // back to the start.
  const double t = roundTop ? radius : 0, b = roundBottom ? radius : 0;
  path.moveToPoint({x0 + t, y0});
  path.addLineToPoint({x1 - t, y0});
  // With y growing downwards, -pi/2 points up and growing angles turn clockwise on screen. Each
  // arc therefore begins where the line before it ended; changing the order of the segments would
  // make the outline cross itself.
  if (t > 0) path.addArcWithCenter({x1 - t, y0 + t}, t, -M_PI / 2, 0, true);
  path.addLineToPoint({x1, y1 - b});
  if (b > 0) path.addArcWithCenter({x1 - b, y1 - b}, b, 0, M_PI / 2, true);
  path.addLineToPoint({x0 + b, y1});
  if (b > 0) path.addArcWithCenter({x0 + b, y1 - b}, b, M_PI / 2, M_PI, true);
  path.addLineToPoint({x0, y0 + t});
  if (t > 0) path.addArcWithCenter({x0 + t, y0 + t}, t, M_PI, 3 * M_PI / 2, true);
  path.closePath();
  return path;
}
// The red button of a delete confirmation: above the row's content, which
// it covers where that does not give way. Touches go through to the cell.
class DeleteConfirmationButton : public UIView {
 public:
  const char* className() const override { return "UITableViewCellDeleteConfirmationControl"; }
  std::string title;
  bool drawsBackgroundColor() const override { return false; }
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override {
    // A stroke lies half on either side of its path, so the shape is drawn in by 0.5 to keep the
    // border from being cut off at the edge of the view.
    const auto shape = UIBezierPath::bezierPathWithRoundedRect(CGRectInset(rect, 0.5, 0.5), 6);
    kg::ui::fillVerticalGradient(context, shape, rect, {0.93, 0.35, 0.33, 1},
                                 {0.74, 0.05, 0.05, 1});
    context.setStrokeColor(kg::ui::RGBA{0.45, 0.05, 0.05, 1});
    context.strokePath(shape);
    auto style = kg::ui::panelTextStyle(14, true, {1, 1, 1, 1}, {0, 0, 0, 0.4});
    style.numberOfLines = 1;
    context.drawText(title, style, rect);
  }
};
// The round insert or delete control, above the content like the red
// button, so that a row that does not indent still shows it whole.
class EditingControl : public UIView {
 public:
  const char* className() const override { return "UITableViewCellEditControl"; }
  // False gives the red delete look. Both flags are written by placeEditingViews after the view
  // has been made, so the defaults matter only until then.
  bool insert = false;
  bool confirming = false;
  bool drawsBackgroundColor() const override { return false; }
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override {
    using kg::ui::RGBA;
    // The centre sits 2 right of the middle: a view 38 by 44 gives (21, 22), and the ring of
    // radius 11 spans x from 10 to 32.
    const CGPoint c{rect.size.width / 2 + 2, rect.size.height / 2};
    UIBezierPath ring;
    ring.addArcWithCenter(c, 11, 0, 2 * M_PI, true);
    context.setFillColor(RGBA{1, 1, 1, 1});
    context.fillPath(ring);
    // The disc is 2 smaller in radius than the white circle beneath it, which leaves a white rim.
    UIBezierPath disc;
    disc.addArcWithCenter(c, 9, 0, 2 * M_PI, true);
    kg::ui::fillVerticalGradient(context, disc, CGRectMake(c.x - 9, c.y - 9, 18, 18),
                                 insert ? RGBA{0.4, 0.8, 0.3, 1} : RGBA{0.95, 0.35, 0.3, 1},
                                 insert ? RGBA{0.15, 0.6, 0.1, 1} : RGBA{0.75, 0.05, 0.05, 1});
    context.setFillColor(RGBA{1, 1, 1, 1});
    if (confirming) {
      // Turned a quarter: the bar stands upright while confirming.
      context.fillRect(CGRectMake(c.x - 1.5, c.y - 5.5, 3, 11));
    } else {
      // The lying bar alone is a minus sign; for an insert control the upright bar crosses it to
      // make a plus.
      context.fillRect(CGRectMake(c.x - 5.5, c.y - 1.5, 11, 3));
      if (insert) context.fillRect(CGRectMake(c.x - 1.5, c.y - 5.5, 3, 11));
    }
  }
};

// Shows `view` at `rect` on top of the cell, or takes it away for an empty
// rect; made when first needed.
template <class View>
void placeOnTop(UIView& cell, std::shared_ptr<UIView>& view, const CGRect& rect) {
  // Dropping the pointer as well as the superview link means the next showing starts with a new
  // view, and lets callers test the pointer to learn whether the control is shown.
  if (rect.size.width <= 0) {
    if (view) view->removeFromSuperview();
    view.reset();
    return;
  }
  if (!view) {
    view = kg::initWithFrame<View>(rect);
    // Touches on either control must reach the cell beneath, which reports them to the table; the
    // controls have no handling of their own.
    view->setUserInteractionEnabled(false);
  }
  view->setFrame(rect);
  // Done on each layout and not just after creation, so that the control ends up above subviews
  // added since, such as a new accessory view.
  cell.addSubview(view);
}
}  // namespace

bool UITableViewCell::initWithFrame(const CGRect& frame) {
  // The frame is set second because initWithStyle begins with a fixed 320 by 44 one, which would
  // otherwise replace the caller's. The comma expression turns the void call into a true result.
  return initWithStyle(UITableViewCellStyleDefault, "") && (setFrame(frame), true);
}

// Creates the subviews for good: the style decides which labels exist and is not expected to
// change later. The frames given here are provisional, since layoutSubviews works out the real
// ones.
bool UITableViewCell::initWithStyle(UITableViewCellStyle style, std::string reuseIdentifier) {
  if (!UIView::initWithFrame(CGRectMake(0, 0, 320, 44))) return false;
  style_ = style;
  reuseIdentifier_ = std::move(reuseIdentifier);
  setBackgroundColor(UIColor::whiteColor());
  contentView_ = kg::initWithFrame<UIView>(bounds());
  addSubview(contentView_);
  imageView_ = kg::initWithFrame<UIImageView>(CGRectZero);
  contentView_->addSubview(imageView_);
  switch (style) {
    case UITableViewCellStyleValue1:
      textLabel_ = makeLabel(17, true);
      detailTextLabel_ = makeLabel(17, false);
      detailTextLabel_->setTextColor(
          UIColor::colorWithRed(kDetailBlue.r, kDetailBlue.g, kDetailBlue.b, 1));
      detailTextLabel_->setTextAlignment(UITextAlignmentRight);
      break;
    case UITableViewCellStyleValue2:
      textLabel_ = makeLabel(12, true);
      textLabel_->setTextColor(
          UIColor::colorWithRed(kDetailBlue.r, kDetailBlue.g, kDetailBlue.b, 1));
      textLabel_->setTextAlignment(UITextAlignmentRight);
      detailTextLabel_ = makeLabel(15, true);
      break;
    case UITableViewCellStyleSubtitle:
      textLabel_ = makeLabel(18, true);
      detailTextLabel_ = makeLabel(14, false);
      detailTextLabel_->setTextColor(UIColor::grayColor());
      break;
    // No detail label is made here, so detailTextLabel_ stays null for this style. Code that runs
    // for all styles has to check it, as dumpText does.
    default:
      textLabel_ = makeLabel(20, true);
  }
  contentView_->addSubview(textLabel_);
  if (detailTextLabel_) contentView_->addSubview(detailTextLabel_);
  return true;
}

void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
  accessoryType_ = type;
  setNeedsLayout();
}

void UITableViewCell::setEditingAccessoryType(UITableViewCellAccessoryType type) {
  editingAccessoryType_ = type;
  setNeedsLayout();
}

void UITableViewCell::setAccessoryView(std::shared_ptr<UIView> view) {
  // The view may have been given another parent since it was set here, for example another cell.
  // Removing it without this check would take it away from its new place.
  if (accessoryView_ && accessoryView_->superview().get() == this) {
    accessoryView_->removeFromSuperview();
  }
  accessoryView_ = std::move(view);
  if (accessoryView_) addSubview(accessoryView_);
  setNeedsLayout();
}

void UITableViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  // Index 0 puts it beneath the content view. While one is set, drawBackground leaves out the
  // plain colour fill.
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void UITableViewCell::setShowsReorderControl(bool shows) {
  showsReorderControl_ = shows;
  setNeedsLayout();
}

void UITableViewCell::setSelected(bool selected, bool /*animated*/) {
  selected_ = selected;
}
void UITableViewCell::setHighlighted(bool highlighted, bool /*animated*/) {
  highlighted_ = highlighted;
}

void UITableViewCell::setEditing(bool editing, bool /*animated*/) {
  editing_ = editing;
  // deleteButtonRect looks at confirming_ alone, so without this the red button would remain after
  // editing ends.
  if (!editing) confirming_ = false;
  setNeedsLayout();
}

// Clears just the passing state of the previous row. Text, image, accessories and the editing
// state carry over, so whoever reuses the cell has to set them for the new row.
void UITableViewCell::prepareForReuse() {
  selected_ = false;
  highlighted_ = false;
  confirming_ = false;
}

void UITableViewCell::setEditingLook(EditingLook look) {
  editingLook_ = std::move(look);
  setNeedsLayout();
}

// Does not require editing_ to be set: a row that is not being edited can show the delete button
// too, without the round control on the left.
void UITableViewCell::setShowingDeleteConfirmation(bool showing) {
  confirming_ = showing;
  setNeedsLayout();
}

// Changes the painted outline and no subview's frame, hence no layout request.
void UITableViewCell::setGroupPosition(GroupPosition position) {
  groupPosition_ = position;
}

UITableViewCellAccessoryType UITableViewCell::shownAccessoryType() const {
  return editing_ ? editingAccessoryType_ : accessoryType_;
}

// Where this is true the custom view takes precedence over the accessory type: accessoryRect
// measures the view, drawAccessory paints nothing, and dumpText reads the view's text in place of
// the type's name.
bool UITableViewCell::showsAccessoryView() const {
  return accessoryView_ && !confirming_ && !(editing_ && editingLook_.reorders);
}

CGRect UITableViewCell::editingControlRect() const {
  if (!editing_ || editingLook_.style == UITableViewCellEditingStyleNone) return CGRectZero;
  // Takes the full row height, so the control, which centres its drawing, stays in the middle of
  // rows of other heights.
  return CGRectMake(0, 0, kControlWidth, bounds().size.height);
}

CGRect UITableViewCell::reorderControlRect() const {
  // Either flag is enough to show the grip, but only while editing. It yields to the delete
  // button, which needs the same right edge.
  if (!editing_ || !(editingLook_.reorders || showsReorderControl_) || confirming_) {
    return CGRectZero;
  }
  const CGRect b = bounds();
  return CGRectMake(b.size.width - kGripWidth, 0, kGripWidth, b.size.height);
}

CGRect UITableViewCell::deleteButtonRect() const {
  if (!confirming_) return CGRectZero;
  const CGRect b = bounds();
  // The text estimate is scaled by 0.9 and padded by 20, with 64 as the minimum. An estimate of 90
  // gives 101, so in a 320 by 44 row the button stands at (209, 7); an estimate of 30 would give
  // 47 and is raised to 64.
  const double width =
      std::max(64.0, kg::ui::estimatedTextWidth(editingLook_.deleteTitle, 14) * 0.9 + 20);
  return CGRectMake(b.size.width - 10 - width, (b.size.height - 30) / 2, width, 30);
}

CGRect UITableViewCell::accessoryRect() const {
  const CGRect b = bounds();
  // Comes before the accessory checks because the delete button and the grip claim the right edge
  // first.
  if (confirming_ || reorderControlRect().size.width > 0) return CGRectZero;
  if (showsAccessoryView()) {
    // The size is the one the view's owner gave it, centred vertically on a whole coordinate: a
    // view 50 by 20 in a 320 by 44 row lands at (260, 12).
    const CGSize size = accessoryView_->frame().size;
    return CGRectMake(b.size.width - 10 - size.width, std::round((b.size.height - size.height) / 2),
                      size.width, size.height);
  }
  if (shownAccessoryType() == UITableViewCellAccessoryNone) return CGRectZero;
  return CGRectMake(b.size.width - kAccessoryWidth - 4, 0, kAccessoryWidth, b.size.height);
}

void UITableViewCell::layoutSubviews() {
  const CGRect b = bounds();
  double left = 0;
  // The content always makes room for the round control; indenting moves the
  // background too (see drawBackground).
  if (editingControlRect().size.width > 0) left = kControlWidth;
  // At most one of the three rectangles below is non-empty, since confirming empties the grip and
  // accessory and the grip empties the accessory. Their order thus does not matter as long as that
  // holds. A 320 wide row with round control and grip gets left 38 and right 282, so its content
  // is 244 wide.
  double right = b.size.width;
  if (CGRect d = deleteButtonRect(); d.size.width > 0) right = d.origin.x;
  if (CGRect g = reorderControlRect(); g.size.width > 0) right = g.origin.x;
  if (CGRect a = accessoryRect(); a.size.width > 0) right = a.origin.x;
  if (accessoryView_) {
    // Hidden, not removed, so the view stays a subview and can return when editing or confirming
    // ends.
    accessoryView_->setHidden(!showsAccessoryView());
    if (showsAccessoryView()) {
      CGRect frame = accessoryView_->frame();
      // Only the origin is written. accessoryRect reads the size from this same frame, so altering
      // the size here would feed into the next layout.
      frame.origin = accessoryRect().origin;
      accessoryView_->setFrame(frame);
    }
  }
  if (backgroundView_) backgroundView_->setFrame(b);
  contentView_->setFrame(CGRectMake(left, 0, right - left, b.size.height));
  placeEditingViews();

  // From here on the frames are relative to the content view, which already starts at left; adding
  // left again would shift everything twice.
  const double w = right - left, h = b.size.height;
  double x = 10;
  if (auto image = imageView_->image()) {
    CGSize size = image->size();
    // Images taller than the row shrink in proportion, and smaller ones are not enlarged. A 100 by
    // 88 image in a 44 high row becomes 50 by 44, and the text then starts at 10 + 50 + 10 = 70.
    if (size.height > h) size = {size.width * h / size.height, h};
    imageView_->setFrame(CGRectMake(x, std::round((h - size.height) / 2), size.width, size.height));
    x += size.width + 10;
  } else {
    imageView_->setFrame(CGRectZero);
  }
  // Leaves a margin of 10 on the right. The clamp keeps label widths from going negative when the
  // image or the controls use up a narrow row.
  const double textWidth = std::max(0.0, w - x - 10);
  switch (style_) {
    case UITableViewCellStyleValue1: {
      // The detail keeps its width; the title gives way to it.
      const auto& font = detailTextLabel_->font();
      // The extra 10 is the gap between title and detail, and an empty detail reserves nothing.
      // With 300 available and a detail measuring 60, 70 is reserved and the title gets 230. A
      // detail too long for the row takes all the width and leaves the title none.
      double detail =
          detailTextLabel_->text().empty()
              ? 0
              : std::min(textWidth, kg::ui::systemFontTextWidth(detailTextLabel_->text(),
                                                                font->pointSize(), font->isBold()) +
                                        10);
      textLabel_->setFrame(CGRectMake(x, 0, std::max(0.0, textWidth - detail), h));
      // Spans the whole text width, overlapping the title's frame; the right alignment set in
      // initWithStyle puts the words in the reserved part.
      detailTextLabel_->setFrame(CGRectMake(x, 0, textWidth, h));
      break;
    }
    case UITableViewCellStyleValue2:
      // A fixed title column of 67 and a gap of 6 line up the details of successive rows: with x
      // at 10 the title ends at 77 and the detail starts at 83.
      textLabel_->setFrame(CGRectMake(x, 0, 67, h));
      detailTextLabel_->setFrame(CGRectMake(x + 73, 0, std::max(0.0, textWidth - 73), h));
      break;
    case UITableViewCellStyleSubtitle:
      // Without a subtitle the title takes the full height. Otherwise the two meet at the middle:
      // in a 44 high row the title covers 0 to 22 and the subtitle 22 to 40.
      if (detailTextLabel_->text().empty()) {
        textLabel_->setFrame(CGRectMake(x, 0, textWidth, h));
      } else {
        textLabel_->setFrame(CGRectMake(x, h / 2 - 22, textWidth, 22));
        detailTextLabel_->setFrame(CGRectMake(x, h / 2, textWidth, 18));
      }
      break;
    default:
      textLabel_->setFrame(CGRectMake(x, 0, textWidth, h));
  }
}

// Brings the two overlay views in line with the current state. Their fields are set after
// placeOnTop because that call may have just made the view or dropped it.
void UITableViewCell::placeEditingViews() {
  placeOnTop<EditingControl>(*this, editingControl_, editingControlRect());
  if (editingControl_) {
    // The cast holds because this pointer is filled only by the placeOnTop call above, with this
    // same type; the delete button below relies on the same pairing.
    auto& control = static_cast<EditingControl&>(*editingControl_);
    control.insert = editingLook_.style == UITableViewCellEditingStyleInsert;
    control.confirming = confirming_;
  }
  placeOnTop<DeleteConfirmationButton>(*this, deleteButton_, deleteButtonRect());
  if (deleteButton_) {
    static_cast<DeleteConfirmationButton&>(*deleteButton_).title = editingLook_.deleteTitle;
  }
}

void UITableViewCell::drawBackground(kg::ui::DrawingContext& context, const CGRect& rect) const {
  using kg::ui::RGBA;
  // Selection and highlighting look alike, and a selection style of none suppresses both.
  const bool lit =
      (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyleNone;
  // Any style other than gray gets the blue gradient; none never gets as far as using it, because
  // lit is false then.
  const RGBA top = selectionStyle_ == UITableViewCellSelectionStyleGray ? RGBA{0.73, 0.73, 0.73, 1}
                                                                        : RGBA{0.02, 0.55, 0.96, 1};
  const RGBA bottom = selectionStyle_ == UITableViewCellSelectionStyleGray
                          ? RGBA{0.56, 0.56, 0.56, 1}
                          : RGBA{0.0, 0.37, 0.9, 1};
  RGBA fill{1, 1, 1, 1};
  if (const auto& colour = backgroundColor()) fill = kg::ui::rgbaOf(*colour);
  const RGBA line{0.67, 0.67, 0.67, 1};
  if (groupPosition_ == GroupPosition::Plain) {
    const auto all = UIBezierPath::bezierPathWithRect(rect);
    if (lit) {
      kg::ui::fillVerticalGradient(context, all, rect, top, bottom);
    } else if (!backgroundView_) {
      context.setFillColor(fill);
      context.fillPath(all);
    }
    // The separator is painted after the fill or gradient, which would otherwise cover it, and
    // takes the last unit of the row's height.
    context.setFillColor(RGBA{0.88, 0.88, 0.88, 1});
    context.fillRect(CGRectMake(0, rect.size.height - 1, rect.size.width, 1));
    return;
  }
  const bool roundTop =
      groupPosition_ == GroupPosition::Single || groupPosition_ == GroupPosition::Top;
  const bool roundBottom =
      groupPosition_ == GroupPosition::Single || groupPosition_ == GroupPosition::Bottom;
  // An indented row's rounded background stands to the right of its control.
  const double inset =
      editingControlRect().size.width > 0 && editingLook_.indents ? kControlWidth : 0;
  // Rows below the first leave out their top edge, which the row above drew.
  const CGRect shapeRect =
      CGRectMake(inset + 0.5, roundTop ? 0.5 : 0, rect.size.width - inset - 1,
                 rect.size.height - (roundTop ? 0.5 : 0) - (roundBottom ? 1.5 : 0));
  // The half units centre the outline inside the row, and the 1.5 also leaves room for the light
  // edge below. A single 320 by 44 row gets a shape from (0.5, 0.5), 319 wide and 42 high, ending
  // at 42.5; the light line then runs at 43.5.
  const auto shape = groupShape(shapeRect, 10, roundTop, roundBottom);
  if (!backgroundView_) {
    context.setFillColor(fill);
    context.fillPath(shape);
  }
  // Painted over the fill and before the stroke, so the outline stays visible on a selected row.
  if (lit) kg::ui::fillVerticalGradient(context, shape, rect, top, bottom);
  context.setStrokeColor(line);
  context.strokePath(shape);
  if (roundBottom) {
    // The light edge under the section.
    context.setStrokeColor(RGBA{1, 1, 1, 0.8});
    // Starts and stops 10 from the sides, matching the corner radius passed to groupShape, so it
    // lies under the straight part of the edge.
    context.strokeLine({inset + 10, rect.size.height - 0.5},
                       {rect.size.width - 10, rect.size.height - 0.5});
  }
}

void UITableViewCell::drawAccessory(kg::ui::DrawingContext& context) const {
  using kg::ui::RGBA;
  const CGRect a = accessoryRect();
  // A custom accessory is a subview and draws itself; painting a built-in mark as well would
  // double it.
  if (a.size.width == 0 || showsAccessoryView()) return;
  const CGPoint c{a.origin.x + a.size.width / 2, a.origin.y + a.size.height / 2};
  const bool lit =
      (selected_ || highlighted_) && selectionStyle_ != UITableViewCellSelectionStyleNone;
  switch (shownAccessoryType()) {
    case UITableViewCellAccessoryDisclosureIndicator: {
      UIBezierPath chevron;
      chevron.moveToPoint({c.x - 3, c.y - 5});
      chevron.addLineToPoint({c.x + 2, c.y});
      chevron.addLineToPoint({c.x - 3, c.y + 5});
      // Gray would be hard to see on the selection gradient, so the mark turns white there. The
      // checkmark does the same, while the detail button keeps its own colours.
      context.setStrokeColor(lit ? RGBA{1, 1, 1, 1} : RGBA{0.5, 0.5, 0.5, 1});
      context.setLineWidth(3);
      context.setLineCap(kCGLineCapSquare);
      context.strokePath(chevron);
      break;
    }
    case UITableViewCellAccessoryCheckmark: {
      UIBezierPath check;
      check.moveToPoint({c.x - 7, c.y});
      check.addLineToPoint({c.x - 2, c.y + 6});
      check.addLineToPoint({c.x + 7, c.y - 8});
      context.setStrokeColor(lit ? RGBA{1, 1, 1, 1} : kDetailBlue);
      context.setLineWidth(3);
      context.setLineCap(kCGLineCapRound);
      context.setLineJoin(kCGLineJoinRound);
      context.strokePath(check);
      break;
    }
    case UITableViewCellAccessoryDetailDisclosureButton: {
      UIBezierPath circle;
      circle.addArcWithCenter(c, 11, 0, 2 * M_PI, true);
      context.setFillColor(RGBA{1, 1, 1, 1});
      context.fillPath(circle);
      UIBezierPath inner;
      // The radius of 9.5 inside the white circle of 11 leaves a rim of 1.5.
      inner.addArcWithCenter(c, 9.5, 0, 2 * M_PI, true);
      kg::ui::fillVerticalGradient(context, inner, CGRectMake(c.x - 10, c.y - 10, 20, 20),
                                   {0.3, 0.55, 0.95, 1}, {0.1, 0.35, 0.85, 1});
      UIBezierPath chevron;
      chevron.moveToPoint({c.x - 2, c.y - 4.5});
      chevron.addLineToPoint({c.x + 2.5, c.y});
      chevron.addLineToPoint({c.x - 2, c.y + 4.5});
      context.setStrokeColor(RGBA{1, 1, 1, 1});
      context.setLineWidth(2.5);
      context.strokePath(chevron);
      break;
    }
    default:
      break;
  }
}

void UITableViewCell::drawReorderGrip(kg::ui::DrawingContext& context) const {
  using kg::ui::RGBA;
  if (CGRect g = reorderControlRect(); g.size.width > 0) {
    context.setFillColor(RGBA{0.6, 0.6, 0.6, 1});
    const double cx = g.origin.x + g.size.width / 2, cy = g.size.height / 2;
    // Three bars, 5 apart and centred in the grip column. In a 320 by 44 row they start at x 292
    // with tops at 16, 21 and 26.
    for (int i = -1; i <= 1; ++i) context.fillRect(CGRectMake(cx - 9, cy + i * 5 - 1, 18, 2));
  }
}

namespace {
// Looks at the direct superview only and gives null when that is not a table, so callers must
// check. The touch methods then drop the touch.
std::shared_ptr<UITableView> tableOf(const UITableViewCell& cell) {
  return std::dynamic_pointer_cast<UITableView>(cell.superview());
}
}  // namespace

void UITableViewCell::drawRect(kg::ui::DrawingContext& context, const CGRect& rect) {
  // The background covers the row's whole area, so it has to come before the marks drawn on it.
  drawBackground(context, rect);
  drawAccessory(context);
  drawReorderGrip(context);
}

void UITableViewCell::dumpFields(kg::ui::DumpFields& fields) const {
  UIView::dumpFields(fields);
  fields.add("style", style_);
  fields.add("reuseIdentifier", reuseIdentifier_);
  fields.add("accessoryType", accessoryType_);
  fields.add("selectionStyle", selectionStyle_);
  fields.add("selected", selected_);
  fields.add("editing", editing_);
  fields.add("editingStyle", editingLook_.style);
  // Reports whether the grip is really on show, which also depends on editing, the editing look
  // and confirmation, and not the stored flag of that name.
  fields.add("showsReorderControl", reorderControlRect().size.width > 0);
  fields.add("showingDeleteConfirmation", confirming_);
  // The row it shows, while a table shows it.
  if (auto table = tableOf(*this)) {
    // The table may have no path for this cell, in which case both fields are left out.
    if (auto path = table->indexPathForCell(*this)) {
      fields.add("section", path->section());
      fields.add("row", path->row());
    }
  }
}

// Describes the row as it appears, using the same rectangles as layout and painting. The parts
// come in a fixed order: title, detail, accessory, editing control, grip, delete button,
// selection. A selected row being edited for deletion ends in "(delete) (selected)".
std::optional<kg::ui::TextLine> UITableViewCell::dumpText() const {
  std::string text = "cell " + kg::ui::quotedText(textLabel_->text());
  if (detailTextLabel_ && !detailTextLabel_->text().empty()) {
    text += " " + kg::ui::quotedText(detailTextLabel_->text());
  }
  if (showsAccessoryView()) {
    // A custom view that has no text of its own adds nothing.
    if (auto line = accessoryView_->dumpText()) text += " [" + line->text + "]";
  } else if (accessoryRect().size.width > 0) {
    text += std::string(" ") + accessoryName(shownAccessoryType());
  }
  if (editingControlRect().size.width > 0) {
    text += editingLook_.style == UITableViewCellEditingStyleInsert ? " (insert)" : " (delete)";
  }
  if (reorderControlRect().size.width > 0) text += " (reorder)";
  if (confirming_) text += " [" + kg::ui::quotedText(editingLook_.deleteTitle) + "]";
  if (selected_) text += " (selected)";
  return kg::ui::TextLine{text, true, true};
}

void UITableViewCell::touchesBegan(const UITouch& touch) {
  if (auto table = tableOf(*this)) {
    // The table decides what a touch means; the cell only translates the position into its own
    // coordinates. shared_from_this requires the cell to be owned by a shared_ptr.
    table->cellTouchBegan(
        *this, touch.locationInView(std::static_pointer_cast<UIView>(shared_from_this())));
  }
}

void UITableViewCell::touchesMoved(const UITouch& touch) {
  if (auto table = tableOf(*this)) {
    // The position is also given in the table's coordinates, which do not shift when the row
    // itself moves during a drag.
    table->cellTouchMoved(
        *this, touch.locationInView(std::static_pointer_cast<UIView>(shared_from_this())),
        touch.locationInView(table));
  }
}

void UITableViewCell::touchesEnded(const UITouch& touch) {
  if (auto table = tableOf(*this)) {
    table->cellTouchEnded(
        *this, touch.locationInView(std::static_pointer_cast<UIView>(shared_from_this())),
        touch.locationInView(table));
  }
}

void UITableViewCell::touchesCancelled(const UITouch& /*touch*/) {
  if (auto table = tableOf(*this)) table->cellTouchCancelled(*this);
}
