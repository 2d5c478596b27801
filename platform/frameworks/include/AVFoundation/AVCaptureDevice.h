#pragma once
// Capture devices of the device's model: the back camera (with the LED torch
// and flash on models whose profile has one), then the front camera on
// models that have it; no device on models without a camera.
//
// The torch is lit in the device's state exactly while a running session
// holds a device whose torch mode is on; it goes out when that session
// stops or goes away, when the process holding it ends in any way, and at
// every SpringBoard start.
#include <Foundation/NSError.h>
#include <Foundation/NSObject.h>

#include <memory>
#include <string>
#include <vector>

using AVMediaType = std::string;
inline const AVMediaType AVMediaTypeVideo = "vide";
inline const AVMediaType AVMediaTypeAudio = "soun";

enum AVCaptureTorchMode : int {
  AVCaptureTorchModeOff = 0,
  AVCaptureTorchModeOn = 1,
  AVCaptureTorchModeAuto = 2,
};

enum AVCaptureFlashMode : int {
  AVCaptureFlashModeOff = 0,
  AVCaptureFlashModeOn = 1,
  AVCaptureFlashModeAuto = 2,
};

enum AVCaptureDevicePosition : int {
  AVCaptureDevicePositionUnspecified = 0,
  AVCaptureDevicePositionBack = 1,
  AVCaptureDevicePositionFront = 2,
};

class AVCaptureSession;

class AVCaptureDevice : public NSObject {
 public:
  static std::vector<std::shared_ptr<AVCaptureDevice>> devices();
  static std::vector<std::shared_ptr<AVCaptureDevice>> devicesWithMediaType(
      const AVMediaType& mediaType);
  // The back camera for video; nothing for other media or without a camera.
  static std::shared_ptr<AVCaptureDevice> defaultDeviceWithMediaType(const AVMediaType& mediaType);

  AVCaptureDevice(std::string uniqueID, std::string localizedName, AVCaptureDevicePosition position,
                  bool hasTorch);

  const std::string& uniqueID() const { return uniqueID_; }
  const std::string& localizedName() const { return localizedName_; }
  AVCaptureDevicePosition position() const { return position_; }
  bool hasMediaType(const AVMediaType& mediaType) const { return mediaType == AVMediaTypeVideo; }

  bool hasTorch() const { return hasTorch_; }
  bool hasFlash() const { return hasTorch_; }
  bool isTorchModeSupported(AVCaptureTorchMode mode) const;
  bool isFlashModeSupported(AVCaptureFlashMode mode) const;
  AVCaptureTorchMode torchMode() const { return torchMode_; }
  AVCaptureFlashMode flashMode() const { return flashMode_; }
  bool isTorchActive() const;

  // Configuration needs the lock; a process holds it until it unlocks.
  // Always granted here (one process at a time drives the camera), so
  // `error` is never filled.
  bool lockForConfiguration(NSError* error = nullptr);
  void unlockForConfiguration();
  // Ignored without the lock or for an unsupported mode.
  void setTorchMode(AVCaptureTorchMode mode);
  void setFlashMode(AVCaptureFlashMode mode);

 private:
  friend class AVCaptureSession;
  void torchChanged();
  std::string uniqueID_, localizedName_;
  AVCaptureDevicePosition position_;
  bool hasTorch_;
  bool locked_ = false;
  AVCaptureTorchMode torchMode_ = AVCaptureTorchModeOff;
  AVCaptureFlashMode flashMode_ = AVCaptureFlashModeOff;
};
