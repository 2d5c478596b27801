/*
 * Exercises reading, writing and updating property lists through device paths, against real files,
 * processes and signals on a temporary device. A typical case writes a known dictionary, disturbs
 * the file or its folder, and reads it back. Child processes act as competing writers or take the
 * steps that could block or be killed; they report by exit status, since an expectation that
 * failed in a child would not count in the parent. Cases about kept values first wait until the
 * files have settled, because a freshly changed file is read again anyway.
 */
#include <KGDeviceFiles/OneLook.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/SettledFiles.h>
#include <KGTesting/TemporaryDevice.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A device path, which `host` turns into a real one. The device's /var leads to /private/var, so
// the host paths below that spell out /private/var reach the same folder.
constexpr const char* kPath = "/var/mobile/Library/Preferences/com.example.test.plist";

// Lets a case see what a write left beside its file, and run a risky step in a process of its own.
class PlistFiles : public kg::testing::TemporaryDeviceTest {
 protected:
  // Names in the Preferences folder other than the file itself: temporaries left behind.
  std::vector<std::string> strayFiles() const {
    std::vector<std::string> names;
    for (const auto& entry :
         fs::directory_iterator(host("/private/var/mobile/Library/Preferences"))) {
      if (entry.path().filename() != "com.example.test.plist") {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }

  // Runs `body` in a child process and gives its exit status.
  template <class F>
  int inChild(F body) {
    // `_exit` skips destructors and exit handlers, so the child cannot tear down the temporary
    // device that the parent is still using.
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus the signal's number, as shells do: SIGALRM, 14,
    // becomes 142, well clear of the 0, 1 and 2 that the bodies return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

// The keys differ, so the result holds exactly `entries` entries. With 2000 of them the keys alone
// take at least 10 000 bytes, which the case with a 4096-byte file limit relies on.
plist::Dictionary bigDictionary(int entries, const std::string& text) {
  plist::Dictionary d;
  for (int i = 0; i < entries; ++i) d["key " + std::to_string(i)] = text;
  return d;
}

TEST_F(PlistFiles, MissingOrUnusableFilesReadAsEmpty) {
  EXPECT_TRUE(plist::readDictionary(kPath).empty());
  EXPECT_TRUE(plist::readArray(kPath).empty());
  EXPECT_FALSE(plist::readFile(kPath).has_value());
  EXPECT_FALSE(kg::readFileBytes(kPath).has_value());
  // With a folder at the path, reads are still empty, and the write must report failure.
  fs::create_directory(host("/private/var/mobile/Library/Preferences/com.example.test.plist"));
  EXPECT_TRUE(plist::readDictionary(kPath).empty());
  EXPECT_FALSE(plist::writeFile(kPath, plist::Dictionary{{"a", 1}}));
  EXPECT_TRUE(plist::readDictionary("relative/path.plist").empty());
  EXPECT_TRUE(plist::readDictionary("/../outside.plist").empty());
}

TEST_F(PlistFiles, WritesReadBackInEitherFormatWithoutLeavingTemporaries) {
  plist::Dictionary settings{{"kKestrelgateEnableWidget", true}, {"kKestrelgateLaunchCount", 3}};
  for (auto format : {plist::Format::Binary, plist::Format::XML}) {
    ASSERT_TRUE(plist::writeFile(kPath, settings, format));
    EXPECT_EQ(plist::readDictionary(kPath), settings);
  }
  auto settingsFile = host("/private/var/mobile/Library/Preferences/com.example.test.plist");
  EXPECT_EQ(fs::status(settingsFile).permissions(), fs::perms(0644));
  // A new file gets 0644, but a rewrite must carry over the permissions of the file it replaces,
  // or a private file would become readable to others.
  fs::permissions(settingsFile, fs::perms(0600));
  ASSERT_TRUE(plist::writeFile(kPath, plist::Array{}));
  EXPECT_EQ(fs::status(settingsFile).permissions(), fs::perms(0600));
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(PlistFiles, SpecialFilesInPlaceOfAFileReadAsEmptyWithoutBlocking) {
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The read
  // therefore runs in a child, where the alarm can end it without ending the test run.
  ASSERT_EQ(mkfifo(host(kPath).c_str(), 0644), 0);
  int status = inChild([] {
    alarm(10);  // a blocked open ends the child with SIGALRM
    return plist::readFile(kPath) || kg::readFileBytes(kPath) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
}

TEST_F(PlistFiles, TemporariesOfWritersThatDiedAreRemovedAtTheNextWrite) {
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  // The dead child must be reaped first: a zombie's process id still exists, so its temporary
  // could pass for that of a live writer.
  waitpid(dead, nullptr, 0);
  auto folder = host("/private/var/mobile/Library/Preferences");
  // A temporary is named with a dot, the file's name, the writer's process id and six characters.
  // Of the three files made here only the first may go: the second carries the id of this running
  // process, and the third does not follow the pattern for this file.
  std::string deadTemporary = ".com.example.test.plist." + std::to_string(dead) + ".Ab3xYz";
  std::string liveTemporary = ".com.example.test.plist." + std::to_string(getpid()) + ".Qq1wEr";
  for (const auto& name : {deadTemporary, liveTemporary, std::string("other.plist.1.abcdef")}) {
    std::ofstream(folder / name) << "partial";
  }
  ASSERT_TRUE(plist::writeFile(kPath, plist::Dictionary{{"a", 1}}));
  EXPECT_FALSE(fs::exists(folder / deadTemporary));
  EXPECT_TRUE(fs::exists(folder / liveTemporary)) << "a writer that lives may still rename it";
  EXPECT_TRUE(fs::exists(folder / "other.plist.1.abcdef"));
}

// Each writer adds its own keys, such as "w2-17", so 4 writers with 75 updates must leave 300. If
// two of them could read the same state before either wrote, the later write would drop the
// other's key and the total would fall short.
TEST_F(PlistFiles, UpdatesOfConcurrentWritersAreAllKept) {
  constexpr int kWriters = 4;
  constexpr int kUpdates = 75;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < kUpdates; ++i) {
        bool ok = plist::updateFile(kPath, [&](std::optional<plist::Value>& file) {
          // An absent file and a root that is not a dictionary both lead to a null pointer, and so
          // to an empty start. The dictionary is copied out because assigning to `file` replaces
          // the value that `read` points into.
          plist::Dictionary* read = file ? file->asDictionary() : nullptr;
          plist::Dictionary settings = read ? *read : plist::Dictionary{};
          settings["w" + std::to_string(w) + "-" + std::to_string(i)] = true;
          file = plist::Value(std::move(settings));
          return true;
        });
        if (!ok) _exit(1);
      }
      // Without this exit the child would carry on with the outer loop and fork writers of its
      // own.
      _exit(0);
    }
    writers.push_back(pid);
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(plist::readDictionary(kPath).size(), std::size_t{kWriters * kUpdates});
}

TEST_F(PlistFiles, AnUpdateThatDeclinesOrThrowsWritesNothingAndReleasesTheLock) {
  ASSERT_TRUE(plist::writeFile(kPath, plist::Dictionary{{"a", 1}}));
  // Returning false declines the write: the array put into `file` is dropped, and the call still
  // returns true because declining is not a failure.
  EXPECT_TRUE(plist::updateFile(kPath, [](std::optional<plist::Value>& file) {
    file = plist::Value(plist::Array{});
    return false;
  }));
  EXPECT_THROW(
      plist::updateFile(
          kPath, [](std::optional<plist::Value>&) -> bool { throw std::runtime_error("refused"); }),
      std::runtime_error);
  EXPECT_EQ(plist::readDictionary(kPath), (plist::Dictionary{{"a", 1}}));
  // Another process asks for the lock, since some kinds of file lock never stop the process that
  // already holds them.
  EXPECT_EQ(
      inChild([] {
        return plist::updateFile(kPath, [](std::optional<plist::Value>&) { return false; }) ? 0 : 1;
      }),
      0);
}

TEST_F(PlistFiles, ValuesXmlCannotCarryAreWrittenInBinary) {
  auto date = [](double unixTime) { return plist::Value(plist::Date::fromUnixTime(unixTime)); };
  // XML 1.0 has no way to write the control character 7. The two dates fall in about the year
  // 14645 and before the year 0, outside the four-digit years of an XML date. XML is requested
  // each time, and the values must still come back equal.
  for (const auto& value : {plist::Value("ring\x07"), date(4e11), date(-7e10)}) {
    plist::Dictionary settings{{"value", value}, {"kKestrelgateEnableWidget", true}};
    ASSERT_TRUE(plist::writeFile(kPath, settings, plist::Format::XML));
    EXPECT_EQ(plist::readDictionary(kPath), settings);
  }
}

// One path climbs above the device's root and the other has no leading slash. The last check looks
// on the host itself, as a false result alone would not prove that nothing was written.
TEST_F(PlistFiles, PathsOutsideTheDeviceAreRefused) {
  EXPECT_FALSE(plist::writeFile("/../escaped.plist", plist::Array{}));
  EXPECT_FALSE(plist::writeFile("relative.plist", plist::Array{}));
  EXPECT_FALSE(fs::exists(device_.outside() / "escaped.plist"));
}

TEST_F(PlistFiles, WriteIntoAFolderWithoutWritePermissionFailsAndKeepsTheOldFile) {
  plist::Dictionary old{{"old", true}};
  ASSERT_TRUE(plist::writeFile(kPath, old));
  auto folder = host("/private/var/mobile/Library/Preferences");
  // The child may run as user 65534, who needs to pass through this outer folder to reach the
  // device at all. Otherwise the write would fail for the wrong reason.
  fs::permissions(device_.outside(), fs::perms(0755));
  fs::permissions(folder, fs::perms(0555));
  // The group is given up before the user, because a process that is no longer root may not change
  // its group. Status 2 means that root could not be given up, and 1 that the write succeeded
  // where it should not.
  int status = inChild([] {
    // Root writes anywhere, so the child gives up root first.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    return plist::writeFile(kPath, plist::Dictionary{{"new", true}}) ? 1 : 0;
  });
  // Write permission returns before the checks, so that a failed one does not leave a folder that
  // cannot be emptied.
  fs::permissions(folder, fs::perms(0755));
  EXPECT_EQ(status, 0) << "the write must report failure";
  EXPECT_EQ(plist::readDictionary(kPath), old);
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(PlistFiles, WriteThatFailsMidwayKeepsTheOldFileAndRemovesTheTemporary) {
  plist::Dictionary old{{"old", true}};
  ASSERT_TRUE(plist::writeFile(kPath, old));
  int status = inChild([] {
    // Going over the file size limit raises SIGXFSZ, which ends a process by default. Ignored, it
    // lets the write fail with an error instead, so the writer's own cleanup gets to run. The
    // limit is set in the child and leaves the parent alone.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    return plist::writeFile(kPath, bigDictionary(2000, "a value long enough")) ? 1 : 0;
  });
  EXPECT_EQ(status, 0) << "the write must report failure";
  EXPECT_EQ(plist::readDictionary(kPath), old);
  EXPECT_TRUE(strayFiles().empty());
}

// Unflushed writes reuse the file the last one replaced, but never one that a
// reader still has open: what a reader opened stays as it was.
TEST_F(PlistFiles, UnflushedWritesNeverChangeAFileAReaderHolds) {
  // Two writes come first so that a replaced file is already there for reuse. The reader then
  // opens the file with n = 1; the write of 2 replaces that file, and a later write would
  // overwrite it if the open reader were not noticed.
  ASSERT_TRUE(plist::writeFileUnflushed(kPath, plist::Dictionary{{"n", 0}}));
  ASSERT_TRUE(plist::writeFileUnflushed(kPath, plist::Dictionary{{"n", 1}}));
  const int held = ::open(host(kPath).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  for (int n = 2; n < 6; ++n) {
    ASSERT_TRUE(plist::writeFileUnflushed(kPath, plist::Dictionary{{"n", n}}));
    EXPECT_EQ(plist::integerForKey(plist::readDictionary(kPath), "n"), n);
  }
  std::string bytes(4096, '\0');
  // `pread` gives -1 on failure, which as a size would be enormous, so it is raised to 0; the
  // parse below then fails the test in an orderly way.
  bytes.resize(
      static_cast<std::size_t>(std::max<ssize_t>(0, ::pread(held, bytes.data(), bytes.size(), 0))));
  ::close(held);
  auto value = plist::parse(std::string_view(bytes));
  ASSERT_TRUE(value && value->asDictionary());
  EXPECT_EQ(plist::integerForKey(*value->asDictionary(), "n"), 1);
  EXPECT_EQ(strayFiles(), std::vector<std::string>{".com.example.test.plist.spare"});
}

// Opening the spare while a write holds its lease (a copy of the whole device
// folder, say) breaks the lease, and the writer is told with a signal that
// must not end it.
TEST_F(PlistFiles, OpeningTheSpareDuringUnflushedWritesDoesNotEndTheWriter) {
  ASSERT_TRUE(plist::writeFileUnflushed(kPath, plist::Dictionary{{"n", 0}}));
  const fs::path spare =
      host("/private/var/mobile/Library/Preferences/.com.example.test.plist.spare");
  int status = inChild([&] {
    std::atomic<bool> done{false};
    std::thread opener([&] {
      while (!done) {
        // Without O_NONBLOCK an open that conflicts with a lease waits for the holder. With it the
        // call returns at once, even if it fails, and the lease break has still begun.
        int fd = ::open(spare.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      }
    });
    bool ok = true;
    for (int n = 1; n < 20000 && ok; ++n) {
      ok = plist::writeFileUnflushed(kPath, plist::Dictionary{{"n", n}});
    }
    // Set on failure too, since the loop above ends when `ok` turns false; the opener runs until
    // it sees this, so `join` would otherwise wait forever.
    done = true;
    opener.join();
    return ok ? 0 : 1;
  });
  EXPECT_EQ(status, 0) << "128 + signal when the writer was ended";
  EXPECT_EQ(plist::integerForKey(plist::readDictionary(kPath), "n"), 19999);
}

TEST_F(PlistFiles, ReaderSeesOnlyWholeFilesWhileAnotherProcessRewritesThem) {
  const plist::Dictionary small = bigDictionary(10, "small");
  const plist::Dictionary large = bigDictionary(2000, "a larger file than the other");
  ASSERT_TRUE(plist::writeFile(kPath, small));
  pid_t writer = fork();
  if (writer == 0) {
    // Odd rounds write the small dictionary and even ones the large; every third round is binary.
    // Six rounds thus cover each size in each format, so the file keeps both growing and shrinking
    // under the reader.
    for (int i = 0; i < 1000; ++i) {
      const auto& next = i % 2 ? small : large;
      if (!plist::writeFile(kPath, next, i % 3 ? plist::Format::XML : plist::Format::Binary)) {
        _exit(1);
      }
    }
    _exit(0);
  }
  int reads = 0, torn = 0, status = 0;
  // WNOHANG gives 0 while the writer runs, so the parent reads until the moment the writer ends,
  // and the same call collects its status.
  while (waitpid(writer, &status, WNOHANG) == 0) {
    auto value = plist::readFile(kPath);
    const plist::Dictionary* d = value ? value->asDictionary() : nullptr;
    // An empty result counts as torn too: the path must lead to one whole file at each moment,
    // with no gap between the old and the new.
    if (!d || (*d != small && *d != large)) ++torn;
    ++reads;
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "every rewrite must succeed";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  // Guards against passing without having looked: a writer that finished before the first read
  // would leave `torn` at 0.
  EXPECT_GT(reads, 0);
  EXPECT_TRUE(strayFiles().empty());
}

// Values read from files that have not changed for a while are kept; every
// kind of change to such a file must still be seen at the next read, each
// one a change that leaves the size as it was.
TEST_F(PlistFiles, KeptValuesGiveWayToEveryChangeOfTheirFile) {
  const std::string folder = "/var/mobile/Library/Preferences/";
  auto hostOf = [&](const std::string& name) { return host(folder + name); };
  const plist::Dictionary before{{"value", "before"}}, after{{"value", "after!"}};
  // One way to change a file: `apply` gets the host path and makes the change, and `expected` is
  // what a read through the device path must give afterwards. An ASSERT inside `apply` leaves only
  // that function, so the checks after it still run.
  struct Change {
    const char* name;
    std::function<void(const fs::path&)> apply;
    plist::Dictionary expected;
  };
  const std::vector<Change> changes{
      {"replaced.plist",
       [&](const fs::path&) { ASSERT_TRUE(plist::writeFile(folder + "replaced.plist", after)); },
       after},
      {"swapped.plist",
       [&](const fs::path&) {
         ASSERT_TRUE(plist::writeFileUnflushed(folder + "swapped.plist", after));
       },
       after},
      {"rewritten.plist",
       [&](const fs::path& file) {
         auto bytes = plist::serialize(plist::Value(after), plist::Format::XML);
         // Truncating and writing in place keeps the file's identity, so a reader cannot rely on a
         // new file having appeared under the name.
         std::ofstream(file, std::ios::binary | std::ios::trunc)
             .write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
       },
       after},
      {"removed.plist", [](const fs::path& file) { fs::remove(file); }, {}},
      {"folder.plist",
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directory(file);
       },
       {}},
      {"linked-in.plist",
       [&](const fs::path& file) {
         ASSERT_TRUE(plist::writeFile(folder + "target.plist", after));
         fs::remove(file);
         fs::create_symlink("target.plist", file);
       },
       after},
      {"linked-out.plist",
       [&](const fs::path& file) {
         ASSERT_TRUE(plist::writeHostFile(device_.outside() / "outside.plist", after));
         fs::remove(file);
         // The link's target exists and holds a valid list, but lies outside the device, so the
         // expected reading is empty.
         fs::create_symlink(device_.outside() / "outside.plist", file);
       },
       {}},
  };
  ASSERT_TRUE(plist::writeFileUnflushed(folder + "swapped.plist", before));
  for (const auto& change : changes) ASSERT_TRUE(plist::writeFile(folder + change.name, before));
  ASSERT_TRUE(plist::writeFileUnflushed(folder + "swapped.plist", before));
  std::vector<fs::path> files;
  for (const auto& change : changes) files.push_back(hostOf(change.name));
  // Only values from settled files are kept. Without the wait the reads below might keep nothing,
  // and the changes would be seen without testing anything.
  ASSERT_TRUE(kg::testing::waitUntilSettled(files));
  for (const auto& change : changes) {
    ASSERT_EQ(plist::readDictionary(folder + change.name), before) << change.name;
  }
  for (const auto& change : changes) {
    // A reader holding the shared reading keeps what it read.
    const auto held = plist::readSharedDictionary(folder + change.name);
    // Compares the two shared readings themselves, not their contents, to show that the value
    // really was kept before the change is applied.
    EXPECT_EQ(plist::readSharedDictionary(folder + change.name), held) << change.name;
    change.apply(hostOf(change.name));
    EXPECT_EQ(*plist::readSharedDictionary(folder + change.name), change.expected) << change.name;
    EXPECT_EQ(plist::readDictionary(folder + change.name), change.expected) << change.name;
    EXPECT_EQ(*held, before) << change.name;
  }
}

// A look takes a file as it first found it, but never hides what this
// process writes; what another process wrote meanwhile shows once it ends.
TEST_F(PlistFiles, ALookSeesItsOwnWritesAtOnceAndOthersAfterIt) {
  const plist::Dictionary before{{"v", "before"}}, mine{{"v", "mine"}}, theirs{{"v", "theirs"}};
  ASSERT_TRUE(plist::writeFile(kPath, before));
  ASSERT_TRUE(kg::testing::waitUntilSettled({host(kPath)}));
  ASSERT_EQ(*plist::readSharedDictionary(kPath), before);
  {
    // The block bounds the look. The child's write happens inside it, so the read after the
    // closing brace shows that the look's end lets go of what it had remembered.
    kg::OneLook look;
    EXPECT_EQ(*plist::readSharedDictionary(kPath), before);
    ASSERT_TRUE(plist::writeFileUnflushed(kPath, mine));
    EXPECT_EQ(*plist::readSharedDictionary(kPath), mine);
    ASSERT_EQ(inChild([&] { return plist::writeFile(kPath, theirs) ? 0 : 1; }), 0);
  }
  EXPECT_EQ(*plist::readSharedDictionary(kPath), theirs);
}

// A file rewritten in place within the tick of its file times, at the same
// size, keeps its identity: it must not have been kept.
TEST_F(PlistFiles, FilesChangedJustBeforeTheReadAreReadAgain) {
  const fs::path file = host(kPath);
  for (int i = 0; i < 50; ++i) {
    // Both words have five letters, so the serialized files are equally long and the size cannot
    // give the change away.
    for (const char* text : {"first", "other"}) {
      auto bytes =
          plist::serialize(plist::Value(plist::Dictionary{{"v", text}}), plist::Format::XML);
      // The stream is a temporary that closes at the end of this statement, so the bytes have
      // reached the file before the read that follows.
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      ASSERT_EQ(plist::stringForKey(plist::readDictionary(kPath), "v"), text);
    }
  }
}

TEST_F(PlistFiles, ProcessesTakingTurnsSeeEachOthersEveryValue) {
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  constexpr int kTurns = 200;
  // Each writes the next number and hands over; each must read the other's.
  auto takeTurns = [&](int in, int out, int first) {
    // The parent starts at 0 and takes the even numbers, the child the odd ones. The parent writes
    // 0 without waiting and sends a token; the child receives it, must read 0, writes 1 and sends
    // a token back, and so on up to 199.
    for (int n = first; n < kTurns; n += 2) {
      if (n > 0) {
        char token;
        if (read(in, &token, 1) != 1) return false;
        if (plist::integerForKey(plist::readDictionary(kPath), "n") != n - 1) return false;
      }
      plist::Dictionary value{{"n", n}};
      // Multiples of 3 go through `updateFile` and the rest through an unflushed write. As 3 is
      // odd, both processes use both ways, so each kind of write has to be seen from the other
      // side.
      bool written = n % 3 ? plist::writeFileUnflushed(kPath, value)
                           : plist::updateFile(kPath, [&](std::optional<plist::Value>& file) {
                               file = plist::Value(value);
                               return true;
                             });
      if (!written || write(out, "x", 1) != 1) return false;
    }
    return true;
  };
  pid_t child = fork();
  if (child == 0) _exit(takeTurns(toChild[0], toParent[1], 1) ? 0 : 1);
  EXPECT_TRUE(takeTurns(toParent[0], toChild[1], 0));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child missed a value";
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

}  // namespace
