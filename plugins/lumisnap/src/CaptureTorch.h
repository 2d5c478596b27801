#pragma once
// The torch through the capture framework, in the process-wide session
// variables that every Lumisnap page shares: a page made later sees, and can
// put out, a torch that an earlier page lit.
#include <AVFoundation/AVFoundation.h>

#include <memory>

#include "LumisnapActions.h"

namespace kg::lumisnap {

class CaptureTorch : public Torch {
 public:
  // `delegate` receives the session's sample buffers (and drops them).
  explicit CaptureTorch(std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> delegate)
      : delegate_(std::move(delegate)) {}
  bool isRunning() override;
  void switchOff() override;
  bool findTorchDevice() override;
  void switchOn() override;

 private:
  std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> delegate_;
};

}  // namespace kg::lumisnap
