// kgsim-window ROOT [ARGUMENTS...]: `kgsim window` in a program of its own,
// so that only the verb that shows the screen loads the desktop's libraries.
// kgsim replaces itself with it, so it keeps kgsim's process and exit status.
#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>
#include <KGDeviceFiles/DevicePath.h>

#include <iostream>

#include "Commands.h"

int main(int argc, char** argv) {
  const kg::control::Verb* verb = kg::control::findVerb("window");
  if (argc < 2) {
    return kgsim::reportUsageError(kgsim::UsageError("kgsim window needs a device folder."), verb);
  }
  kgsim::Context context{argv[1], true};
  kg::files::setRoot(context.root);
  kgsim::Args::Words words(argv + 2, argv + argc);
  auto arguments = kg::control::parseArguments(*verb, words);
  try {
    if (!arguments) throw kgsim::UsageError(arguments.reason());
    return kgsim::windowCommand(context, *arguments);
  } catch (const kgsim::UsageError& error) {
    return kgsim::reportUsageError(error, verb);
  } catch (const std::exception& error) {
    std::cerr << "kgsim: " << error.what() << "\n";
    return 1;
  }
}
