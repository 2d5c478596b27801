/*
 * Overrides SpringBoard's three ways of ending so that each becomes an exit request.
 */
#pragma once
#include <SpringBoard/SpringBoard.h>

namespace kg::springboard {

class SpringBoardApplication : public SpringBoard {
 public:
  void relaunchSpringBoard() override;
  void reboot() override;
  void powerDown() override;
};

}  // namespace kg::springboard
