/*
 * Checks walkLinks with a table of cases whose symlinks live in a map, so no file system is
 * involved. Each case gives the folder names to start from and a path; walkLinks changes the names
 * in place and asks a callback whether the place reached is a link. It returns false when the walk
 * would climb above the root or never end.
 */
#include <KGDeviceFiles/LinkWalk.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using kg::files::walkLinks;
using Names = std::vector<std::string>;

struct WalkCase {
  const char* what;
  std::map<std::string, std::string> links;  // by device path
  Names from;
  const char* path;
  bool followLast;
  std::optional<Names> leadsTo;  // nothing: the walk is refused
};

TEST(LinkWalk, FollowsLinksByTheDevicesRules) {
  const WalkCase cases[] = {
      {"a relative link goes on from its folder",
       {{"/a/l", "b"}},
       {},
       "/a/l/x",
       true,
       Names{"a", "b", "x"}},
      {"an absolute link starts again at the root",
       {{"/a/l", "/c"}},
       {},
       "/a/l/x",
       true,
       Names{"c", "x"}},
      {"'..' after a link climbs from where the link leads",
       {{"/a/l", "/x/y"}},
       {},
       "/a/l/..",
       true,
       Names{"x"}},
      {"a relative path walks on from the folder given",
       {},
       {"a", "b"},
       "../c",
       true,
       Names{"a", "c"}},
      {"an absolute path ignores the folder given", {}, {"a", "b"}, "/c", true, Names{"c"}},
      {"a final link stays as named when not followed",
       {{"/a/l", "b"}},
       {},
       "/a/l",
       false,
       Names{"a", "l"}},
      {"a link through '..' above the root is refused",
       {{"/l", "../x"}},
       {},
       "/l/y",
       true,
       std::nullopt},
      {"a kept final link must still lead inside",
       {{"/a/l", "/.."}},
       {},
       "/a/l",
       false,
       std::nullopt},
      {"a loop of links is refused", {{"/a", "/b"}, {"/b", "/a"}}, {}, "/a/x", true, std::nullopt},
  };
  for (const WalkCase& c : cases) {
    // Joins the names into the map's key, {"a", "l"} giving "/a/l", and returns the link's target,
    // or nothing for a place that is not a link.
    auto linkAt = [&](const Names& names) -> std::optional<std::string> {
      std::string path;
      for (const auto& name : names) path += "/" + name;
      auto it = c.links.find(path);
      if (it == c.links.end()) return std::nullopt;
      return it->second;
    };
    Names resolved = c.from;
    bool walked = walkLinks(resolved, c.path, c.followLast, linkAt);
    // For a refused walk only the return value is checked, so the names left behind carry no
    // promise.
    if (c.leadsTo) {
      EXPECT_TRUE(walked) << c.what;
      EXPECT_EQ(resolved, *c.leadsTo) << c.what;
    } else {
      EXPECT_FALSE(walked) << c.what;
    }
  }
}

}  // namespace
