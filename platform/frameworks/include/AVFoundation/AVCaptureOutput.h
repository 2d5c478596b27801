#pragma once
// Outputs of a capture session. The video data output hands sample buffers
// to its delegate on the given queue while the session runs; the simulated
// camera produces none, so a delegate without a handler loses nothing.
#include <Foundation/NSObject.h>
#include <dispatch/dispatch.h>

#include <memory>

class AVCaptureVideoDataOutput;

class AVCaptureVideoDataOutputSampleBufferDelegate {
 public:
  virtual ~AVCaptureVideoDataOutputSampleBufferDelegate() = default;
};

class AVCaptureOutput : public NSObject {};

class AVCaptureVideoDataOutput : public AVCaptureOutput {
 public:
  void setSampleBufferDelegate(std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> delegate,
                               dispatch_queue_t queue) {
    delegate_ = std::move(delegate);
    queue_ = queue;
  }
  std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> sampleBufferDelegate() const {
    return delegate_;
  }
  dispatch_queue_t sampleBufferCallbackQueue() const { return queue_; }
  bool alwaysDiscardsLateVideoFrames() const { return true; }

 private:
  std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> delegate_;
  dispatch_queue_t queue_ = nullptr;
};
