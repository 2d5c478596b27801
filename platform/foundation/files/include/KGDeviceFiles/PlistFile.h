#pragma once
// Whole-file reads and atomic whole-file writes at device paths.
//
// Reads never fail loudly: a missing, unreadable or unparsable file, or one
// whose root has the wrong type, reads as empty. Writes replace the file
// atomically (temporary in the same folder, flushed, renamed over the old
// file, folder flushed); on any failure the old file stays, the temporary is
// removed and false is returned. A new file gets permissions 0644; a replaced
// one keeps its permissions. A value that XML cannot carry (a string with a
// control character other than tab, newline or carriage return, a date outside
// years 0000 to 9999) is written in binary form instead, so that it reads back.
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plist {

// `format`, when given, receives the form the file was read in.
Dictionary readDictionary(std::string_view devicePath, Format* format = nullptr);
Array readArray(std::string_view devicePath);
std::optional<Value> readFile(std::string_view devicePath, Format* format = nullptr);
// As readFile, without a copy: the value is shared with other readers of the
// file while it stays unchanged. Null when readFile gives nothing.
std::shared_ptr<const Value> readSharedFile(std::string_view devicePath, Format* format = nullptr);
// The dictionary readSharedFile finds, or an empty one; never null.
std::shared_ptr<const Dictionary> readSharedDictionary(std::string_view devicePath,
                                                       Format* format = nullptr);
bool writeFile(std::string_view devicePath, const Value& value, Format format = Format::XML);
// As writeFile, atomic but not flushed to the disk: for run-time state that a
// crash may set back to its previous content, but never leave torn.
bool writeFileUnflushed(std::string_view devicePath, const Value& value,
                        Format format = Format::XML);
// The same for the file `name` in a folder the caller holds open.
bool writeFileUnflushed(int folder, const std::string& name, const Value& value,
                        Format format = Format::XML);

// Read, change and write back one file under an exclusive advisory lock on a
// lock file beside it (".<name>.lock"), so that writers which all use this
// never lose one another's changes; a writer that does not lock still replaces
// the whole file, and the file's format is unchanged. `change` gets the value
// read (nothing when the file is missing or unreadable) and returns false to
// leave the file as it is; what it throws passes through with the lock
// released. False when the lock cannot be had within 15 seconds or the
// write fails.
// The same lock held for a scope, for a writer that changes a file in several
// steps (registration writes the lists as it goes). `held()` is false when it
// could not be had within 15 seconds.
class FileLock {
 public:
  explicit FileLock(std::string_view devicePath);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

bool updateFile(std::string_view devicePath,
                const std::function<bool(std::optional<Value>&)>& change,
                Format format = Format::XML);

// The same on host paths (payload trees, test fixtures).
std::optional<Value> readHostFile(const std::filesystem::path& hostPath);
bool writeHostFile(const std::filesystem::path& hostPath, const Value& value,
                   Format format = Format::XML);

}  // namespace plist

namespace kg {

bool writeFileAtomically(std::string_view devicePath, std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> readFileBytes(std::string_view devicePath);

bool writeHostFileAtomically(const std::filesystem::path& hostPath,
                             std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> readHostFileBytes(const std::filesystem::path& hostPath);

}  // namespace kg
