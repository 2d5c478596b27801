#pragma once
// The application object. A program may install its own (SpringBoard does);
// otherwise a plain one is made when first asked for. It ends every
// window's responder chain.
#include <UIKit/UIResponder.h>

#include <memory>

class UIWindow;

class UIApplication : public UIResponder {
 public:
  static std::shared_ptr<UIApplication> sharedApplication();
  // Nothing goes back to a plain application object at the next request.
  static void setSharedApplication(std::shared_ptr<UIApplication> application);

  std::shared_ptr<UIWindow> keyWindow() const;
};
