#pragma once
// A preferences page: a grouped table whose rows are specifiers, loaded from
// a property list in the controller's bundle.
//
// The list, "<name>.plist" in the bundle, is a dictionary:
//   "defaultsPath"  string: device path of the values file the rows read and
//                   write (a dictionary from each row's "key" to its value)
//   "items"         array of rows, in order, each a dictionary:
//     "cell"        the kind of row:
//                     "group"   starts a section; "label" is its header and
//                               "footerText" its footer
//                     "switch"  an ON/OFF switch (a boolean)
//                     "text"    a text field (a string), stored when editing
//                               ends
//                     "list"    shows the title of its value and opens a
//                               screen of choices: "validValues" (an array of
//                               values) titled by "validTitles" (an array of
//                               strings, same order); the chosen one is
//                               checked and a tap stores another
//                     "static"  a line of text
//     "label"       the row's title
//     "key"         the entry of the values file that holds its value
//     "default"     shown while the values file has no entry for "key"
//     "negate"      boolean: the file holds the opposite of what a switch
//                   shows (the default is shown as it is)
// Rows before the first group form a section of their own, without header.
// A list that is missing or unreadable, or has no "items" array, gives a
// page without rows; rows that are no dictionary or name no known "cell" are
// left out.
//
// A page reads each row's value through readPreferenceValue: and stores it
// through setPreferenceValue:specifier: of the row's target. Without
// overrides they read the file that "defaultsPath" names and store one key
// by rewriting that whole file (made when missing); without "defaultsPath",
// or when that file holds no dictionary, the rows show their defaults and
// store nothing.
#include <Preferences/PSRowDescription.h>
#include <UIKit/UITableViewController.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NSBundle;

using Specifiers = std::vector<std::shared_ptr<PSSpecifier>>;

class PSListController : public UITableViewController {
 public:
  // initForContentSize: with the main screen's application frame.
  bool init() override;
  virtual bool initForContentSize(const CGSize& size);
  const CGSize& contentSize() const { return contentSize_; }

  // Where the page's list is looked for: the main bundle unless a subclass
  // says otherwise.
  virtual std::shared_ptr<NSBundle> bundle();
  // The rows shown. The framework keeps them in `specifiers_`; without an
  // override they are the ones given to setSpecifiers (none at first). A
  // subclass fills `specifiers_` on first use, typically with
  // loadSpecifiersFromPlistName.
  virtual const Specifiers& specifiers();
  void setSpecifiers(Specifiers specifiers);
  // The rows of "<name>.plist" in bundle(), aimed at `target`.
  Specifiers loadSpecifiersFromPlistName(std::string_view name,
                                         const std::weak_ptr<PSListController>& target);
  // Forgets the rows, asks specifiers() again and shows them with their
  // values read afresh.
  void reloadSpecifiers();

  // The page's own specifier; setting it titles the page with its name.
  const std::shared_ptr<PSSpecifier>& specifier() const { return specifier_; }
  virtual void setSpecifier(std::shared_ptr<PSSpecifier> specifier);
  virtual void setTitle(std::string title) { UIViewController::setTitle(std::move(title)); }

  // The hooks through which rows read and store their values.
  virtual std::optional<plist::Value> readPreferenceValue(
      const std::shared_ptr<PSSpecifier>& specifier);
  virtual void setPreferenceValue(std::optional<plist::Value> value,
                                  const std::shared_ptr<PSSpecifier>& specifier);

  void loadView() override;
  // Values are read again each time the page comes back (from a screen of
  // choices, say).
  void viewWillAppear(bool animated) override;
  // A text field still being edited stores its text.
  void viewWillDisappear(bool animated) override;

  int numberOfSectionsInTableView(TableRef tableView) override;
  int numberOfRowsInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  std::string titleForHeaderInSection(TableRef tableView, int section) override;
  std::string titleForFooterInSection(TableRef tableView, int section) override;
  std::optional<NSIndexPath> willSelectRowAtIndexPath(TableRef tableView,
                                                      const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;

  // The row shown at a place; nothing when there is none.
  std::shared_ptr<PSSpecifier> specifierAtIndexPath(const NSIndexPath& indexPath);

 protected:
  std::optional<Specifiers> specifiers_;

 private:
  struct Section {
    std::shared_ptr<PSSpecifier> group;
    Specifiers rows;
  };
  const std::vector<Section>& sections();
  std::shared_ptr<PSListController> targetOf(const PSSpecifier& specifier);

  CGSize contentSize_{};
  std::shared_ptr<PSSpecifier> specifier_;
  std::optional<std::vector<Section>> sections_;
};
