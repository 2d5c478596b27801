#pragma once
// A property-list dictionary read from an address (XML or binary).
#include <Foundation/NSURL.h>
#include <KGPropertyList/Plist.h>

#include <memory>
#include <optional>

struct NSDictionary {
  // Nothing when the fetch fails or the body is no dictionary.
  static std::optional<plist::Dictionary> dictionaryWithContentsOfURL(
      const std::shared_ptr<NSURL>& url);
};
