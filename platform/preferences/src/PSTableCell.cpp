/*
 * Builds the table cell for one preferences row and carries the user's changes back. The cell type
 * picks the accessory: a switch, a text field or a disclosure arrow. Changes from the switch and
 * the field both end in store, which hands the value to the target as shown; any negation is left
 * to others.
 */
#include "PSTableCell.h"

#include <KGUIKit/Dump.h>
#include <UIKit/UIFont.h>

namespace {

constexpr double kTextFieldWidth = 160;
constexpr double kTextFieldHeight = 24;

std::string textOf(const std::optional<plist::Value>& value) {
  if (!value) return "";
  if (auto text = value->stringValue()) return *text;
  return plist::description(*value);
}

}  // namespace

std::shared_ptr<PSTableCell> PSTableCell::cellForSpecifier(
    std::shared_ptr<PSSpecifier> row, std::weak_ptr<PSListController> target,
    const std::optional<plist::Value>& shown) {
  // Read before the row is moved into the cell, since the pointer is empty after that and the
  // switch below still needs the type.
  const PSCellType type = row->cellType();
  if (type == PSGroupCell) return nullptr;
  auto cell = std::make_shared<PSTableCell>();
  cell->initWithStyle(
      type == PSLinkListCell ? UITableViewCellStyleValue1 : UITableViewCellStyleDefault, "");
  cell->row_ = std::move(row);
  cell->target_ = std::move(target);
  cell->textLabel()->setText(cell->row_->name());
  // Every kind of row at one size, which leaves a switch's title its room.
  cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(17));
  switch (type) {
    case PSSwitchCell: {
      auto toggle = kg::initWithFrame<UISwitch>(CGRectZero);
      // A row with neither a stored value nor a default shows as off.
      toggle->setOn(shown && shown->boolValue());
      toggle->addTarget(cell, &PSTableCell::switchChanged, UIControlEventValueChanged);
      cell->setAccessoryView(toggle);
      cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
      break;
    }
    case PSEditTextCell: {
      auto field =
          kg::initWithFrame<UITextField>(CGRectMake(0, 0, kTextFieldWidth, kTextFieldHeight));
      // Remembered so that editingEnded can tell a real change from a field that was merely opened
      // and left.
      cell->shownText_ = textOf(shown);
      field->setText(cell->shownText_);
      field->setFont(UIFont::systemFontOfSize(17));
      field->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
      field->setAutocorrectionType(UITextAutocorrectionTypeNo);
      field->setReturnKeyType(UIReturnKeyDone);
      field->addTarget(cell, &PSTableCell::editingEnded, UIControlEventEditingDidEnd);
      // With an action for Return, Return ends the editing.
      field->addTarget(cell, &PSTableCell::returnPressed, UIControlEventEditingDidEndOnExit);
      cell->setAccessoryView(field);
      cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
      break;
    }
    case PSLinkListCell:
      cell->detailTextLabel()->setText(cell->row_->titleForValue(shown));
      cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
      break;
    default:
      // A line of text reads as text, not as a title.
      cell->textLabel()->setFont(UIFont::systemFontOfSize(15));
      cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
  }
  return cell;
}

// The accessory view is the only record of the control, so a switch row, or a row without an
// accessory, gives null through the cast.
std::shared_ptr<UITextField> PSTableCell::textField() const {
  return std::dynamic_pointer_cast<UITextField>(accessoryView());
}

// Needs the row, so it works only on cells made by cellForSpecifier.
void PSTableCell::dumpFields(kg::ui::DumpFields& fields) const {
  UITableViewCell::dumpFields(fields);
  fields.add("specifier", row_->identifier());
  fields.add("cellType", kg::preferences::nameOfCellType(row_->cellType()));
}

void PSTableCell::switchChanged(const id& sender) {
  if (auto toggle = std::dynamic_pointer_cast<UISwitch>(sender)) store(toggle->isOn());
}

// Text equal to the last known text is not stored, so tapping into a field showing the default
// "guest" and leaving it writes nothing.
void PSTableCell::editingEnded() {
  auto field = textField();
  if (!field || field->text() == shownText_) return;
  // Updated before storing, so a second end of editing with the same text does not store again.
  shownText_ = field->text();
  store(shownText_);
}

// Once the target is gone the change is dropped.
void PSTableCell::store(plist::Value value) {
  if (auto target = target_.lock()) target->setPreferenceValue(std::move(value), row_);
}
