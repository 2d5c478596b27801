#pragma once
// kgsim's manual page and bash completion, made from the verb table so that
// they say what kgsim accepts.
#include <string>
#include <string_view>

namespace kg::control {

// roff for man(1), section 1.
std::string manPage(std::string_view version);
// A script for bash-completion: verbs after `kgsim` (and `--root DIR`),
// then each verb's words, options and files.
std::string bashCompletion();

}  // namespace kg::control
