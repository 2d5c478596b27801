#include "StandardStreams.h"

#include <cstdio>

namespace kg::devinfo {

namespace {

void write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void writeStandardOutput(std::string_view text) {
  write(stdout, text);
}

void writeStandardError(std::string_view text) {
  write(stderr, text);
}

}  // namespace kg::devinfo
