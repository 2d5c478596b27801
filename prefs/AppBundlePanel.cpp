#include "AppBundlePanel.h"

#include <Foundation/NSBundle.h>
#include <Foundation/NSRunLoop.h>
#include <UIKit/UIControl.h>
#include <dispatch/dispatch.h>

#include "AppBundlePanelBackgroundView.h"
#include "logic/AppBundleAnswer.h"

namespace {

constexpr const char* kPanelTable = "AppBundlePanel";
// Leaves room in the alert for the two fields.
constexpr const char* kRoomForFields = "\n\n\n";
constexpr int kOkButtonTag = 2;
constexpr double kFocusDelay = 0.4;
constexpr double kWaitSlice = 0.5;

std::mutex gCheckingEmptyLock;
bool gCheckingEmpty = true;

bool onMainQueue() {
  return dispatch_get_current_queue() == dispatch_get_main_queue();
}

}  // namespace

std::shared_ptr<AppBundlePanel> AppBundlePanel::sharedPanel() {
  static dispatch_once_t once = 0;
  static std::shared_ptr<AppBundlePanel> shared;
  dispatch_once(&once, [] { shared = kg::plainInit<AppBundlePanel>(); });
  return shared;
}

void AppBundlePanel::showWithTitle(std::string title, std::optional<std::string> appname,
                                   std::optional<std::string> bundleid, Completion completion) {
  auto panel = sharedPanel();
  if (onMainQueue()) {
    panel->_showWithTitle(title, appname, bundleid, std::move(completion));
    return;
  }
  dispatch_async(dispatch_get_main_queue(),
                 [panel, title = std::move(title), appname = std::move(appname),
                  bundleid = std::move(bundleid), completion = std::move(completion)]() mutable {
                   panel->_showWithTitle(title, appname, bundleid, std::move(completion));
                 });
}

void AppBundlePanel::showWithTitle(std::string title, Completion completion) {
  showWithTitle(std::move(title), std::nullopt, std::nullopt, std::move(completion));
}

bool AppBundlePanel::showWithTitle(std::string title, std::optional<std::string>& appname,
                                   std::optional<std::string>& bundleid) {
  auto panel = sharedPanel();
  bool ok = false;
  auto showAndWait = [&] {
    if (!panel->_showWithTitle(title, appname, bundleid, nullptr)) return;
    panel->_blockUntilDone();
    ok = panel->ok_;
    appname = panel->app_;
    bundleid = panel->bundle_;
  };
  if (onMainQueue()) {
    showAndWait();
  } else {
    dispatch_sync(dispatch_get_main_queue(), showAndWait);
  }
  return ok;
}

void AppBundlePanel::setCheckingEmptyEnabled(bool enabled) {
  std::lock_guard lock(gCheckingEmptyLock);
  gCheckingEmpty = enabled;
}

bool AppBundlePanel::showing() {
  std::lock_guard lock(showingLock_);
  return showing_;
}

std::shared_ptr<UITextField> AppBundlePanel::makeField(const CGRect& frame,
                                                       const std::string& placeholder) {
  auto field = kg::initWithFrame<UITextField>(frame);
  field->setPlaceholder(NSLocalizedStringFromTable(placeholder, kPanelTable));
  field->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
  field->setDelegate(weakAs<UITextFieldDelegate>());
  field->setClearButtonMode(UITextFieldViewModeAlways);
  field->addTarget(sharedAs<AppBundlePanel>(), &AppBundlePanel::_editingChanged,
                   UIControlEventEditingChanged);
  return field;
}

