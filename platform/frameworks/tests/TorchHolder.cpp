// A second process that lights the torch and holds it until it is killed.
#include <AVFoundation/AVFoundation.h>
#include <unistd.h>

#include <cstdio>

int main() {
  auto device = AVCaptureDevice::devices().at(0);
  auto session = std::make_shared<AVCaptureSession>();
  session->addInput(AVCaptureDeviceInput::deviceInputWithDevice(device));
  device->lockForConfiguration();
  device->setTorchMode(AVCaptureTorchModeOn);
  session->startRunning();
  std::puts("lit");
  std::fflush(stdout);
  for (;;) ::pause();
}
