#pragma once
// An Outcome that brings something back when the work was done: the value,
// or the refusal's sentence.
#include <KGCore/Outcome.h>

#include <cassert>
#include <optional>
#include <utility>

namespace kg {

template <class T>
class OutcomeOf {
 public:
  OutcomeOf(T value) : value_(std::move(value)) {}
  // Only a refusal: a done Outcome has no value to bring.
  OutcomeOf(Outcome refusal) : outcome_(std::move(refusal)) { assert(!outcome_); }

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  const std::string& reason() const { return outcome_.reason(); }
  // Done when there is a value, without it.
  const Outcome& outcome() const { return outcome_; }

 private:
  std::optional<T> value_;
  Outcome outcome_ = Outcome::done();
};

}  // namespace kg
