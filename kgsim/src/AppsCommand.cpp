/*
 * Prints one record for each application installed on a made device, booted or not: a JSON array
 * with --json, else a line of four tab-separated fields. Both forms read the same list; with no
 * application they print an empty array or nothing.
 */
#include <KGDevice/Applications.h>

#include <iostream>

#include "Commands.h"

namespace kgsim {

int appsCommand(Context& context, const Args& args) {
  requireMade(context);
  if (args.has("--json")) {
    kg::json::Value::Array list;
    for (const auto& app : kg::device::installedApplications()) {
      list.push_back(kg::json::Value::Object{{"identifier", app.identifier},
                                             {"displayName", app.displayName},
                                             {"version", app.version},
                                             {"path", app.path}});
    }
    std::cout << kg::json::write(list, 1) << "\n";
    return 0;
  }
  for (const auto& app : kg::device::installedApplications()) {
    std::cout << app.identifier << "\t" << app.displayName << "\t" << app.version << "\t"
              << app.path << "\n";
  }
  return 0;
}

}  // namespace kgsim
