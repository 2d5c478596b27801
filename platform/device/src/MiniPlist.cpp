/*
 * Turns a flat dictionary of strings, integers, reals and booleans into XML property-list text and
 * back, and loads and replaces whole files. Reading moves one cursor forward through the text: it
 * takes a tag, then the text up to the matching end tag, and stores the pair. Values of other
 * kinds are passed over without an entry, while a malformed key or number fails the whole read.
 */
#include "MiniPlist.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kg::device::detail {
namespace {

// Works in one pass, so the '&' of an entity it has just written is not escaped again. Quotes can
// stay as they are because the text only ever stands between tags.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Each entity is decoded once: "&amp;lt;" becomes "&lt;" and not "<". An unknown entity is kept as
// written, and so is everything from an '&' that no ';' follows.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      auto end = s.find(';', i);
      if (end == std::string::npos) return out + s.substr(i);
      std::string ent = s.substr(i + 1, end - i - 1);
      if (ent == "amp") out += '&';
      else if (ent == "lt") out += '<';
      else if (ent == "gt") out += '>';
      else if (ent == "quot") out += '"';
      else if (ent == "apos") out += '\'';
      else out += "&" + ent + ";";
      i = end;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A reading position in a text it only refers to, so the text must outlive it.
struct Cursor {
  const std::string& t;
  size_t p = 0;
  void skipSpace() {
    for (;;) {
      while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) ++p;
      // Comments are tested before the general "<!" case, since they start the same way but may
      // contain a '>' that does not end them.
      if (t.compare(p, 4, "<!--") == 0) {
        auto e = t.find("-->", p);
        p = e == std::string::npos ? t.size() : e + 3;
      } else if (t.compare(p, 2, "<?") == 0 || t.compare(p, 2, "<!") == 0) {
        auto e = t.find('>', p);
        p = e == std::string::npos ? t.size() : e + 1;
      } else {
        return;
      }
    }
  }
  // Reads "<name>" or "<name/>"; returns the name and whether it closed itself.
  bool tag(std::string& name, bool& empty) {
    skipSpace();
    if (p >= t.size() || t[p] != '<') return false;
    auto e = t.find('>', p);
    if (e == std::string::npos) return false;
    std::string inner = t.substr(p + 1, e - p - 1);
    p = e + 1;
    // "<true/>" gives the name "true" with empty set, and "</dict>" gives "/dict", so callers know
    // an end tag by its slash. Attributes are cut off at the first space.
    empty = !inner.empty() && inner.back() == '/';
    if (empty) inner.pop_back();
    auto sp = inner.find_first_of(" \t\r\n");
    name = inner.substr(0, sp);
    return true;
  }
  // Starts right at the position without skipping space, so leading blanks in a string survive.
  bool text(const std::string& closing, std::string& out) {
    auto e = t.find("</" + closing + ">", p);
    if (e == std::string::npos) return false;
    out = unescape(t.substr(p, e - p));
    // The 3 counts "</" and ">": for "key" the end tag is 6 characters long.
    p = e + closing.size() + 3;
    return true;
  }
};

}  // namespace

std::string writeFlatPlist(const FlatDict& dict) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : dict) {
    o << "\t<key>" << escape(key) << "</key>\n\t";
    if (auto s = std::get_if<std::string>(&value)) {
      o << "<string>" << escape(*s) << "</string>\n";
    } else if (auto i = std::get_if<std::int64_t>(&value)) {
      o << "<integer>" << *i << "</integer>\n";
    } else if (auto d = std::get_if<double>(&value)) {
      char buf[64];
      // 17 significant digits bring every finite double back unchanged; 0.1 is written as
      // 0.10000000000000001.
      std::snprintf(buf, sizeof buf, "%.17g", *d);
      o << "<real>" << buf << "</real>\n";
    } else {
      o << (std::get<bool>(value) ? "<true/>\n" : "<false/>\n");
    }
  }
  o << "</dict>\n</plist>\n";
  return o.str();
}

std::optional<FlatDict> readFlatPlist(const std::string& text) {
  Cursor c{text};
  std::string name;
  bool empty = false;
  if (!c.tag(name, empty) || name != "plist" || empty) return std::nullopt;
  if (!c.tag(name, empty)) return std::nullopt;
  FlatDict dict;
  if (name != "dict") return std::nullopt;
  if (empty) return dict;
  for (;;) {
    if (!c.tag(name, empty)) return std::nullopt;
    if (name == "/dict") break;
    if (name != "key" || empty) return std::nullopt;
    std::string key;
    if (!c.text("key", key)) return std::nullopt;
    if (!c.tag(name, empty)) return std::nullopt;
    std::string body;
    if (name == "true" && empty) {
      dict[key] = true;
    } else if (name == "false" && empty) {
      dict[key] = false;
    } else if (empty && name == "string") {
      dict[key] = std::string();
    } else if (!empty && (name == "string" || name == "integer" || name == "real")) {
      if (!c.text(name, body)) return std::nullopt;
      // stoll and stod throw on text that starts with no number and on values out of range.
      try {
        if (name == "string") dict[key] = body;
        else if (name == "integer") dict[key] = static_cast<std::int64_t>(std::stoll(body));
        else dict[key] = std::stod(body);
      } catch (...) {
        return std::nullopt;
      }
    } else if (!empty && (name == "true" || name == "false")) {
      // "<true></true>": accepted too.
      if (!c.text(name, body)) return std::nullopt;
      dict[key] = name == "true";
    } else {
      // A value of another kind (array, dict, data, date): skipped.
      if (!empty) {
        // The opening tag is already read, hence 1. For "<array><string>a</string></array>" the
        // depth goes 1, 2, 1, 0.
        int depth = 1;
        while (depth > 0) {
          std::string n;
          bool e = false;
          auto save = c.p;
          if (!c.tag(n, e)) {
            // Plain text between tags.
            auto next = text.find('<', save);
            if (next == std::string::npos) return std::nullopt;
            c.p = next;
            continue;
          }
          // A self-closed tag has no end tag to wait for, so the depth stays.
          if (e) continue;
          if (!n.empty() && n[0] == '/') --depth;
          else ++depth;
        }
      }
    }
  }
  return dict;
}

bool readFile(const std::string& hostPath, std::string& out) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool writeFileAtomic(const std::string& hostPath, const std::string& contents) {
  std::error_code ec;
  std::filesystem::path path(hostPath);
  // An error here is not checked, because opening the temporary file then fails and reports it.
  std::filesystem::create_directories(path.parent_path(), ec);
  // The temporary file lies beside the target so that the rename stays on one file system, and the
  // process id keeps two processes from writing the same one.
  std::string tmp = hostPath + ".tmp." + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << contents;
    // Flushing first brings out write errors that buffering would hide, before the old file is
    // replaced.
    out.flush();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  // The block above has closed the stream by now. A reader opening the path finds either the old
  // contents or the new, never a part.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace kg::device::detail
