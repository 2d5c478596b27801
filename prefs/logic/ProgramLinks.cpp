#include "logic/ProgramLinks.h"

#include <KGDeviceFiles/PlistFile.h>

namespace kg::prefs {

ProgramLinks programLinks(const plist::Dictionary& settings) {
  auto text = [&](std::string_view key) { return plist::stringForKey(settings, key).value_or(""); };
  ProgramLinks links;
  links.makerName = text("MakerName");
  links.makerHandle = text("MakerHandle");
  links.productHandle = text("ProductHandle");
  links.makerWebAddress = text("MakerWebAddress");
  links.rightsNotice = text("RightsNotice");
  links.supportAddress = text("SupportAddress");
  links.greetingSubject = text("GreetingSubject");
  if (const plist::Dictionary* sites = plist::dictionaryForKey(settings, "Sites")) {
    links.sites = *sites;
  }
  return links;
}

ProgramLinks readProgramLinks(std::string_view devicePath) {
  return programLinks(plist::readDictionary(devicePath));
}

}  // namespace kg::prefs
