#pragma once
#include <KGControl/Arguments.h>
#include <KGControl/Verbs.h>
#include <KGCore/JSON.h>
#include <KGDevice/State.h>

#include <string>
#include <vector>

#include "Device.h"

namespace kgsim {

using Args = kg::control::Arguments;
// The name of install's one value.
inline constexpr const char* kInstallPath = "BUNDLE|PACKAGE.deb";

// Each verb prints its result on standard output and returns the exit status;
// failures throw Failure.
// The device tree `init` copies, beside kgsim's own folder.
std::filesystem::path payloadDir();
int initCommand(Context& context, const Args& args);
int bootCommand(Context& context, const Args& args);
int shutdownCommand(Context& context, const Args& args);
// A fresh device of the same model, off; a copy of the device at another root (DeviceCommands.cpp).
int eraseCommand(Context& context, const Args& args);
int cloneCommand(Context& context, const Args& args);
// The screen into a video through ffmpeg (RecordCommand.cpp).
int recordCommand(Context& context, const Args& args);
// The devices in the devices folder and the one named (DevicesCommand.cpp).
int devicesCommand(Context& context, const Args& args);
int stateCommand(Context& context, const Args& args);
int logCommand(Context& context, const Args& args);
// Reads and changes a property list of the device (PlistCommand.cpp).
int plistCommand(Context& context, const Args& args);
int installCommand(Context& context, const Args& args);
// Copies a bundle folder into the Plugins folder; its device path (InstallCommand.cpp).
std::string installBundle(Context& context, const std::string& given);
// install --watch: the bundle again at each rebuild, its page shown (WatchCommand.cpp).
int watchCommand(Context& context, const std::string& bundle);
// install of a ".deb" file; of a folder it is installCommand.
int installAnyCommand(Context& context, const Args& args);
int packagesCommand(Context& context, const Args& args);
int removeCommand(Context& context, const Args& args);
// Finishes or undoes the install or removal a killed kgsim left on the device.
void finishInterruptedPackageWork(const Context& context);
// A theme folder judged by the plugins' picture rule (ThemeCommand.cpp).
int themeCommand(Context& context, const Args& args);
// A plugin or theme project from its template (NewCommand.cpp).
int newCommand(Context& context, const Args& args);
// A Darwin notification, posted by SpringBoard when it runs (PostCommand.cpp).
int postCommand(Context& context, const Args& args);
// The programs installed on the device (AppsCommand.cpp).
int appsCommand(Context& context, const Args& args);
// The device's screen in a desktop window (Window.cpp, in kgsim-window).
int windowCommand(Context& context, const Args& args);
// Hands `window` over to kgsim-window.
int openWindowCommand(Context& context, const Args& args);
// `kgsim mail list`; the other `mail` words go to the screen (MailCommands.cpp).
int mailListCommand(Context& context, const Args& args);
// The verbs that SpringBoard or what is on screen handle, passed on (ForwardedVerbs.cpp).
int deviceCommand(Context& context, const kg::control::Verb& verb, const Args& args);

// Radios, location and tilt (DeviceFields.cpp).
int radioCommand(Context& context, const Args& args);
int locationCommand(Context& context, const Args& args);
int tiltCommand(Context& context, const Args& args);
int statusBarCommand(Context& context, const Args& args);
// The profile's fields that `state` shows in one of its objects, and its
// lines of text about them (ProfileFields.cpp).
kg::json::Value profileJson(const kg::device::Profile& profile, kg::device::ProfileShown shown);
std::string profileText(const kg::device::Profile& profile,
                        std::span<const kg::device::ProfileLine> lines);
// What `state` shows of the device's identity, live measurements, pending
// radio changes, location and tilt: members of its JSON object, or lines of text.
void addDeviceFields(kg::json::Value& json, const kg::device::Profile& profile,
                     const kg::device::State& state);
std::string deviceFieldsText(const kg::device::Profile& profile, const kg::device::State& state);

}  // namespace kgsim
