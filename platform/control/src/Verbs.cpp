/*
 * Holds the table of verbs that the command line and the device's processes understand, and makes
 * the plain help texts from it. Each entry gives a name, an argument grammar, a summary and the
 * handler that carries the verb out. Lookup, usage, manual page, completion and argument parsing
 * start from these entries, so an edit to the table reaches them together. The table is constant,
 * and the functions share no other state.
 */
#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>

#include <algorithm>
#include <array>

namespace kg::control {
namespace {

// In the grammar, `NAME:kind` is a value checked by its kind, `NAME=a|b` a choice from a list,
// brackets mark what may be left out, a bare word stands for itself, and ` | ` with spaces
// separates whole forms. So `pasteboard` has two forms: the bare verb, or `set` with TEXT. Table
// order is the order in which usage, manual page and completion list the verbs. Summaries carry no
// final full stop, because verbHelp() and manPage() append one. A verb marked Handler::Device
// stays out of the user's lists.
constexpr std::array kVerbs = {
    Verb{"init", "[--model ID:word] [--force]", "make a device and install what is built",
         Handler::Kgsim},
    Verb{"boot", "[--virtual-clock]",
         "start the device (launchd and SpringBoard); --virtual-clock: one stepped clock",
         Handler::Kgsim},
    Verb{"shutdown", "", "turn the device off", Handler::Kgsim},
    Verb{"devices", "[--json]",
         "list the devices in the devices folder and the one named, with model, state and path",
         Handler::Kgsim},
    Verb{"clone", "NEW-ROOT:file", "copy the device, which is off, to another folder",
         Handler::Kgsim},
    Verb{"erase", "", "make the device afresh: a new device of the same model, off",
         Handler::Kgsim},
    Verb{"state", "[--json]", "show the profile and the live state", Handler::Kgsim},
    Verb{"log", "[--follow] [--json]",
         "show the system log (--json: one object a line, with time, process, pid and message)",
         Handler::Kgsim},
    Verb{"apps", "[--json]", "list the installed programs", Handler::Kgsim},
    Verb{"launch", "ID:word", "open the program with that bundle identifier", Handler::SpringBoard},
    Verb{"home", "", "press the home button: the frontmost program goes to the background",
         Handler::SpringBoard},
    Verb{"quit", "ID:word", "end a running program", Handler::SpringBoard},
    Verb{"open", "URL:word",
         "open an address as a program's openURL: does (http, https: the browser; mailto: mail)",
         Handler::SpringBoard},
    Verb{"nc", "ACTION=open|close", "open or close Notification Center", Handler::SpringBoard},
    Verb{"tap", "X:number Y:number [--target]", "touch a point of what is on screen",
         Handler::OnScreen},
    Verb{"drag", "X1:number Y1:number X2:number Y2:number [--target]",
         "drag from one point to another", Handler::OnScreen},
    Verb{"dump", "[--text] [--on-screen] [--target]",
         "print what is on screen as JSON (--text: what it shows, one thing a line; "
         "--on-screen: without the lines of what lies off the screen)",
         Handler::OnScreen},
    Verb{"snapshot", "FILE:picture [--scale N:scale] [--target]",
         "save a picture of what is on screen (FILE.png, or FILE.jpg for JPEG)", Handler::OnScreen},
    Verb{"record", "FILE:video [--seconds N:seconds]",
         "record the screen as the device draws it into FILE.mp4 or FILE.webm, for N seconds or "
         "until Ctrl-C (ffmpeg encodes it)",
         Handler::Kgsim},
    Verb{"touch", "PHASE=began|moved|ended X:number Y:number [--target]",
         "one phase of a finger on the screen, at the moment it is sent", Handler::OnScreen},
    Verb{"shake", "[--target]", "shake the device (a motion event)", Handler::OnScreen},
    Verb{"type", "TEXT:text [--target]", "type text into what takes text input", Handler::OnScreen},
    Verb{"key", "KEY=return|backspace|tab [--target]", "press a key", Handler::OnScreen},
    Verb{"tap-row", "SECTION:index ROW:index [--target]", "tap a row of the table on screen",
         Handler::OnScreen},
    Verb{"tap-text", "TEXT:text [--target]", "tap the control, row or bar button that shows TEXT",
         Handler::OnScreen},
    Verb{"toggle", "TEXT:text [--target]", "flip the switch in the row showing TEXT",
         Handler::OnScreen},
    Verb{"move", "S1:index R1:index S2:index R2:index [--target]",
         "drag a row of an editing table by its grip to another place", Handler::OnScreen},
    Verb{"swipe-delete", "SECTION:index ROW:index [--target]",
         "swipe across a row and press its delete button", Handler::OnScreen},
    Verb{"back", "[--target]", "press the navigation bar's back button", Handler::OnScreen},
    Verb{"press", "X:number Y:number SECONDS:seconds [--target]",
         "hold a finger on a point (a long press)", Handler::OnScreen},
    Verb{"pasteboard", "[--target] | set TEXT:text [--target]",
         "print the general pasteboard's text, or copy TEXT to it", Handler::OnScreen},
    Verb{"menu", "TITLE:text [--target]", "choose an item of the edit menu on screen",
         Handler::OnScreen},
    Verb{"mail", "ANSWER=send|save|cancel|fail [--target] | list [--json]",
         "answer the mail composer on screen as the user would, or list the stored messages",
         Handler::OnScreen},
    Verb{"lock", "", "press the sleep button: the device locks", Handler::SpringBoard},
    Verb{"respring", "",
         "restart SpringBoard as the Power page's Respring does: plugin bundles load afresh",
         Handler::SpringBoard},
    Verb{"unlock", "", "slide to unlock: the lock screen goes away", Handler::SpringBoard},
    Verb{"status-bar",
         "[--time TIME:text] [--battery PERCENT:index] [--carrier NAME:word] [--clear]",
         "fix what the status bar shows (for stable pictures); --clear: the device's own again",
         Handler::Kgsim},
    Verb{"rotate", "ORIENTATION=1|2|3|4",
         "turn the device (1 portrait, 2 upside down, 3 and 4 landscape)", Handler::SpringBoard},
    Verb{"advance", "SECONDS:seconds", "move the device's virtual clock (boot --virtual-clock)",
         Handler::SpringBoard},
    Verb{"window", "[--scale N=1|2]",
         "show the device's screen in a desktop window, driven with mouse and keyboard (F1: "
         "its keys)",
         Handler::Kgsim},
    Verb{"post", "NAME:word", "post a Darwin notification", Handler::Kgsim},
    Verb{"plist",
         "get FILE:device [KEY:text] | set FILE:device KEY:text "
         "TYPE=string|integer|real|bool|plist VALUE:text | delete FILE:device KEY:text",
         "print a device property list or one key of it, or change a key (TYPE plist: a "
         "property-list text such as <array>...</array>)",
         Handler::Kgsim},
    Verb{"install", "BUNDLE|PACKAGE.deb:file [--force-depends] [--watch]",
         "copy a plugin bundle into the Plugins folder, or install a package (--force-depends: "
         "even when its dependencies are missing; --watch: install the bundle again at each "
         "rebuild and show its page in Notification Center, until Ctrl-C)",
         Handler::Kgsim},
    Verb{"packages", "[--json]", "list the installed packages", Handler::Kgsim},
    Verb{"remove", "PACKAGE:word [--force-depends] [--purge]",
         "remove an installed package and exactly its files (--force-depends: even when others "
         "depend on it; --purge: its conffiles too)",
         Handler::Kgsim},
    Verb{"new", "KIND=plugin|theme NAME:word [DIR:file]",
         "write a plugin or theme project to start from, which builds as it is, into DIR "
         "(./NAME when not given)",
         Handler::Kgsim},
    Verb{"theme", "check DIR:file",
         "list what a theme folder gives the plugins wrongly: pictures it lacks, sizes unlike "
         "Default's, missing @2x pictures, theme.plist entries that are not texts (exit 1 when "
         "any)",
         Handler::Kgsim},
    Verb{"radio", "RADIO=wifi|data|bluetooth|location|airplane STATE=on|off",
         "flip a radio as the Settings switch does; it completes after the model's delay",
         Handler::Kgsim},
    Verb{"location", "LAT:number LON:number [ALTITUDE:number SPEED:number] | error CODE:index",
         "move the device (metres, metres a second), or make location fail with a CoreLocation "
         "code",
         Handler::Kgsim},
    Verb{"tilt", "X:number Y:number Z:number | off",
         "what the accelerometer measures, in g (off: the gravity of the orientation)",
         Handler::Kgsim},
    // Between the device's processes.
    Verb{"ping", "", "answer at once", Handler::Device},
    Verb{"lifecycle", "STATE=background|foreground|terminate", "move a program between its states",
         Handler::Device},
    Verb{"clock", "next | to SECONDS:number",
         "a program's next timer, or run its timers up to a moment", Handler::Device},
    Verb{"handle-url", "URL:word",
         "give a program an address it opens (application:handleOpenURL:)", Handler::Device},
};

}  // namespace

// The span points into the constant table, so it and the entries seen through it stay valid for
// the whole run. It includes the Handler::Device verbs; callers that print for users filter them
// out themselves.
std::span<const Verb> verbs() {
  return kVerbs;
}

// Matches the whole name, case included: `tap` does not find `tap-row`. The search stops at the
// first match, so names in the table must be unique. Handler::Device verbs are found too, which
// makes a non-null result no sign that the user may call the verb. An unknown or empty name gives
// null, and so does `help`, which is not in the table.
const Verb* findVerb(std::string_view name) {
  auto it =
      std::find_if(kVerbs.begin(), kVerbs.end(), [&](const Verb& v) { return v.name == name; });
  // The end iterator must not be dereferenced, hence the test first. Otherwise the result is a
  // pointer into the table, which the caller does not own and must not free.
  return it == kVerbs.end() ? nullptr : &*it;
}

// Decides by name alone, with no look at the handler or the arguments. `pasteboard` therefore
// gives false in both its forms, the one that prints and the one that sets. A new verb that just
// reads must be added here by hand, since any other name, even an unknown one, gives false.
bool leavesScreenAlone(std::string_view name) {
  return name == "dump" || name == "snapshot" || name == "ping";
}

// Makes the overall help: a fixed head, then one entry for each verb outside Handler::Device, in
// table order. The rules for finding the device root are spelled out here and again in manPage(),
// so a change to them has to be made in both.
std::string usageText() {
  std::string text =
      "usage: kgsim [--root DIR] VERB [ARGUMENTS]\n"
      "\n"
      "The device root is --root DIR, else $KG_DEVICE_ROOT, else\n"
      "$XDG_DATA_HOME/kestrelgate/device.\n"
      "\n";
  // Width of the left part, in characters; summaries start after it.
  constexpr size_t kColumn = 46;
  for (const Verb& v : kVerbs) {
    if (v.handler == Handler::Device) continue;
    std::string line = "  " + std::string(v.name);
    // The separating space is added only when there are arguments, so `home` has no stray space
    // counted into its width.
    if (auto arguments = usageArguments(v); !arguments.empty()) line += " " + arguments;
    // A short left part is padded: `  home` is 6 long and gets 40 spaces. At 45 one space still
    // remains. From 46 on there would be no gap, so the summary moves to a line of its own,
    // indented by 46. `snapshot` with its FILE, scale and target options comes to 53 and is laid
    // out that way.
    line += line.size() < kColumn ? std::string(kColumn - line.size(), ' ')
                                  : "\n" + std::string(kColumn, ' ');
    // Summaries are not wrapped, whatever their length, and get no full stop here, unlike in
    // verbHelp().
    text += line + std::string(v.summary) + "\n";
  }
  return text;
}

// Makes the help for one verb: its usage line, a blank line, and the summary closed with a full
// stop. It does not filter by handler, so a Handler::Device verb passed in gets a text as well.
// For `home` the first line is `usage: kgsim home`, with nothing after the name.
std::string verbHelp(const Verb& verb) {
  std::string arguments = usageArguments(verb);
  std::string text = "usage: kgsim " + std::string(verb.name) +
                     (arguments.empty() ? "" : " " + arguments) + "\n\n" +
                     std::string(verb.summary) + ".\n";
  // The added paragraph explains `--target`. In the table, each verb with Handler::OnScreen offers
  // that option in at least one of its forms, and no other verb does; a new entry has to keep the
  // two together for this text to stay true.
  if (verb.handler == Handler::OnScreen) {
    text +=
        "\nIt goes to what is on screen: Notification Center when open, else the frontmost\n"
        "program, else the home screen; --target springboard|ID aims it at one process.\n";
  }
  return text;
}

}  // namespace kg::control
