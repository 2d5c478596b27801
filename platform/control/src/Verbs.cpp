#include <KGControl/Verbs.h>

#include <algorithm>
#include <array>

namespace kg::control {
namespace {

constexpr std::array kVerbs = {
    Verb{"init", "[--root DIR] [--model ID] [--force]", "make a device and install what is built",
         Handler::Kgsim},
    Verb{"boot", "[--virtual-clock]",
         "start the device (launchd and SpringBoard); --virtual-clock: one stepped clock",
         Handler::Kgsim},
    Verb{"shutdown", "", "turn the device off", Handler::Kgsim},
    Verb{"state", "[--json]", "show the profile and the live state", Handler::Kgsim},
    Verb{"log", "[--follow]", "show the system log", Handler::Kgsim},
    Verb{"apps", "", "list the installed programs", Handler::Kgsim},
    Verb{"launch", "ID", "open the program with that bundle identifier", Handler::SpringBoard},
    Verb{"home", "", "press the home button: the frontmost program goes to the background",
         Handler::SpringBoard},
    Verb{"quit", "ID", "end a running program", Handler::SpringBoard},
    Verb{"open", "URL",
         "open an address as a program's openURL: does (http, https: the browser; mailto: mail)",
         Handler::SpringBoard},
    Verb{"nc", "open | close", "open or close Notification Center", Handler::SpringBoard},
    Verb{"tap", "X Y [--target springboard|ID]", "touch a point of what is on screen",
         Handler::OnScreen},
    Verb{"drag", "X1 Y1 X2 Y2 [--target springboard|ID]", "drag from one point to another",
         Handler::OnScreen},
    Verb{"dump", "[--text] [--target springboard|ID]",
         "print what is on screen as JSON (--text: what it shows, one thing a line)",
         Handler::OnScreen},
    Verb{"snapshot", "FILE.png [--scale N] [--target springboard|ID]",
         "save a picture of what is on screen", Handler::OnScreen},
    Verb{"touch", "began|moved|ended X Y [--target springboard|ID]",
         "one phase of a finger on the screen, at the moment it is sent", Handler::OnScreen},
    Verb{"shake", "[--target springboard|ID]", "shake the device (a motion event)",
         Handler::OnScreen},
    Verb{"type", "TEXT [--target springboard|ID]", "type text into what takes text input",
         Handler::OnScreen},
    Verb{"key", "return|backspace|tab [--target springboard|ID]", "press a key", Handler::OnScreen},
    Verb{"tap-row", "SECTION ROW [--target springboard|ID]", "tap a row of the table on screen",
         Handler::OnScreen},
    Verb{"tap-text", "TEXT [--target springboard|ID]",
         "tap the control, row or bar button that shows TEXT", Handler::OnScreen},
    Verb{"toggle", "TEXT [--target springboard|ID]", "flip the switch in the row showing TEXT",
         Handler::OnScreen},
    Verb{"move", "S1 R1 S2 R2 [--target springboard|ID]",
         "drag a row of an editing table by its grip to another place", Handler::OnScreen},
    Verb{"swipe-delete", "SECTION ROW [--target springboard|ID]",
         "swipe across a row and press its delete button", Handler::OnScreen},
    Verb{"back", "[--target springboard|ID]", "press the navigation bar's back button",
         Handler::OnScreen},
    Verb{"press", "X Y SECONDS [--target springboard|ID]",
         "hold a finger on a point (a long press)", Handler::OnScreen},
    Verb{"pasteboard", "[--target springboard|ID]", "print the general pasteboard's text",
         Handler::OnScreen},
    Verb{"menu", "TITLE [--target springboard|ID]", "choose an item of the edit menu on screen",
         Handler::OnScreen},
    Verb{"mail", "send|save|cancel|fail [--target springboard|ID] | list",
         "answer the mail composer on screen as the user would, or list the stored messages",
         Handler::OnScreen},
    Verb{"lock", "", "press the sleep button: the device locks", Handler::SpringBoard},
    Verb{"rotate", "1..4", "turn the device (1 portrait, 2 upside down, 3 and 4 landscape)",
         Handler::SpringBoard},
    Verb{"advance", "SECONDS", "move the device's virtual clock (boot --virtual-clock)",
         Handler::SpringBoard},
    Verb{"window", "[--scale 1|2]",
         "show the device's screen in a desktop window, driven with mouse and keyboard (F1: "
         "its keys)",
         Handler::Kgsim},
    Verb{"post", "NAME", "post a Darwin notification", Handler::Kgsim},
    Verb{"plist", "get FILE KEY | set FILE KEY TYPE VALUE | delete FILE KEY",
         "read or change a key of a device property list (TYPE: string, integer, real, bool, "
         "or plist for a property-list text such as <array>...</array>)",
         Handler::Kgsim},
    Verb{"install", "BUNDLE | PACKAGE.deb",
         "copy a plugin bundle into the Plugins folder, or install a package", Handler::Kgsim},
    Verb{"packages", "", "list the installed packages", Handler::Kgsim},
    Verb{"remove", "PACKAGE", "remove an installed package and exactly its files", Handler::Kgsim},
    Verb{"radio", "wifi|data|bluetooth|location|airplane on|off",
         "flip a radio as the Settings switch does; it completes after the model's delay",
         Handler::Kgsim},
    Verb{"location", "LAT LON [ALTITUDE SPEED] | error CODE",
         "move the device (metres, metres a second), or make location fail with a CoreLocation "
         "code",
         Handler::Kgsim},
    Verb{"tilt", "X Y Z | off",
         "what the accelerometer measures, in g (off: the gravity of the orientation)",
         Handler::Kgsim},
    // Between the device's processes.
    Verb{"ping", "", "answer at once", Handler::Device},
    Verb{"lifecycle", "background | foreground | terminate", "move a program between its states",
         Handler::Device},
    Verb{"clock", "next | to SECONDS", "a program's next timer, or run its timers up to a moment",
         Handler::Device},
    Verb{"handle-url", "URL", "give a program an address it opens (application:handleOpenURL:)",
         Handler::Device},
};

}  // namespace

std::span<const Verb> verbs() {
  return kVerbs;
}

const Verb* findVerb(std::string_view name) {
  auto it =
      std::find_if(kVerbs.begin(), kVerbs.end(), [&](const Verb& v) { return v.name == name; });
  return it == kVerbs.end() ? nullptr : &*it;
}

bool leavesScreenAlone(std::string_view name) {
  return name == "dump" || name == "snapshot" || name == "ping";
}

std::string usageText() {
  std::string text =
      "usage: kgsim [--root DIR] VERB [ARGUMENTS]\n"
      "\n"
      "The device root is --root DIR, else $KG_DEVICE_ROOT, else\n"
      "$XDG_DATA_HOME/kestrelgate/device.\n"
      "\n";
  constexpr size_t kColumn = 46;
  for (const Verb& v : kVerbs) {
    if (v.handler == Handler::Device) continue;
    std::string line = "  " + std::string(v.name);
    if (!v.arguments.empty()) line += " " + std::string(v.arguments);
    line += line.size() < kColumn ? std::string(kColumn - line.size(), ' ')
                                  : "\n" + std::string(kColumn, ' ');
    text += line + std::string(v.summary) + "\n";
  }
  return text;
}

}  // namespace kg::control
