/*
 * Parses Debian relationship fields into clauses and checks them against a set of installed
 * packages. parseRelations cuts a field at commas, then at bars, and hands each piece to
 * parseRelation. InstalledSet tells whether a clause is met, by a package's own version or by what
 * another one provides. installProblems and dependents each build one set for before the change
 * and one for after it, so a dependency that was already unmet is not blamed on the change. A
 * malformed relation in a field they read throws PackageError out of them.
 */
#include "Relations.h"

#include <algorithm>
#include <cctype>

#include "PackageError.h"
#include "Version.h"

namespace kgsim::package {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Gives at least one piece, even for empty text, and keeps empty pieces: "a,,b" gives "a", "" and
// "b". The pieces are views into the caller's text.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    size_t at = text.find(separator);
    parts.push_back(trimmed(text.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// For "a:any (>= 1.0)" the bracket is at 6, the name is cut to "a", the operator ends at 2 inside
// the brackets and the version is "1.0".
Relation parseRelation(std::string_view text) {
  auto refuse = [&] {
    return PackageError("the relation \"" + std::string(text) + "\" is not `name (op version)`");
  };
  Relation relation;
  size_t open = text.find('(');
  std::string_view name = trimmed(text.substr(0, open));
  // An architecture qualifier ("a:any") does not matter on one device.
  name = name.substr(0, name.find(':'));
  // A blank left inside the name refuses text such as "a 1.0", where the brackets are missing.
  if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) throw refuse();
  relation.name = name;
  if (open == std::string_view::npos) return relation;
  size_t close = text.find(')', open);
  if (close == std::string_view::npos || !trimmed(text.substr(close + 1)).empty()) throw refuse();
  std::string_view inside = trimmed(text.substr(open + 1, close - open - 1));
  size_t opEnd = inside.find_first_not_of("<=>");
  std::string_view op = inside.substr(0, opEnd);
  // "<" and ">" are dpkg's old spellings of "<=" and ">=".
  if (op == "<") op = "<=";
  if (op == ">") op = ">=";
  if (op != "<<" && op != "<=" && op != "=" && op != ">=" && op != ">>") throw refuse();
  relation.op = op;
  // For "a (>=)" opEnd is npos; the clamp keeps substr from throwing std::out_of_range and leaves
  // an empty version, which is refused next.
  relation.version = trimmed(inside.substr(std::min(opEnd, inside.size())));
  if (relation.version.empty()) throw refuse();
  return relation;
}

bool versionMeets(const Relation& relation, std::string_view version) {
  if (relation.op.empty()) return true;
  // An empty version would otherwise compare as older than "1.0" and so meet "<< 1.0".
  if (version.empty()) return false;
  int c = compareVersions(version, relation.version);
  if (relation.op == "<<") return c < 0;
  if (relation.op == "<=") return c <= 0;
  if (relation.op == "=") return c == 0;
  if (relation.op == ">=") return c >= 0;
  return c > 0;
}

std::vector<Clause> fieldOf(const Stanza& control, const char* field) {
  return parseRelations(control.get(field).value_or(""));
}

std::vector<Clause> dependsOf(const Stanza& control) {
  std::vector<Clause> clauses = fieldOf(control, "Pre-Depends");
  std::vector<Clause> depends = fieldOf(control, "Depends");
  clauses.insert(clauses.end(), depends.begin(), depends.end());
  return clauses;
}

InstalledSet setOf(const std::map<std::string, Stanza>& installed) {
  InstalledSet set;
  for (const auto& [name, control] : installed) set.add(control);
  return set;
}

}  // namespace

std::vector<Clause> parseRelations(std::string_view field) {
  std::vector<Clause> clauses;
  // split would give one empty piece here and parseRelation would refuse it, so a missing or blank
  // field has to leave early. A stray comma, as in "a, ", is still refused.
  if (trimmed(field).empty()) return clauses;
  for (std::string_view clauseText : split(field, ',')) {
    Clause clause;
    for (std::string_view alternative : split(clauseText, '|')) {
      clause.push_back(parseRelation(alternative));
    }
    clauses.push_back(std::move(clause));
  }
  return clauses;
}

std::string clauseText(const Clause& clause) {
  std::string text;
  for (const Relation& relation : clause) {
    if (!text.empty()) text += " | ";
    text += relation.name;
    if (!relation.op.empty()) text += " (" + relation.op + " " + relation.version + ")";
  }
  return text;
}

// Adding a name again replaces its version but only adds to what it provides, so a package being
// replaced needs remove() first.
void InstalledSet::add(const Stanza& control) {
  std::string name = control.get("Package").value_or("");
  versions_[name] = control.get("Version").value_or("");
  for (const Clause& clause : fieldOf(control, "Provides")) {
    for (const Relation& provided : clause) {
      // Only "=" gives a provided version: "b (= 2), c" stores "2" for b and an empty version for
      // c.
      provided_.emplace(provided.name, std::make_pair(name, provided.op == "=" ? provided.version
                                                                               : std::string()));
    }
  }
}

void InstalledSet::remove(const std::string& name) {
  versions_.erase(name);
  // The map is keyed by the provided name, so finding a provider's entries takes a full scan.
  std::erase_if(provided_, [&](const auto& entry) { return entry.second.first == name; });
}

bool InstalledSet::meets(const Relation& relation) const {
  return !matching(relation, "").empty();
}

bool InstalledSet::meets(const Clause& clause) const {
  return std::any_of(clause.begin(), clause.end(),
                     [&](const Relation& relation) { return meets(relation); });
}

// A package can come up twice, by its own name and by a Provides entry for that same name, so a
// caller that lists the names has to drop repeats.
std::vector<std::string> InstalledSet::matching(const Relation& relation,
                                                const std::string& except) const {
  std::vector<std::string> names;
  auto it = versions_.find(relation.name);
  if (it != versions_.end() && it->first != except && versionMeets(relation, it->second)) {
    names.push_back(it->first);
  }
  // A provided name without a version meets only relations without one.
  auto [from, to] = provided_.equal_range(relation.name);
  for (auto p = from; p != to; ++p) {
    if (p->second.first != except && versionMeets(relation, p->second.second)) {
      names.push_back(p->second.first);
    }
  }
  return names;
}

InstallProblems installProblems(const std::map<std::string, Stanza>& installed,
                                const Stanza& control) {
  std::string name = control.get("Package").value_or("");
  InstalledSet before = setOf(installed);
  InstalledSet after = before;
  after.remove(name);
  after.add(control);
  InstallProblems problems;
  // Tested against the set after the change: what the package itself provides counts, and what its
  // replaced version provided does not.
  for (const Clause& clause : dependsOf(control)) {
    if (!after.meets(clause)) problems.missing.push_back(clauseText(clause));
  }
  for (const Clause& clause : fieldOf(control, "Conflicts")) {
    for (const Relation& relation : clause) {
      // Leaving out the package itself lets it both provide and conflict with the same name, a
      // common way to say that only one provider may be installed.
      for (const std::string& other : after.matching(relation, name)) {
        problems.conflicts.push_back(other);
      }
    }
  }
  // A set of the new package alone shows whether another package's Conflicts hit this one, not
  // something that was installed already.
  InstalledSet justThis;
  justThis.add(control);
  for (const auto& [other, stanza] : installed) {
    if (other == name) continue;
    for (const Clause& clause : fieldOf(stanza, "Conflicts")) {
      if (justThis.meets(clause)) problems.conflicts.push_back(other);
    }
    for (const Clause& clause : dependsOf(stanza)) {
      // If P needs "a (<< 2)" and a goes from 1 to 2, the clause was met before and is not after,
      // so P is reported.
      if (before.meets(clause) && !after.meets(clause)) {
        problems.broken.push_back(other + " (needs " + clauseText(clause) + ")");
      }
    }
  }
  // A package can be found from both sides or through several relations; unique drops only
  // neighbours, hence the sort.
  std::sort(problems.conflicts.begin(), problems.conflicts.end());
  problems.conflicts.erase(std::unique(problems.conflicts.begin(), problems.conflicts.end()),
                           problems.conflicts.end());
  return problems;
}

std::vector<std::string> dependents(const std::map<std::string, Stanza>& installed,
                                    const std::string& name) {
  InstalledSet before = setOf(installed);
  InstalledSet after = before;
  after.remove(name);
  std::vector<std::string> names;
  for (const auto& [other, stanza] : installed) {
    if (other == name) continue;
    for (const Clause& clause : dependsOf(stanza)) {
      // "a | b" still holds without a while b is installed. One broken clause is enough to list a
      // package, so the loop stops there and each name comes once.
      if (before.meets(clause) && !after.meets(clause)) {
        names.push_back(other);
        break;
      }
    }
  }
  return names;
}

}  // namespace kgsim::package
