#pragma once
// The camera bundle entry panel: an alert with an "App Name" and a "Bundle
// ID" field. One shared panel serves the whole process; it may be asked for
// from any thread and always shows on the main queue. While one is on
// screen, further requests are dropped and their completion never runs.
#include <Foundation/NSObject.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UITextField.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class AppBundlePanel : public NSObject, public UIAlertViewDelegate, public UITextFieldDelegate {
 public:
  // (ok, app name, bundle id); a text left empty arrives as nothing.
  using Completion = std::function<void(bool ok, std::optional<std::string> app,
                                        std::optional<std::string> bundle)>;

  // Returns before the user answers; off the main queue the show is only
  // scheduled there.
  static void showWithTitle(std::string title, std::optional<std::string> appname,
                            std::optional<std::string> bundleid, Completion completion);
  static void showWithTitle(std::string title, Completion completion);
  // Shows the panel with the referenced texts and waits for the answer,
  // which it stores back through them; ok. On the main queue the run loop
  // keeps turning meanwhile. A request dropped because a panel is already
  // up returns false and leaves the texts alone.
  static bool showWithTitle(std::string title, std::optional<std::string>& appname,
                            std::optional<std::string>& bundleid);
  // Whether the fields' contents enable "OK" (on until turned off).
  static void setCheckingEmptyEnabled(bool enabled);

  static std::shared_ptr<AppBundlePanel> sharedPanel();

  bool showing();
  bool finished() const { return finished_; }
  const std::shared_ptr<UIAlertView>& alertView() const { return alertView_; }
  const std::shared_ptr<UITextField>& appnameTextField() const { return appnameTextField_; }
  const std::shared_ptr<UITextField>& bundleidTextField() const { return bundleidTextField_; }
  const std::optional<std::string>& app() const { return app_; }
  const std::optional<std::string>& bundle() const { return bundle_; }
  bool ok() const { return ok_; }

  // Main queue only. False when the request was dropped.
  bool _showWithTitle(const std::string& title, const std::optional<std::string>& appname,
                      const std::optional<std::string>& bundleid, Completion completion);
  void _editingChanged(const id& sender);
  void _setOkButtonEnabled(bool enabled);
  bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;
  void alertView(const std::shared_ptr<UIAlertView>& alertView, int clickedButtonAtIndex) override;
  void _blockUntilDone();
  void _releaseObjects();

 private:
  std::shared_ptr<UITextField> makeField(const CGRect& frame, const std::string& placeholder);
  void focusAppName(const std::shared_ptr<UIAlertView>& alert);

  std::mutex showingLock_;
  bool showing_ = false;
  bool finished_ = false;
  std::shared_ptr<UIAlertView> alertView_;
  Completion completionBlock_;
  std::shared_ptr<UITextField> appnameTextField_;
  std::shared_ptr<UITextField> bundleidTextField_;
  std::optional<std::string> app_;
  std::optional<std::string> bundle_;
  bool ok_ = false;
};
