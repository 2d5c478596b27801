// Feeds arbitrary bytes to the control protocol: as a request line, decoded
// and served by a control server that knows every verb of the table, and as a
// reply. What decodes must encode and decode to the same, and the server must
// answer every request with one status line.
#include <KGControl/ControlProtocol.h>
#include <KGControl/ControlServer.h>
#include <KGControl/Verbs.h>

#include <cstdlib>
#include <string>

namespace {

kg::control::ControlServer& server() {
  static kg::control::ControlServer* s = [] {
    auto* made = new kg::control::ControlServer("Fuzzer");
    for (const auto& verb : kg::control::verbs()) {
      made->registerVerb(verb.name, [](const kg::control::Arguments& arguments) {
        return kg::control::ok(std::to_string(arguments.words().size()));
      });
    }
    return made;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const auto words = kg::control::decodeRequest(bytes);
  if (!words.empty() && kg::control::decodeRequest(kg::control::encodeRequest(words)) != words)
    std::abort();
  const auto served = server().handle(words);
  if (served.status.find('\n') != std::string::npos) std::abort();
  const auto again = kg::control::decodeReply(kg::control::encodeReply(served));
  if (again.ok != served.ok || again.status != served.status || again.body != served.body) {
    std::abort();
  }

  const auto reply = kg::control::decodeReply(bytes);
  const auto reread = kg::control::decodeReply(kg::control::encodeReply(reply));
  if (reread.ok != reply.ok || reread.status != reply.status || reread.body != reply.body) {
    std::abort();
  }
  return 0;
}
