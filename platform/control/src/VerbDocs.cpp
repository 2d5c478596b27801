/*
 * Builds two texts from the verb table: a roff manual page and a bash completion script. Both
 * generators walk verbs() in table order and leave out what shown() rejects, so they list the same
 * verbs. Per-verb arguments come from usageArguments() for the page and from completionWords() and
 * takesHostFile() for the script. Nothing is written to disk here; the caller gets a string.
 */
#include <KGControl/Arguments.h>
#include <KGControl/VerbDocs.h>
#include <KGControl/Verbs.h>

namespace kg::control {
namespace {

// Text as roff prints it: backslashes and dashes escaped, no line opening
// with a control character.
std::string roff(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // A bare dash may be set as a typographic hyphen, which cannot be searched for or pasted as
      // an option. `--target` leaves here as `\-\-target`.
      out += "\\-";
    } else {
      out += c;
    }
  }
  // A line opening with a dot or a quote would be read as a roff request. `\&` has no width, so it
  // hides the mark without printing anything. The start of the text is what gets checked, so text
  // passed in should be a single line.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

bool shown(const Verb& verb) {
  return verb.handler != Handler::Device;
}

}  // namespace

std::string manPage(std::string_view version) {
  // The literals below are already escaped by hand and must not go through roff() again, or their
  // backslashes would be printed. Text from outside, such as the version, does go through it.
  std::string page = ".TH KGSIM 1 \"\" \"kgsim " + roff(version) +
                     "\" \"User Commands\"\n"
                     ".SH NAME\n"
                     "kgsim \\- make, start and drive a simulated device\n"
                     ".SH SYNOPSIS\n"
                     ".B kgsim\n"
                     "[\\fB\\-\\-root\\fR \\fIDIR\\fR] \\fIVERB\\fR [\\fIARGUMENTS\\fR]\n"
                     ".br\n"
                     ".B kgsim help\n"
                     "[\\fIVERB\\fR]\n"
                     ".br\n"
                     ".B kgsim \\-\\-version\n"
                     ".SH DESCRIPTION\n"
                     "kgsim makes a device in a folder of its own, boots it (launchd and "
                     "SpringBoard, as real processes), and drives what is on its screen. "
                     "Each verb answers in one round trip; a verb that did nothing says why.\n"
                     ".PP\n"
                     "The device root is \\fB\\-\\-root\\fR \\fIDIR\\fR, else "
                     "\\fB$KG_DEVICE_ROOT\\fR, else \\fB$XDG_DATA_HOME/kestrelgate/device\\fR.\n"
                     ".PP\n"
                     "The verbs that act on the screen go to what is on it: Notification Center "
                     "when open, else the frontmost program, else the home screen; "
                     "\\fB\\-\\-target springboard\\fR|\\fIID\\fR aims them at one process.\n"
                     ".SH VERBS\n";
  for (const Verb& verb : verbs()) {
    if (!shown(verb)) continue;
    std::string arguments = usageArguments(verb);
    // `.TP` takes the next line as the tag and what follows as the indented description. For `tap`
    // the tag is a bold name, then `X Y` and the target option. The full stop is added here, so
    // summaries in the table end without one.
    page += ".TP\n\\fB" + roff(verb.name) + "\\fR" +
            (arguments.empty() ? "" : " " + roff(arguments)) + "\n" + roff(verb.summary) + ".\n";
  }
  // These sections are fixed text, not derived from the table: renaming a verb or option used in
  // the examples means changing it here too. `.nf` keeps the example lines unfilled until `.fi`.
  page +=
      ".SH EXIT STATUS\n"
      ".TP\n0\nThe verb did what it was asked.\n"
      ".TP\n1\nIt could not, or it would have changed nothing; one sentence says why.\n"
      ".TP\n2\nThe words do not say what to do; the sentence and the verb's usage say what "
      "is missing or wrong.\n"
      ".SH ENVIRONMENT\n"
      ".TP\n.B KG_DEVICE_ROOT\nThe device's folder when \\fB\\-\\-root\\fR is not given.\n"
      ".TP\n.B XDG_DATA_HOME\nHolds the devices folder, \\fIkestrelgate\\fR, and the default "
      "device in it.\n"
      ".TP\n.B KG_SIM_TIMEOUT\nSeconds to wait for the device's answer (30).\n"
      ".SH EXAMPLES\n"
      ".nf\n"
      "kgsim \\-\\-root /tmp/phone init \\-\\-model iPhone3,1\n"
      "kgsim \\-\\-root /tmp/phone boot\n"
      "kgsim \\-\\-root /tmp/phone nc open\n"
      "kgsim \\-\\-root /tmp/phone tap\\-text Lock\n"
      "kgsim \\-\\-root /tmp/phone snapshot screen.png\n"
      "kgsim \\-\\-root /tmp/phone shutdown\n"
      ".fi\n";
  return page;
}

std::string bashCompletion() {
  std::string names, cases;
  for (const Verb& verb : verbs()) {
    if (!shown(verb)) continue;
    names += (names.empty() ? "" : " ") + std::string(verb.name);
    std::string words;
    for (const auto& w : completionWords(verb)) words += (words.empty() ? "" : " ") + w;
    // A verb with no words and no file gets no arm; the script's `words` and `files` then stay
    // empty and nothing is offered.
    if (words.empty() && !takesHostFile(verb)) continue;
    // For `nc` this gives `nc) words="open close" ;;`. The `files=1` part makes the script add
    // file names to the words.
    cases += "    " + std::string(verb.name) + ") words=\"" + words + "\"" +
             (takesHostFile(verb) ? "; files=1" : "") + " ;;\n";
  }
  // `first` is the index of the verb: 1, or 3 when `--root DIR` comes before it, so in `kgsim
  // --root /tmp/x to` word 3 is completed as a verb. The word right after `--root` is tested
  // earlier and completes to folders. `help` is not in the verb table, so its name and its arm are
  // written in by hand.
  return "# bash completion for kgsim, made from its verb table.\n"
         "_kgsim() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} first=1 words= files=\n"
         "  if [[ ${COMP_WORDS[1]} == --root ]]; then first=3; fi\n"
         "  if [[ ${COMP_WORDS[COMP_CWORD-1]} == --root ]]; then\n"
         "    COMPREPLY=($(compgen -d -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  if ((COMP_CWORD == first)); then\n"
         "    COMPREPLY=($(compgen -W \"" +
         names +
         " help --root --version\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n"
         "  case ${COMP_WORDS[first]} in\n"
         "    help) words=\"" +
         names + "\" ;;\n" + cases +
         "  esac\n"
         "  COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
         "  if [[ -n $files ]]; then COMPREPLY+=($(compgen -f -- \"$cur\")); fi\n"
         "}\n"
         "complete -F _kgsim kgsim\n";
}

}  // namespace kg::control
