#include "CaptureTorch.h"

#include <dispatch/dispatch.h>

namespace kg::lumisnap {

namespace {

std::shared_ptr<AVCaptureDevice> captureDevice;
std::shared_ptr<AVCaptureSession> avSession;
std::shared_ptr<AVCaptureVideoDataOutput> captureVideoDataOutput;

}  // namespace

bool CaptureTorch::isRunning() {
  return avSession && avSession->isRunning();
}

void CaptureTorch::switchOff() {
  if (avSession) avSession->stopRunning();
  if (captureDevice) captureDevice->unlockForConfiguration();
  captureDevice.reset();
  avSession.reset();
  captureVideoDataOutput.reset();
}

bool CaptureTorch::findTorchDevice() {
  captureDevice.reset();
  auto devices = AVCaptureDevice::devices();
  if (devices.empty() || !devices.front()->hasTorch()) return false;
  captureDevice = devices.front();
  return true;
}

void CaptureTorch::switchOn() {
  avSession = std::make_shared<AVCaptureSession>();
  avSession->beginConfiguration();
  // A device input that cannot be made is not reported; the session still starts.
  if (auto input = AVCaptureDeviceInput::deviceInputWithDevice(captureDevice))
    avSession->addInput(input);
  captureVideoDataOutput = std::make_shared<AVCaptureVideoDataOutput>();
  captureVideoDataOutput->setSampleBufferDelegate(delegate_, dispatch_get_current_queue());
  avSession->addOutput(captureVideoDataOutput);
  captureDevice->lockForConfiguration();
  captureDevice->setTorchMode(AVCaptureTorchModeOn);
  avSession->commitConfiguration();
  avSession->startRunning();
}

}  // namespace kg::lumisnap
