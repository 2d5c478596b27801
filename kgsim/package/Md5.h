#pragma once
// MD5 digests, which dpkg records for each conffile to tell whether the user
// has changed it.
#include <cstdint>
#include <string>
#include <string_view>

namespace kgsim::package {

class Md5 {
 public:
  Md5();
  void add(std::string_view bytes);
  std::string hex();  // 32 lower-case digits; the digest is finished

 private:
  void block(const unsigned char* data);
  std::uint32_t state_[4];
  std::uint64_t length_ = 0;
  unsigned char pending_[64];
  size_t pendingSize_ = 0;
};

}  // namespace kgsim::package
