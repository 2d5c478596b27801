// The UIKit library at its device path, for the one symbol callers resolve
// from it by name: SpringBoard's server port, answered by SpringBoardServices.
#include <KGRuntime/PrivateSymbols.h>
#include <SpringBoardServices/SpringBoardServices.h>

std::uint32_t SBSSpringBoardServerPort() {
  auto port = kg::resolvePrivateFunctionAs<SBSSpringBoardServerPortFunction>(
      kSpringBoardServicesPath, "SBSSpringBoardServerPort");
  return port ? port() : 0;
}
