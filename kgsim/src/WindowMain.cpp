// kgsim-window ROOT [ARGUMENTS...]: `kgsim window` in a program of its own,
// so that only the verb that shows the screen loads the desktop's libraries.
// kgsim replaces itself with it, so it keeps kgsim's process and exit status.
#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>
#include <KGDeviceFiles/DevicePath.h>

#include <iostream>

#include "Commands.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: kgsim window "
              << kg::control::usageArguments(*kg::control::findVerb("window")) << "\n";
    return 2;
  }
  kgsim::Context context{argv[1], true};
  kg::files::setRoot(context.root);
  kgsim::Args::Words words(argv + 2, argv + argc);
  auto arguments = kg::control::parseArguments(*kg::control::findVerb("window"), words);
  try {
    if (!arguments) throw kgsim::UsageError(arguments.reason());
    return kgsim::windowCommand(context, *arguments);
  } catch (const kgsim::UsageError& error) {
    std::cerr << "kgsim: " << error.what() << "\n";
    return 2;
  } catch (const std::exception& error) {
    std::cerr << "kgsim: " << error.what() << "\n";
    return 1;
  }
}
