// kgsim new plugin|theme NAME [DIR]: a project to start from, which builds as it is.
#include <KGDeviceFiles/PlistFile.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>

#include "Commands.h"

namespace kgsim {
namespace {

namespace fs = std::filesystem;

// Must stay relative: joining an absolute path to the payload would discard the payload's part.
const fs::path kSupport = "Library/Application Support/Kestrelgate Pro";

// The name becomes a class, a bundle, a target and part of a package name.
bool isProjectName(const std::string& name) {
  // The test for empty comes first because name[0] is read next. `Clock2` passes; `2Clock` and
  // `my-clock` do not.
  return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
         std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string filled(std::string text, const std::string& name, const std::string& identifier) {
  for (auto [mark, value] :
       {std::pair<std::string, const std::string&>{"@NAME@", name}, {"@IDENTIFIER@", identifier}}) {
    // Moves past the inserted value, so it is not searched again and the loop ends even if a value
    // held its own mark. With the name Clock, `@NAME@.m` becomes `Clock.m` and the search goes on
    // at 5.
    for (size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += value.size()) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

// The template's files, their names and texts (not pictures) filled in.
void writeTemplate(const fs::path& from, const fs::path& to, const std::string& name,
                   const std::string& identifier) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    // Marks in folder names are filled too, since the whole relative path goes through filled.
    // Folders are made as files need them, so an empty template folder is not carried over.
    fs::path target = to / filled(fs::relative(entry.path(), from).string(), name, identifier);
    fs::create_directories(target.parent_path());
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    bool picture = entry.path().extension() == ".png";
    // A picture's bytes are written as read, because a replacement inside them would break the
    // image.
    std::ofstream(target, std::ios::binary) << (picture ? text : filled(text, name, identifier));
  }
}

// The Default theme's pictures, to be changed, under the theme's own title.
void writeThemeFolder(const fs::path& payload, const fs::path& to, const std::string& name) {
  // This makes the last folder of `to` but not its parents, so the project folder must exist by
  // now; newCommand calls writeTemplate first.
  fs::copy(payload / kSupport / "Themes/Default", to, fs::copy_options::recursive);
  plist::Dictionary description{{"Theme", name},
                                {"Author", "Your Name"},
                                {"Description", "The Default theme's pictures, to be changed."}};
  auto bytes = plist::serialize(plist::Value(description));
  // Written after the copy, so it replaces a theme.plist that came with the Default theme.
  std::ofstream(to / "theme.plist", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

// The installed prefix this kgsim belongs to, when it carries the CMake package.
std::optional<fs::path> sdkPrefix() {
  std::error_code ec;
  // Climbs three levels from the payload: /opt/kg/share/sim/payload gives /opt/kg.
  fs::path prefix = payloadDir().parent_path().parent_path().parent_path();
  if (fs::is_regular_file(prefix / "lib/cmake/KestrelgatePro/KestrelgateProConfig.cmake", ec))
    return prefix;
  return std::nullopt;
}

}  // namespace

// Checks the name, the target folder and the templates before it writes, so a refusal on those
// grounds leaves nothing behind.
int newCommand(Context&, const Args& args) {
  const std::string& kind = args.text("KIND");
  const std::string& name = args.text("NAME");
  if (!isProjectName(name)) {
    throw UsageError("A " + kind + " name is letters and digits, starting with a letter: `" + name +
                     "` is not one.");
  }
  fs::path dir = fs::absolute(args.has("DIR") ? fs::path(args.text("DIR")) : fs::path(name));
  std::error_code ec;
  // A folder that exists but is empty is accepted. If its content cannot be read, is_empty returns
  // false and the folder is refused.
  if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
    throw Failure(dir.string() + " already holds files; a new project needs an empty folder.");
  }
  fs::path payload = payloadDir();
  fs::path templates = payload.parent_path() / "templates" / kind;
  if (!fs::is_directory(templates, ec)) {
    throw Failure("There are no " + kind + " templates at " + templates.string() + ".");
  }
  bool plugin = kind == "plugin";
  // The name Clock gives com.example.clock for a plugin and com.example.theme.clock for a theme.
  std::string identifier = "com.example." + std::string(plugin ? "" : "theme.") + lowered(name);
  writeTemplate(templates, dir, name, identifier);
  if (!plugin) writeThemeFolder(payload, dir / name, name);
  std::cout << "Wrote the " << kind << " " << name << " in " << dir.string() << "\n";
  if (auto prefix = sdkPrefix()) {
    std::cout << "Build it: cmake -S " << dir.string() << " -B " << (dir / "build").string()
              << " -DCMAKE_PREFIX_PATH=" << prefix->string() << " && cmake --build "
              << (dir / "build").string() << "\n";
  } else {
    std::cout << "Build it against an installed simulator (cmake --install), whose CMake "
                 "package it finds through CMAKE_PREFIX_PATH.\n";
  }
  return 0;
}

}  // namespace kgsim
