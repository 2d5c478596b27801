#pragma once
// Relationship fields as dpkg reads them: "a (>= 1.0) | b, c" is a list of
// clauses, each met by any one of its alternatives.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ControlFile.h"

namespace kgsim::package {

struct Relation {
  std::string name;
  std::string op;  // "<<", "<=", "=", ">=", ">>", or empty for any version
  std::string version;
};
using Clause = std::vector<Relation>;

// Throws PackageError for a clause that is not `name [(op version)]`.
std::vector<Clause> parseRelations(std::string_view field);
std::string clauseText(const Clause& clause);

// The packages a relation can be met by: each installed package's version,
// and what each provides.
class InstalledSet {
 public:
  void add(const Stanza& control);
  void remove(const std::string& name);
  bool meets(const Relation& relation) const;
  bool meets(const Clause& clause) const;
  // The installed packages other than `except` that `relation` names.
  std::vector<std::string> matching(const Relation& relation, const std::string& except) const;

 private:
  std::map<std::string, std::string> versions_;
  // name → (provider, provided version or empty)
  std::multimap<std::string, std::pair<std::string, std::string>> provided_;
};

// Why `control` cannot join `before`: its unmet Depends and Pre-Depends, and
// the packages its Conflicts meet or whose Conflicts meet it. Empty when it can.
struct InstallProblems {
  std::vector<std::string> missing;    // clause texts
  std::vector<std::string> conflicts;  // installed package names
  std::vector<std::string> broken;     // "P (needs CLAUSE)" of packages it would break
};
InstallProblems installProblems(const std::map<std::string, Stanza>& installed,
                                const Stanza& control);
// The installed packages whose dependencies the removal of `name` would break.
std::vector<std::string> dependents(const std::map<std::string, Stanza>& installed,
                                    const std::string& name);

}  // namespace kgsim::package
