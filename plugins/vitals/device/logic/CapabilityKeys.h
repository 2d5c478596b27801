#pragma once
// The capability keys the device is asked about, always in this order, and
// the reports built from the answers.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kg::devinfo {

inline constexpr std::array<const char*, 61> kCapabilityKeys = {
    "720p",
    "armv6",
    "armv7",
    "accelerometer",
    "accessibility",
    "apple-internal-install",
    "auto-focus-camera",
    "bluetooth",
    "still-camera",
    "camera-flash",
    "cellular-data",
    "contains-cellular-radio",
    "data-plan",
    "delay-sleep-for-headset-click",
    "fcc-logos-via-software",
    "application-display-identifiers",
    "displayport",
    "encode-aac",
    "encrypted-data-partition",
    "front-facing-camera",
    "gps",
    "gas-gauge-battery",
    "green-tea",
    "gyroscope",
    "h264-encoder",
    "all-features",
    "hidpi",
    "hide-non-default-apps",
    "io-surface-backed-images",
    "international-settings",
    "launch-applications-while-animating",
    "load-thumbnails-while-scrolling",
    "location-services",
    "mms",
    "magnetometer",
    "microphone",
    "multitasking",
    "nike-ipod",
    "not-green-tea",
    "opengles-1",
    "opengles-2",
    "peer-peer",
    "piezo-clicker",
    "stand-alone-contacts",
    "proximity-sensor",
    "ringer-switch",
    "sms",
    "sensitive-ui",
    "tv-out-crossfade",
    "tv-out-settings",
    "unified-ipod",
    "voip",
    "venice",
    "video-camera",
    "voice-control",
    "volume-buttons",
    "wifi",
    "wildcat",
    "youtube",
    "youtubePlugin",
    "telephony",
};

// Only fetched, never asked as a yes-or-no capability.
inline constexpr const char* kMarketingNameKey = "marketing-name";

using CapabilityTest = std::function<bool(std::string_view key)>;

// The keys, in list order, for which `supports` answers yes.
std::vector<std::string> supportedCapabilities(const CapabilityTest& supports);

// "Device: <name>\n" ("(null)" without one), then "<key>: Yes|No\n" per key.
std::string capabilityScanReport(const std::optional<std::string>& marketingName,
                                 const CapabilityTest& supports);

}  // namespace kg::devinfo
