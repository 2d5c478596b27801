#pragma once
// CoreTelephony's private registration functions, exported by name from the
// library at kCoreTelephonyPath and resolved at run time:
//
//   auto get = kg::resolvePrivateFunctionAs<CTRegistrationGetCellularDataIsEnabledFunction>(
//       kCoreTelephonyPath, "CTRegistrationGetCellularDataIsEnabled");
//
// The getter answers whether cellular data is on now; the setter asks the
// device's radio owner for the change (nothing on models without cellular).
#include <CoreTelephony/CTTelephonyNetworkInfo.h>

using CTRegistrationGetCellularDataIsEnabledFunction = bool();
using CTRegistrationSetCellularDataIsEnabledFunction = void(bool enabled);

extern "C" {
bool CTRegistrationGetCellularDataIsEnabled();
void CTRegistrationSetCellularDataIsEnabled(bool enabled);
}
