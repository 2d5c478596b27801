#pragma once
// Foundation's file manager on device paths: every path is resolved under the
// device root, and a path that cannot be resolved there is treated as missing.
#include <Foundation/NSError.h>
#include <KGPropertyList/Plist.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Attribute keys and file types, spelled as Foundation spells them.
inline constexpr const char* NSFileType = "NSFileType";
inline constexpr const char* NSFileTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* NSFileTypeRegular = "NSFileTypeRegular";
inline constexpr const char* NSFileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* NSFileTypeSocket = "NSFileTypeSocket";
inline constexpr const char* NSFileTypeCharacterSpecial = "NSFileTypeCharacterSpecial";
inline constexpr const char* NSFileTypeBlockSpecial = "NSFileTypeBlockSpecial";
inline constexpr const char* NSFileTypeUnknown = "NSFileTypeUnknown";
inline constexpr const char* NSFilePosixPermissions = "NSFilePosixPermissions";
inline constexpr const char* NSFileModificationDate = "NSFileModificationDate";
inline constexpr const char* NSFileOwnerAccountName = "NSFileOwnerAccountName";
inline constexpr const char* NSFileGroupOwnerAccountName = "NSFileGroupOwnerAccountName";
inline constexpr const char* NSFileOwnerAccountID = "NSFileOwnerAccountID";
inline constexpr const char* NSFileGroupOwnerAccountID = "NSFileGroupOwnerAccountID";
inline constexpr const char* NSFileExtensionHidden = "NSFileExtensionHidden";
inline constexpr const char* NSFileSize = "NSFileSize";

class NSFileManager {
 public:
  static NSFileManager& defaultManager();

  // False for a missing item or a path that cannot be resolved; a symlink is
  // followed.
  bool fileExistsAtPath(std::string_view path, bool* isDirectory = nullptr);
  // Entry names in the order the file system returns them, without "." and
  // ".."; empty for a missing folder.
  std::vector<std::string> contentsOfDirectoryAtPath(std::string_view path,
                                                     NSError* error = nullptr);
  // Removes a file, a symlink (not its target) or a folder with everything in it.
  bool removeItemAtPath(std::string_view path, NSError* error);
  // NSFileType, NSFilePosixPermissions, NSFileSize, NSFileModificationDate,
  // owner and group names and IDs, NSFileExtensionHidden. A symlink is
  // described itself. Empty on failure.
  plist::Dictionary attributesOfItemAtPath(std::string_view path, NSError* error);
  // Creates or replaces a file atomically with `contents`, then applies the
  // attributes (NSFilePosixPermissions, NSFileModificationDate, owner and group
  // account names, which are applied only when such accounts exist here).
  // Permissions are limited to 0644: a created file is never executable nor
  // writable by group or others (0777 asked gives 0644). True once the file
  // is written, even when an attribute could not be applied.
  bool createFileAtPath(std::string_view path, std::span<const std::uint8_t> contents,
                        const plist::Dictionary& attributes = {});
  bool createDirectoryAtPath(std::string_view path, bool withIntermediateDirectories,
                             NSError* error);
  // Copies a file, symlink or folder tree; fails when `to` exists.
  bool copyItemAtPath(std::string_view from, std::string_view to, NSError* error);
  // Renames within the device; fails when `to` exists.
  bool moveItemAtPath(std::string_view from, std::string_view to, NSError* error);
  // Applies the same attributes as createFileAtPath to an existing item.
  bool setAttributes(const plist::Dictionary& attributes, std::string_view path, NSError* error);
  // The whole file, or nothing.
  std::optional<std::vector<std::uint8_t>> contentsAtPath(std::string_view path);
};
