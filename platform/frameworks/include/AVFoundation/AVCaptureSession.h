#pragma once
// A capture session. While it runs, the torch of each of its inputs'
// devices whose torch mode is on is lit (see AVCaptureDevice.h).
#include <AVFoundation/AVCaptureInput.h>
#include <AVFoundation/AVCaptureOutput.h>

#include <memory>
#include <vector>

class AVCaptureSession : public NSObject {
 public:
  ~AVCaptureSession() override;

  void beginConfiguration();
  void commitConfiguration();
  // One input per device; a null input cannot be added.
  bool canAddInput(const std::shared_ptr<AVCaptureInput>& input) const;
  void addInput(const std::shared_ptr<AVCaptureInput>& input);
  void removeInput(const std::shared_ptr<AVCaptureInput>& input);
  bool canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const;
  void addOutput(const std::shared_ptr<AVCaptureOutput>& output);
  const std::vector<std::shared_ptr<AVCaptureInput>>& inputs() const { return inputs_; }
  const std::vector<std::shared_ptr<AVCaptureOutput>>& outputs() const { return outputs_; }

  void startRunning();
  void stopRunning();
  bool isRunning() const { return running_; }

  // Whether a running session holds `device` with its torch on (for the
  // device's torch bookkeeping).
  static bool anyRunningSessionLights(const AVCaptureDevice& device);

 private:
  std::vector<std::shared_ptr<AVCaptureInput>> inputs_;
  std::vector<std::shared_ptr<AVCaptureOutput>> outputs_;
  bool running_ = false;
  int configurationDepth_ = 0;
};
