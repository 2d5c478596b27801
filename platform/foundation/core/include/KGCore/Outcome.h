#pragma once
// What host-side work answers: done, or refused with one sentence that says
// why, for whoever asked (a kgsim verb, a test) to show as it stands.
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace kg {

class Outcome {
 public:
  static Outcome done() { return Outcome(); }
  static Outcome refused(std::string why) { return Outcome(std::move(why)); }

  // True when the work was done.
  explicit operator bool() const { return !why_; }
  // The sentence of a refusal; empty when the work was done.
  const std::string& reason() const {
    static const std::string none;
    return why_ ? *why_ : none;
  }

  bool operator==(const Outcome&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << (outcome ? std::string("done") : "refused: " + outcome.reason());
  }

 private:
  Outcome() = default;
  explicit Outcome(std::string why) : why_(std::move(why)) {}

  std::optional<std::string> why_;
};

}  // namespace kg
