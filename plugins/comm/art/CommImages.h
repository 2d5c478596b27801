#pragma once
// The Comm page's pictures in its theme folder: an "on" and an "off" picture
// for each toggle, in tag order, and the phone button's one picture.
#include <array>

namespace kg::comm {

inline constexpr const char* kCommThemeFolder = "Comm";

struct ToggleImages {
  const char* on;
  const char* off;
};

// Tags 0 to 4: airplane mode, cellular data, Bluetooth, location services, WiFi.
inline constexpr std::array<ToggleImages, 5> kToggleImages = {{
    {"airplane_on.png", "airplane_off.png"},
    {"data_on.png", "data_off.png"},
    {"bluetooth_on.png", "bluetooth_off.png"},
    {"location_on.png", "location_off.png"},
    {"wifi_on.png", "wifi_off.png"},
}};

// Tag 5, whatever the state.
inline constexpr const char* kPhoneImage = "phone_on.png";

}  // namespace kg::comm
