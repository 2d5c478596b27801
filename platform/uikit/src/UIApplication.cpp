#include <UIKit/UIApplication.h>
#include <UIKit/UIWindow.h>

#include <mutex>

namespace {
std::mutex gApplicationMutex;
std::shared_ptr<UIApplication> gApplication;
}  // namespace

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
  std::lock_guard lock(gApplicationMutex);
  if (!gApplication) gApplication = kg::plainInit<UIApplication>();
  return gApplication;
}

void UIApplication::setSharedApplication(std::shared_ptr<UIApplication> application) {
  std::lock_guard lock(gApplicationMutex);
  gApplication = std::move(application);
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
  return UIWindow::keyWindow();
}
