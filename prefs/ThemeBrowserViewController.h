#pragma once
// The theme browser: the featured theme from the maker's server and the
// installed themes, of which the user chooses one, uninstalls one or writes
// to its author. The list is read afresh at each appearance, choice and
// uninstall.
#include "TBCustomCell.h"

#include <MessageUI/MFMailComposeViewController.h>
#include <UIKit/UIActionSheet.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UITableViewController.h>

#include <memory>
#include <string>
#include <vector>

class ThemeBrowserViewController : public UITableViewController,
                                   public UIAlertViewDelegate,
                                   public MFMailComposeViewControllerDelegate {
 public:
  void viewDidLoad() override;
  // Lists the themes again, on a background thread.
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }

  void launchHelp();
  // Lists the Themes folder on a new background thread, then shows the list
  // (or the "No Themes" label) on the main thread.
  void reloadThemes();
  // Uninstalls the theme folder; a name that is no entry of the Themes
  // folder changes nothing.
  void removeThemeNamed(const std::string& name);

  int numberOfSectionsInTableView(TableRef tableView) override;
  int numberOfRowsInSection(TableRef tableView, int section) override;
  double heightForRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;
  std::string titleForHeaderInSection(TableRef tableView, int section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(TableRef tableView,
                                                         const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;
  void accessoryButtonTappedForRowWithIndexPath(TableRef tableView,
                                                const NSIndexPath& indexPath) override;
  void commitEditingStyle(TableRef tableView, UITableViewCellEditingStyle style,
                          const NSIndexPath& indexPath) override;
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(TableRef tableView,
                                                            const NSIndexPath& indexPath) override;
  std::string titleForDeleteConfirmationButtonForRowAtIndexPath(
      TableRef tableView, const NSIndexPath& indexPath) override;
  bool canMoveRowAtIndexPath(TableRef, const NSIndexPath&) override { return false; }
  bool canEditRowAtIndexPath(TableRef tableView, const NSIndexPath& indexPath) override;

  // The uninstall question's answer.
  void alertView(const std::shared_ptr<UIAlertView>& alertView, int buttonIndex) override;

  // Writing to a theme's author: the program's composer when the device can
  // send mail, else a "mailto:" address for the mail program.
  void showPickerForTheme(const std::string& theme, const std::string& andEmailAddress);
  void displayComposerSheetForTheme(const std::string& theme, const std::string& andEmailAddress);
  void launchMailAppOnDeviceForTheme(const std::string& theme, const std::string& andEmailAddress);
  // Dismisses the composer and says for a moment how it ended.
  void mailComposeController(const std::shared_ptr<MFMailComposeViewController>& controller,
                             MFMailComposeResult didFinishWithResult,
                             const NSError* error) override;
  void closeActionSheet();

  // The installed themes' folder names, as the listing gives them.
  std::vector<std::string> themes;
  // The row the layout resource handed over while a row is being made.
  std::shared_ptr<TBCustomCell> tmpCell;
  std::shared_ptr<UILabel> lblNoThemes;
  // The folder awaiting the uninstall answer.
  std::string tmpDelete;
  // Reports the mail result for a moment.
  std::shared_ptr<UIActionSheet> loadingActionSheet;

 private:
  void showThemes(std::vector<std::string> listed);
  std::shared_ptr<UITableViewCell> featuredCell(TableRef tableView);
  std::shared_ptr<UITableViewCell> installedCell(TableRef tableView, const std::string& folder);
  std::shared_ptr<TBCustomCell> reusableCell(TableRef tableView);
};
