#include "LoadingScreenLayout.h"

namespace kg::widget {

LoadingScreenDescription describeLoadingScreen(Size rootBounds, const std::string& title,
                                               const std::string& message) {
  LoadingScreenDescription screen;
  screen.center = {rootBounds.width / 2, rootBounds.height / 2 - 3};
  screen.spinnerCenter = {screen.size.width / 2, screen.size.height / 2 - 8};
  screen.title = {{0, 27, 115, 25}, 10, true, title};
  screen.message = {{0, 37, 115, 25}, 8, false, message};
  return screen;
}

}  // namespace kg::widget
