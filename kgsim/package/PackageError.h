#pragma once
#include <stdexcept>

namespace kgsim::package {

// Why a package cannot be read, installed or removed: one sentence for the user.
struct PackageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace kgsim::package
