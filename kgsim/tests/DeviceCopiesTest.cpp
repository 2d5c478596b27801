// devices, clone and erase on real devices side by side.
#include <KGTesting/DumpedView.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;
using kg::testing::CommandResult;
using kg::testing::TemporaryDevice;

// Both devices hold this file, and its "Who" value tells which of the two a command has reached.
const char* kFile = "/var/mobile/Library/Preferences/com.example.copies.plist";

void expectOk(const CommandResult& r) {
  EXPECT_EQ(r.status, 0) << r.err << r.out;
}

// A devices folder of the test's own in place of the user's.
class DeviceCopies : public ::testing::Test {
 protected:
  // The old value is copied before setenv, because the pointer from getenv may not outlive the
  // change. hadData_ keeps an unset variable apart from an empty one, so that TearDown can restore
  // either.
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    oldData_ = old ? old : "";
    hadData_ = old != nullptr;
    setenv("XDG_DATA_HOME", (device_.outside() / "data").c_str(), 1);
    fs::create_directories(folder());
  }
  void TearDown() override {
    // The result is ignored: the clone may be off, or may never have been made if the test failed
    // early.
    device_.kgsim({"--root", clone().string(), "shutdown"});
    if (hadData_) {
      setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }
  fs::path folder() const { return device_.outside() / "data/kestrelgate"; }
  fs::path clone() const { return folder() / "clone"; }
  // `--root` goes in front of the verb, so the same words that would act on the original act on
  // the clone.
  CommandResult onClone(std::vector<std::string> words) const {
    words.insert(words.begin(), {"--root", clone().string()});
    return device_.kgsim(words);
  }
  // The devices kgsim lists, by path, with their state.
  std::map<std::string, std::string> listed() const {
    auto r = device_.kgsim({"devices", "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> out;
    auto list = kg::testing::parseJson(r.out);
    for (const auto& d : *list.asArray()) {
      out[d.text("path")] = d.text("model") + " " + d.text("state");
    }
    return out;
  }

  TemporaryDevice device_ = TemporaryDevice::installed("iPad2,1");
  std::string oldData_;
  bool hadData_ = false;
};

TEST_F(DeviceCopies, AClonesBootsBesideItsOriginalAndEraseMakesItNew) {
  expectOk(device_.kgsim({"plist", "set", kFile, "Who", "string", "original"}));
  expectOk(device_.kgsim({"clone", clone().string()}));
  // The folder now holds the first clone, so a second one into it must be refused.
  EXPECT_NE(device_.kgsim({"clone", clone().string()}).err.find("is not empty"), std::string::npos);
  // Changed on the clone alone while both devices are off; the reads after boot then show whether
  // the two share any files.
  expectOk(onClone({"plist", "set", kFile, "Who", "string", "clone"}));
  // Comparing the whole map also catches a device listed in addition to these two.
  EXPECT_EQ(listed(), (std::map<std::string, std::string>{{device_.root().string(), "iPad2,1 off"},
                                                          {clone().string(), "iPad2,1 off"}}));

  expectOk(device_.boot());
  expectOk(onClone({"boot"}));
  EXPECT_EQ(listed(),
            (std::map<std::string, std::string>{{device_.root().string(), "iPad2,1 booted"},
                                                {clone().string(), "iPad2,1 booted"}}));
  EXPECT_EQ(device_.kgsim({"plist", "get", kFile, "Who"}).out, "original\n");
  EXPECT_EQ(onClone({"plist", "get", kFile, "Who"}).out, "clone\n");
  EXPECT_EQ(onClone({"erase"}).status, 1) << "a running device is not erased";

  expectOk(onClone({"shutdown"}));
  expectOk(onClone({"erase"}));
  // Without a key, `plist get` asks for the whole file, so status 1 here shows that the erase took
  // the file away.
  EXPECT_EQ(onClone({"plist", "get", kFile}).status, 1);
  expectOk(onClone({"boot"}));
  auto state = kg::testing::parseJson(onClone({"state", "--json"}).out);
  EXPECT_EQ(state.get("profile")->text("modelIdentifier"), "iPad2,1");
  // The clone had already been booted once before the erase, so a count of 1 shows that its state
  // started afresh while the model was kept.
  EXPECT_EQ(state.get("state")->number("springBoardStartCount"), 1);
  EXPECT_EQ(device_.kgsim({"plist", "get", kFile, "Who"}).out, "original\n");
}

}  // namespace
