#pragma once
// The protocol through which Notification Center's widget host drives a
// widget controller. The host creates the controller by plain initialisation
// and finds the protocol with std::dynamic_pointer_cast.
#include <memory>

class UIView;

class BBWeeAppController {
 public:
  virtual ~BBWeeAppController() = default;
  virtual std::shared_ptr<UIView> view() = 0;
  virtual float viewHeight() = 0;
  virtual void viewWillAppear() {}
  virtual void viewDidAppear() {}
  virtual void viewWillDisappear() {}
  virtual void willAnimateRotationToInterfaceOrientation(int /*orientation*/) {}
  virtual bool shouldAutorotateToInterfaceOrientation(int /*orientation*/) { return false; }
};