bool AppBundlePanel::_showWithTitle(const std::string& title,
                                    const std::optional<std::string>& appname,
                                    const std::optional<std::string>& bundleid,
                                    Completion completion) {
  {
    std::lock_guard lock(showingLock_);
    if (showing_) return false;
    showing_ = true;
  }
  finished_ = false;
  ok_ = false;
  app_.reset();
  bundle_.reset();
  completionBlock_ = std::move(completion);

  alertView_ = UIAlertView::initWithTitle(title, kRoomForFields, weakAs<UIAlertViewDelegate>(),
                                          NSLocalizedStringFromTable("Cancel", kPanelTable),
                                          {NSLocalizedStringFromTable("OK", kPanelTable)});
  alertView_->addSubview(
      kg::initWithFrame<AppBundlePanelBackgroundView>(CGRectMake(15, 47, 255, 65)));

  appnameTextField_ = makeField(CGRectMake(20, 52, 245, 22), "App Name");
  appnameTextField_->setKeyboardType(UIKeyboardTypeEmailAddress);
  appnameTextField_->setReturnKeyType(UIReturnKeyNext);
  alertView_->addSubview(appnameTextField_);

  bundleidTextField_ = makeField(CGRectMake(20, 87, 245, 22), "Bundle ID");
  bundleidTextField_->setKeyboardType(UIKeyboardTypeASCIICapable);
  bundleidTextField_->setSecureTextEntry(false);
  bundleidTextField_->setReturnKeyType(UIReturnKeyDone);
  alertView_->addSubview(bundleidTextField_);

  if (appname) appnameTextField_->setText(*appname);
  if (bundleid) bundleidTextField_->setText(*bundleid);
  _setOkButtonEnabled(appname.has_value() && bundleid.has_value());

  alertView_->show();
  auto self = sharedAs<AppBundlePanel>();
  std::weak_ptr<UIAlertView> shown = alertView_;
  kg::performAfterDelay(kFocusDelay, [self, shown] {
    if (auto alert = shown.lock()) self->focusAppName(alert);
  });
  return true;
}

void AppBundlePanel::focusAppName(const std::shared_ptr<UIAlertView>& alert) {
  // The user may have answered within the delay.
  if (alert != alertView_ || !appnameTextField_) return;
  appnameTextField_->becomeFirstResponder();
}

void AppBundlePanel::_editingChanged(const id& /*sender*/) {
  if (!appnameTextField_ || !bundleidTextField_) return;
  _setOkButtonEnabled(
      kg::prefs::appBundleOkEnabled(appnameTextField_->text(), bundleidTextField_->text()));
}

void AppBundlePanel::_setOkButtonEnabled(bool enabled) {
  {
    std::lock_guard lock(gCheckingEmptyLock);
    if (!gCheckingEmpty) return;
  }
  if (!alertView_) return;
  for (const auto& subview : alertView_->subviews()) {
    if (subview->tag() != kOkButtonTag) continue;
    if (auto button = std::dynamic_pointer_cast<UIControl>(subview)) button->setEnabled(enabled);
    return;
  }
}

bool AppBundlePanel::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
  if (textField == appnameTextField_) {
    bundleidTextField_->becomeFirstResponder();
  } else if (textField == bundleidTextField_ && alertView_) {
    // Return answers "OK" even while the button is disabled.
    auto alert = alertView_;
    textField->resignFirstResponder();
    alert->dismissWithClickedButtonIndex(kg::prefs::kAppBundleOkIndex, true);
    alertView(alert, kg::prefs::kAppBundleOkIndex);
  }
  return true;
}

void AppBundlePanel::alertView(const std::shared_ptr<UIAlertView>& alertView,
                               int clickedButtonAtIndex) {
  if (!alertView || alertView != alertView_) return;
  auto answer = kg::prefs::appBundleAnswer(clickedButtonAtIndex, appnameTextField_->text(),
                                           bundleidTextField_->text());
  app_ = answer.app;
  bundle_ = answer.bundle;
  ok_ = answer.ok;
  // The keyboard goes with the alert.
  for (const auto& field : {appnameTextField_, bundleidTextField_}) field->resignFirstResponder();
  if (completionBlock_) completionBlock_(ok_, app_, bundle_);
  _releaseObjects();
  finished_ = true;
  std::lock_guard lock(showingLock_);
  showing_ = false;
}

void AppBundlePanel::_blockUntilDone() {
  while (!finished_) NSRunLoop::currentRunLoop().runUntilDate(kg::now() + kWaitSlice);
}

void AppBundlePanel::_releaseObjects() {
  appnameTextField_.reset();
  bundleidTextField_.reset();
  completionBlock_ = nullptr;
  alertView_.reset();
}
