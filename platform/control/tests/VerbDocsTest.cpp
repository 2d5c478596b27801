// The manual page renders and the completion completes, run by the tools
// that read them.
#include <KGControl/VerbDocs.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The shell's exit status is 0 when it finds the program. Tests skip when their tool is missing,
// so a machine without it does not fail them.
bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The command's output and whether it succeeded.
std::pair<std::string, bool> output(const std::string& command) {
  // The pipe carries standard output; a caller that also wants error text adds `2>&1` to its
  // command.
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  // pclose() waits for the command to end and gives its status, so true means it ran and exited
  // with 0.
  return {out, ::pclose(pipe) == 0};
}

// Gives each test a scratch folder, removed afterwards. The process id in its name keeps test
// programs running side by side apart.
class VerbDocs : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // command reads the file.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  fs::path dir_ = fs::temp_directory_path() / ("kg-verb-docs-" + std::to_string(::getpid()));
};

TEST_F(VerbDocs, TheManualPageRendersEveryVerb) {
  if (!have("man")) GTEST_SKIP() << "no man";
  auto page = write("kgsim.1", kg::control::manPage("1.2.3"));
  // The fixed width keeps the line breaks, and so the strings searched for below, independent of
  // the terminal.
  auto [text, rendered] = output("MANWIDTH=100 man -l " + page.string() + " 2>&1");
  EXPECT_TRUE(rendered) << text;
  EXPECT_NE(text.find("kgsim 1.2.3"), std::string::npos) << text;
  EXPECT_NE(text.find("tap-text TEXT [--target springboard|ID]"), std::string::npos) << text;
  EXPECT_NE(text.find("snapshot FILE [--scale N] [--target springboard|ID]"), std::string::npos);
  EXPECT_EQ(text.find("handle-url"), std::string::npos) << "the device's own verbs stay out";
}

TEST_F(VerbDocs, BashCompletesVerbsTheirWordsAndFiles) {
  if (!have("bash")) GTEST_SKIP() << "no bash";
  auto script = write("kgsim.bash", kg::control::bashCompletion());
  // The file that the `install` case should be offered when completing the path up to `sh`.
  write("shot.png", "");
  struct Case {
    std::string line;  // the words typed so far, the last being completed
    std::string offered;
  };
  // A trailing space means that a new, still empty word is being completed, as in `kgsim nc `.
  for (const Case& c : std::vector<Case>{
           {"kgsim ta", "tap tap-row tap-text"},
           {"kgsim --root /tmp/x to", "touch toggle"},
           {"kgsim nc ", "open close"},
           {"kgsim snapshot --", "--scale --target"},
           {"kgsim help dev", "devices"},
           {"kgsim install " + (dir_ / "sh").string(), (dir_ / "shot.png").string()},
       }) {
    // Sets by hand the variables bash would set, then calls the completion function directly.
    // `kgsim --root /tmp/x to` makes four words, so COMP_CWORD is 3. A line ending in a space gets
    // an empty quoted word, which the array would otherwise lack. Starting in `/` keeps files of
    // the test's own working folder out of the answers.
    std::string command = "cd / && bash -c 'source " + script.string() + "; COMP_WORDS=(" + c.line +
                          (c.line.ends_with(" ") ? "\"\"" : "") +
                          "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kgsim; echo "
                          "${COMPREPLY[@]}'";
    auto [offered, ran] = output(command);
    EXPECT_TRUE(ran) << c.line;
    // echo joins the offers with single spaces and ends the line, so their order counts too: it
    // follows the verb table.
    EXPECT_EQ(offered, c.offered + "\n") << c.line;
  }
}

}  // namespace
