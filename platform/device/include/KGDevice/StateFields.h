#pragma once
// The state's fields, one row each: what the state file stores and what
// `kgsim state` shows of them. A new field is a member of State and a row.
#include <KGDevice/RecordMember.h>
#include <KGDevice/State.h>

#include <span>
#include <variant>

namespace kg::device {

// A member of the fix the state holds.
struct LocationMember {
  double LocationFix::*member;
  bool operator==(const LocationMember&) const = default;
};

using StateMember =
    std::variant<bool State::*, int State::*, std::int64_t State::*, double State::*,
                 std::string State::*, std::vector<PendingRadioChange> State::*,
                 std::vector<RunningApplication> State::*, LocationMember>;

// How `kgsim state` shows a field: not at all, on every device, or only on
// one that runs (those lines follow the power line in the text form).
enum class Shown { Never, Always, WhileRunning };

struct StateField {
  const char* storedKey;
  StateMember member;
  Shown shown = Shown::Never;
  const char* jsonKey = nullptr;
  const char* label = nullptr;
  // The text form's words for a false and a true field.
  const char* no = nullptr;
  const char* yes = nullptr;
};

// In the order `kgsim state --json` shows them.
std::span<const StateField> stateFields();

inline auto& memberOf(State& s, LocationMember m) {
  return s.location.*m.member;
}
inline auto& memberOf(const State& s, LocationMember m) {
  return s.location.*m.member;
}

}  // namespace kg::device
