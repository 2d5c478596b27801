#pragma once
// One row of a table. The texts and the image sit in the content view; the
// accessory (a glyph or a view) on the right. While the table edits, the
// round insert or delete control stands on the left, pushing the content to
// the right (and a grouped row's background too, when the row indents), the
// reorder grip on the right, and a
// delete confirmation shows the red button in place of the accessory, on
// top of the content, which it shortens.
//
// Styles: default (bold text on the left), value 1 (text on the left, blue
// detail on the right), value 2 (small blue text on the left of a detail),
// subtitle (text with a grey detail below).
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIView.h>

#include <memory>
#include <string>

using UITableViewCellStyle = int;
inline constexpr UITableViewCellStyle UITableViewCellStyleDefault = 0;
inline constexpr UITableViewCellStyle UITableViewCellStyleValue1 = 1;
inline constexpr UITableViewCellStyle UITableViewCellStyleValue2 = 2;
inline constexpr UITableViewCellStyle UITableViewCellStyleSubtitle = 3;

using UITableViewCellAccessoryType = int;
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryNone = 0;
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryDisclosureIndicator = 1;
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryDetailDisclosureButton = 2;
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryCheckmark = 3;

using UITableViewCellSelectionStyle = int;
inline constexpr UITableViewCellSelectionStyle UITableViewCellSelectionStyleNone = 0;
inline constexpr UITableViewCellSelectionStyle UITableViewCellSelectionStyleBlue = 1;
inline constexpr UITableViewCellSelectionStyle UITableViewCellSelectionStyleGray = 2;

using UITableViewCellEditingStyle = int;
inline constexpr UITableViewCellEditingStyle UITableViewCellEditingStyleNone = 0;
inline constexpr UITableViewCellEditingStyle UITableViewCellEditingStyleDelete = 1;
inline constexpr UITableViewCellEditingStyle UITableViewCellEditingStyleInsert = 2;

class UITableViewCell : public UIView {
 public:
  const char* className() const override { return "UITableViewCell"; }
  bool initWithFrame(const CGRect& frame) override;
  bool initWithStyle(UITableViewCellStyle style, std::string reuseIdentifier);

  UITableViewCellStyle style() const { return style_; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }
  // Nothing in the default style.
  const std::shared_ptr<UILabel>& detailTextLabel() const { return detailTextLabel_; }
  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

  UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(UITableViewCellAccessoryType type);
  // Shown in place of the accessory glyph; the cell holds it as a subview.
  const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<UIView> view);
  UITableViewCellAccessoryType editingAccessoryType() const { return editingAccessoryType_; }
  void setEditingAccessoryType(UITableViewCellAccessoryType type);
  UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
  // Drawn behind the content in place of the cell's own background.
  const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);
  bool showsReorderControl() const { return showsReorderControl_; }
  void setShowsReorderControl(bool shows);

  bool isSelected() const { return selected_; }
  void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted, bool animated);
  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated);
  // Called before the table hands the cell out again.
  virtual void prepareForReuse();

  // Our own, set by the table: how it edits this row.
  struct EditingLook {
    UITableViewCellEditingStyle style = UITableViewCellEditingStyleNone;
    bool indents = true;
    bool reorders = false;
    std::string deleteTitle = "Delete";
  };
  void setEditingLook(EditingLook look);
  const EditingLook& editingLook() const { return editingLook_; }
  bool showingDeleteConfirmation() const { return confirming_; }
  void setShowingDeleteConfirmation(bool showing);
  // Our own: where the cell sits in a grouped section (rounded corners on
  // the first and last rows); plain tables draw full-width rows.
  enum class GroupPosition { Plain, Single, Top, Middle, Bottom };
  void setGroupPosition(GroupPosition position);
  GroupPosition groupPosition() const { return groupPosition_; }

  // Our own: the parts a finger can hit, in the cell's coordinates (empty
  // when the part is not shown).
  CGRect editingControlRect() const;
  CGRect reorderControlRect() const;
  CGRect deleteButtonRect() const;
  CGRect accessoryRect() const;

  void layoutSubviews() override;
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  bool drawsBackgroundColor() const override { return false; }
  void dumpFields(kg::ui::DumpFields& fields) const override;
  // The texts, accessory and editing state in one line; an accessory view
  // that describes itself is included in brackets.
  std::optional<kg::ui::TextLine> dumpText() const override;

  void touchesBegan(const UITouch& touch) override;
  void touchesMoved(const UITouch& touch) override;
  void touchesEnded(const UITouch& touch) override;
  void touchesCancelled(const UITouch& touch) override;

 private:
  UITableViewCellAccessoryType shownAccessoryType() const;
  bool showsAccessoryView() const;
  void placeEditingViews();
  void drawBackground(kg::ui::DrawingContext& context, const CGRect& rect) const;
  void drawAccessory(kg::ui::DrawingContext& context) const;
  void drawReorderGrip(kg::ui::DrawingContext& context) const;

  UITableViewCellStyle style_ = UITableViewCellStyleDefault;
  std::string reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  std::shared_ptr<UIImageView> imageView_;
  UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryNone;
  UITableViewCellAccessoryType editingAccessoryType_ = UITableViewCellAccessoryNone;
  std::shared_ptr<UIView> accessoryView_;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> editingControl_, deleteButton_;
  UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyleBlue;
  bool showsReorderControl_ = false;
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  bool confirming_ = false;
  EditingLook editingLook_;
  GroupPosition groupPosition_ = GroupPosition::Plain;
};
