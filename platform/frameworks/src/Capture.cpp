#include <AVFoundation/AVFoundation.h>
#include <CoreFoundation/notify.h>
#include <KGDevice/Profile.h>
#include <KGDevice/State.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// The sessions of this process that are running.
std::mutex sessionsMutex;
std::vector<AVCaptureSession*> runningSessions;

// Writes the torch into the device's state when this process's answer
// differs from what the state says.
void updateTorch(bool lit) {
  int self = ::getpid();
  bool changed = false;
  kg::device::updateState([&](kg::device::State& s) {
    if (lit && (!s.torchLit || s.torchHolderPid != self)) {
      s.torchLit = true;
      s.torchHolderPid = self;
      changed = true;
    } else if (!lit && s.torchHolderPid == self) {
      s.torchLit = false;
      s.torchHolderPid = 0;
      changed = true;
    }
  });
  if (changed) notify_post(kg::device::kTorchChangedNotification);
}

bool anySessionLit() {
  std::lock_guard lock(sessionsMutex);
  for (auto* session : runningSessions) {
    for (const auto& input : session->inputs()) {
      auto device = std::dynamic_pointer_cast<AVCaptureDeviceInput>(input);
      if (device && device->device()->torchMode() == AVCaptureTorchModeOn) return true;
    }
  }
  return false;
}

}  // namespace

AVCaptureDevice::AVCaptureDevice(std::string uniqueID, std::string localizedName,
                                 AVCaptureDevicePosition position, bool hasTorch)
    : uniqueID_(std::move(uniqueID)),
      localizedName_(std::move(localizedName)),
      position_(position),
      hasTorch_(hasTorch) {}

std::vector<std::shared_ptr<AVCaptureDevice>> AVCaptureDevice::devices() {
  // The same objects for every call on one model.
  static std::mutex mutex;
  static std::map<std::string, std::vector<std::shared_ptr<AVCaptureDevice>>> byModel;
  auto profile = kg::device::currentProfile();
  std::lock_guard lock(mutex);
  auto [it, made] = byModel.try_emplace(profile.modelIdentifier);
  if (made) {
    auto& list = it->second;
    if (profile.hasCamera) {
      list.push_back(std::make_shared<AVCaptureDevice>(
          "com.apple.avfoundation.avcapturedevice.built-in_video:0", "Back Camera",
          AVCaptureDevicePositionBack, profile.hasTorch));
    }
    if (profile.hasFrontCamera) {
      list.push_back(std::make_shared<AVCaptureDevice>(
          "com.apple.avfoundation.avcapturedevice.built-in_video:1", "Front Camera",
          AVCaptureDevicePositionFront, false));
    }
  }
  return it->second;
}

std::vector<std::shared_ptr<AVCaptureDevice>> AVCaptureDevice::devicesWithMediaType(
    const AVMediaType& mediaType) {
  return mediaType == AVMediaTypeVideo ? devices()
                                       : std::vector<std::shared_ptr<AVCaptureDevice>>{};
}

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::defaultDeviceWithMediaType(
    const AVMediaType& mediaType) {
  auto list = devicesWithMediaType(mediaType);
  return list.empty() ? nullptr : list.front();
}

bool AVCaptureDevice::isTorchModeSupported(AVCaptureTorchMode mode) const {
  return mode == AVCaptureTorchModeOff || hasTorch_;
}

bool AVCaptureDevice::isFlashModeSupported(AVCaptureFlashMode mode) const {
  return mode == AVCaptureFlashModeOff || hasTorch_;
}

bool AVCaptureDevice::isTorchActive() const {
  return torchMode_ == AVCaptureTorchModeOn && AVCaptureSession::anyRunningSessionLights(*this);
}

bool AVCaptureDevice::lockForConfiguration(NSError*) {
  locked_ = true;
  return true;
}

void AVCaptureDevice::unlockForConfiguration() {
  locked_ = false;
}

void AVCaptureDevice::setTorchMode(AVCaptureTorchMode mode) {
  if (!locked_ || !isTorchModeSupported(mode) || mode == torchMode_) return;
  torchMode_ = mode;
  torchChanged();
}

void AVCaptureDevice::setFlashMode(AVCaptureFlashMode mode) {
  if (!locked_ || !isFlashModeSupported(mode)) return;
  flashMode_ = mode;
}

void AVCaptureDevice::torchChanged() {
  updateTorch(anySessionLit());
}

std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<AVCaptureDevice>& device, NSError* error) {
  if (device) return std::make_shared<AVCaptureDeviceInput>(device);
  if (error) *error = {-11814, "AVFoundationErrorDomain", "Cannot Record"};
  return nullptr;
}

AVCaptureSession::~AVCaptureSession() {
  if (running_) stopRunning();
}

void AVCaptureSession::beginConfiguration() {
  ++configurationDepth_;
}

void AVCaptureSession::commitConfiguration() {
  if (configurationDepth_ > 0) --configurationDepth_;
  if (running_ && configurationDepth_ == 0) updateTorch(anySessionLit());
}

bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureInput>& input) const {
  auto device = std::dynamic_pointer_cast<AVCaptureDeviceInput>(input);
  if (!device) return false;
  return std::none_of(inputs_.begin(), inputs_.end(), [&](const auto& existing) {
    auto other = std::dynamic_pointer_cast<AVCaptureDeviceInput>(existing);
    return other && other->device() == device->device();
  });
}

void AVCaptureSession::addInput(const std::shared_ptr<AVCaptureInput>& input) {
  if (!canAddInput(input)) return;
  inputs_.push_back(input);
  if (running_ && configurationDepth_ == 0) updateTorch(anySessionLit());
}

void AVCaptureSession::removeInput(const std::shared_ptr<AVCaptureInput>& input) {
  inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
  if (running_ && configurationDepth_ == 0) updateTorch(anySessionLit());
}

bool AVCaptureSession::canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const {
  return output && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void AVCaptureSession::addOutput(const std::shared_ptr<AVCaptureOutput>& output) {
  if (canAddOutput(output)) outputs_.push_back(output);
}

void AVCaptureSession::startRunning() {
  if (running_) return;
  running_ = true;
  {
    std::lock_guard lock(sessionsMutex);
    runningSessions.push_back(this);
  }
  updateTorch(anySessionLit());
}

void AVCaptureSession::stopRunning() {
  if (!running_) return;
  running_ = false;
  {
    std::lock_guard lock(sessionsMutex);
    runningSessions.erase(std::remove(runningSessions.begin(), runningSessions.end(), this),
                          runningSessions.end());
  }
  updateTorch(anySessionLit());
}

bool AVCaptureSession::anyRunningSessionLights(const AVCaptureDevice& device) {
  if (device.torchMode() != AVCaptureTorchModeOn) return false;
  std::lock_guard lock(sessionsMutex);
  for (auto* session : runningSessions) {
    for (const auto& input : session->inputs()) {
      auto d = std::dynamic_pointer_cast<AVCaptureDeviceInput>(input);
      if (d && d->device().get() == &device) return true;
    }
  }
  return false;
}
