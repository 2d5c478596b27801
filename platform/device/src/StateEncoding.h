#pragma once
// The state as the state file stores it.
#include <KGDevice/State.h>
#include <KGPropertyList/Plist.h>

namespace kg::device::detail {

plist::Dictionary toDict(const State& state);
// Fields the dictionary lacks keep their values in `state`.
State fromDict(const plist::Dictionary& d, State state);

}  // namespace kg::device::detail
