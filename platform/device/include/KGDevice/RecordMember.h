#pragma once
// A record's field as its table names it: a pointer to a member, or a type
// that reaches further in and has its own memberOf beside it.
#include <type_traits>

namespace kg::device {

template <class Record, class Member>
requires std::is_member_object_pointer_v<Member>
auto& memberOf(Record& record, Member member) {
  return record.*member;
}

}  // namespace kg::device
