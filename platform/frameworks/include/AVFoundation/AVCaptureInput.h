#pragma once
#include <AVFoundation/AVCaptureDevice.h>

class AVCaptureInput : public NSObject {};

class AVCaptureDeviceInput : public AVCaptureInput {
 public:
  // Nothing (with `error` filled when given) for a null device.
  static std::shared_ptr<AVCaptureDeviceInput> deviceInputWithDevice(
      const std::shared_ptr<AVCaptureDevice>& device, NSError* error = nullptr);
  explicit AVCaptureDeviceInput(std::shared_ptr<AVCaptureDevice> device)
      : device_(std::move(device)) {}
  const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }

 private:
  std::shared_ptr<AVCaptureDevice> device_;
};
