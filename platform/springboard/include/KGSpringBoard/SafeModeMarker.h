#pragma once
// The substrate loader's safe-mode marker: when SpringBoard starts while this
// file exists, the loader removes it and loads no extension. Whoever wants
// safe mode creates it and restarts SpringBoard.
namespace kg::springboard {

inline constexpr const char* kSafeModeMarkerPath =
    "/var/mobile/Library/Preferences/com.saurik.mobilesubstrate.dat";

}  // namespace kg::springboard
