#include "SpringBoardCameraOpener.h"

#include <PluginCommon/PluginSettings.h>
#include <SpringBoard/SBApplicationController.h>
#include <SpringBoard/SBUIController.h>

namespace kg::lumisnap {

void SpringBoardCameraOpener::openChosenCamera() {
  const std::string identifier = kg::plugin::cameraBundleSetting();
  auto applications = std::dynamic_pointer_cast<SBApplicationControllerClass>(
      NSClassFromString("SBApplicationController"));
  auto ui = std::dynamic_pointer_cast<SBUIControllerClass>(NSClassFromString("SBUIController"));
  if (!applications || !ui) return;
  auto controller = applications->sharedInstance();
  auto uiController = ui->sharedInstance();
  if (!controller || !uiController) return;
  // An identifier SpringBoard does not know gives no program, and nothing opens.
  if (auto application = controller->applicationWithDisplayIdentifier(identifier))
    uiController->activateApplicationFromSwitcher(application);
}

}  // namespace kg::lumisnap
