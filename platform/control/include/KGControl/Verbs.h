#pragma once
// Every verb of the device in one table: kgsim prints its usage from it and
// dispatches by it, and the control servers of SpringBoard and of the
// programs accept only the verbs listed here. A verb that another helper of
// the device adds goes into this table first.
#include <span>
#include <string>
#include <string_view>

namespace kg::control {

enum class Handler {
  Kgsim,        // kgsim does it itself (files of the device, launchd)
  SpringBoard,  // SpringBoard does it (Notification Center, programs, clock)
  OnScreen,     // what is on screen does it: Notification Center when open,
                // else the frontmost program, else the home screen; `--target
                // springboard|ID` aims it explicitly
  Device,       // between the device's own processes; not for kgsim's users
};

struct Verb {
  std::string_view name;
  std::string_view grammar;  // its arguments (Arguments.h)
  std::string_view summary;
  Handler handler;
};

std::span<const Verb> verbs();
// Nothing for a name that is not in the table.
const Verb* findVerb(std::string_view name);
// The verbs that only look at the screen: answering them changes nothing on it.
bool leavesScreenAlone(std::string_view name);
// kgsim's usage text: one line a verb, Device verbs left out.
std::string usageText();
// "usage: kgsim VERB ARGUMENTS", the summary and what the arguments mean.
std::string verbHelp(const Verb& verb);

// The option of OnScreen verbs that aims them at one process.
inline constexpr std::string_view kTargetOption = "--target";
inline constexpr std::string_view kSpringBoardTarget = "springboard";

}  // namespace kg::control
