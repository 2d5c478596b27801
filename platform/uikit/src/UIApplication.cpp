/*
 * Decides which application a URL belongs to and passes the opening on to a registered callback;
 * it also holds the shared application object and the status bar state. One mutex guards both the
 * shared object and the callback.
 */
#include <KGDevice/Applications.h>
#include <UIKit/UIApplication.h>
#include <UIKit/UIWindow.h>

#include <cctype>
#include <mutex>

namespace {
std::mutex gApplicationMutex;
std::shared_ptr<UIApplication> gApplication;
kg::ui::URLOpener gOpener;

std::string lowered(std::string text) {
  // tolower() is undefined for negative values, so bytes above 127 must go through unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

namespace kg::ui {

std::optional<std::string> applicationForURL(const NSURL& url) {
  if (url.isWebAddress()) return kBrowserIdentifier;
  if (lowered(url.scheme()) == "mailto") return kMailIdentifier;
  return std::nullopt;
}

void setURLOpener(URLOpener opener) {
  std::lock_guard lock(gApplicationMutex);
  gOpener = std::move(opener);
}

}  // namespace kg::ui

bool UIApplication::canOpenURL(const std::shared_ptr<NSURL>& url) const {
  auto identifier = url ? kg::ui::applicationForURL(*url) : std::nullopt;
  return identifier && kg::device::installedApplication(*identifier);
}

bool UIApplication::openURL(const std::shared_ptr<NSURL>& url) {
  // Also rejects a null URL and one with no matching application, so both dereferences below have
  // a value.
  if (!canOpenURL(url)) return false;
  kg::ui::URLOpener opener;
  {
    std::lock_guard lock(gApplicationMutex);
    // Copied under the lock and called after it is released. An opener that asks for
    // sharedApplication() would otherwise deadlock on this non-recursive mutex.
    opener = gOpener;
  }
  if (!opener) return false;
  opener(*kg::ui::applicationForURL(*url), url);
  return true;
}

std::shared_ptr<UIApplication> UIApplication::sharedApplication() {
  std::lock_guard lock(gApplicationMutex);
  if (!gApplication) gApplication = kg::plainInit<UIApplication>();
  return gApplication;
}

void UIApplication::setSharedApplication(std::shared_ptr<UIApplication> application) {
  std::lock_guard lock(gApplicationMutex);
  gApplication = std::move(application);
}

void UIApplication::setStatusBarHidden(bool hidden) {
  // An unchanged value returns early and so costs no new layout of the key window.
  if (hidden == statusBarHidden_) return;
  statusBarHidden_ = hidden;
  if (auto window = keyWindow()) {
    window->placeRootView();
    window->layoutIfNeeded();
  }
}

std::shared_ptr<UIWindow> UIApplication::keyWindow() const {
  return UIWindow::keyWindow();
}
