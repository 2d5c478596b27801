#pragma once
// The cell of one preferences row: the toolkit's cell with the row's control
// (a switch or a text field), telling the row's target when the user changes
// the value.
#include <Preferences/PSListController.h>
#include <UIKit/UISwitch.h>
#include <UIKit/UITextField.h>

#include <memory>
#include <optional>

class PSTableCell : public UITableViewCell {
 public:
  const char* className() const override { return "PSTableCell"; }
  // A group row gives nothing: it is a section, not a cell.
  static std::shared_ptr<PSTableCell> cellForSpecifier(std::shared_ptr<PSSpecifier> row,
                                                       std::weak_ptr<PSListController> target,
                                                       const std::optional<plist::Value>& shown);

  const std::shared_ptr<PSSpecifier>& specifier() const { return row_; }
  // Nothing unless the row is a text field.
  std::shared_ptr<UITextField> textField() const;

  // The row's "key" (or name) and kind, besides the cell's own fields.
  void dumpFields(kg::ui::DumpFields& fields) const override;

 private:
  void switchChanged(const id& sender);
  void editingEnded();
  void returnPressed() {}
  void store(plist::Value value);

  std::shared_ptr<PSSpecifier> row_;
  std::weak_ptr<PSListController> target_;
  std::string shownText_;
};
