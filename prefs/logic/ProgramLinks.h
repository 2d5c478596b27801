#pragma once
// The maker's addresses, names and notices, which are settings of the
// program: its resource "Links.plist".
#include <KGPropertyList/Plist.h>

#include <string>
#include <string_view>

namespace kg::prefs {

struct ProgramLinks {
  std::string makerName;
  std::string makerHandle;    // the maker's social-network handle
  std::string productHandle;  // the product's
  std::string makerWebAddress;
  std::string rightsNotice;
  std::string supportAddress;
  std::string greetingSubject;  // of the support mail written in the mail program
  // Site type → web address.
  plist::Dictionary sites;
};

// Absent entries are empty.
ProgramLinks programLinks(const plist::Dictionary& settings);
// The file at a device path; all empty when it cannot be read.
ProgramLinks readProgramLinks(std::string_view devicePath);

}  // namespace kg::prefs
