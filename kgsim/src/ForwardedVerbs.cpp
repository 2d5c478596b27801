/*
 * Sends a verb with its words to SpringBoard and prints the reply, after making the host paths
 * absolute. `mail list` is the exception, answered from the stored messages without SpringBoard.
 */
#include <KGControl/ControlProtocol.h>

#include <filesystem>
#include <iostream>

#include "Commands.h"

namespace kgsim {

int deviceCommand(Context& context, const kg::control::Verb& verb, const Args& given) {
  if (verb.name == "mail" && given.has("list")) return mailListCommand(context, given);
  // Host paths are read by another process, in another folder.
  Args args = given;
  // Loops over a copy of the names, since args changes inside.
  for (const auto& name : std::vector<std::string>(args.files())) {
    args.set(name, std::filesystem::absolute(args.text(name)).string());
  }
  std::vector<std::string> words{std::string(verb.name)};
  words.insert(words.end(), args.words().begin(), args.words().end());
  auto reply = sendToSpringBoard(context, words);
  std::cout << reply.body;
  return 0;
}

}  // namespace kgsim
