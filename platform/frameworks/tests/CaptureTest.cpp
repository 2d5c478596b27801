// The torch is lit exactly while a running session holds a device in torch
// mode, and goes out with the process that holds it.
#include <AVFoundation/AVFoundation.h>
#include <Foundation/NSRunLoop.h>
#include <KGDevice/State.h>
#include <KGDevice/TorchKeeper.h>
#include <KGTesting/TemporaryDevice.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool torchLit() {
  return kg::device::currentState().torchLit;
}

class CaptureTest : public kg::testing::TemporaryDeviceTest {
 protected:
  void useModel(const char* model) { kg::device::writeProfile(*kg::device::presetProfile(model)); }
  // The torch-on calls in their order.
  static std::shared_ptr<AVCaptureSession> light(const std::shared_ptr<AVCaptureDevice>& device) {
    auto session = std::make_shared<AVCaptureSession>();
    session->beginConfiguration();
    session->addInput(AVCaptureDeviceInput::deviceInputWithDevice(device));
    auto output = std::make_shared<AVCaptureVideoDataOutput>();
    output->setSampleBufferDelegate({}, dispatch_get_current_queue());
    session->addOutput(output);
    device->lockForConfiguration();
    device->setTorchMode(AVCaptureTorchModeOn);
    session->commitConfiguration();
    session->startRunning();
    return session;
  }
};

TEST_F(CaptureTest, ARunningSessionLightsTheTorchAndStoppingPutsItOut) {
  useModel("iPhone4,1");
  auto devices = AVCaptureDevice::devices();
  ASSERT_EQ(devices.size(), 2u);
  auto back = devices[0];
  EXPECT_TRUE(back->hasTorch());
  EXPECT_TRUE(back->isTorchModeSupported(AVCaptureTorchModeOn));
  EXPECT_EQ(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo), back);
  EXPECT_FALSE(devices[1]->hasTorch());

  auto session = light(back);
  EXPECT_TRUE(session->isRunning());
  EXPECT_TRUE(torchLit());
  EXPECT_EQ(kg::device::currentState().torchHolderPid, ::getpid());
  EXPECT_TRUE(back->isTorchActive());
  session->stopRunning();
  back->unlockForConfiguration();
  EXPECT_FALSE(session->isRunning());
  EXPECT_FALSE(torchLit());

  // Torch mode off while running puts it out too; a session that goes away
  // takes the light with it.
  session = light(back);
  back->setTorchMode(AVCaptureTorchModeOff);
  EXPECT_FALSE(torchLit());
  back->setTorchMode(AVCaptureTorchModeOn);
  EXPECT_TRUE(torchLit());
  session.reset();
  EXPECT_FALSE(torchLit());
  // Without the configuration lock the mode stays.
  back->unlockForConfiguration();
  back->setTorchMode(AVCaptureTorchModeOff);
  EXPECT_EQ(back->torchMode(), AVCaptureTorchModeOn);
}

TEST_F(CaptureTest, ModelsWithoutATorchHaveNoTorchDevice) {
  useModel("iPod4,1");
  auto devices = AVCaptureDevice::devices();
  ASSERT_FALSE(devices.empty());
  for (const auto& d : devices) EXPECT_FALSE(d->hasTorch()) << d->localizedName();
  auto session = light(devices[0]);
  EXPECT_FALSE(torchLit());
  EXPECT_EQ(devices[0]->torchMode(), AVCaptureTorchModeOff);

  useModel("iPod1,1");  // no camera at all
  EXPECT_TRUE(AVCaptureDevice::devices().empty());
  EXPECT_EQ(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo), nullptr);
  EXPECT_EQ(AVCaptureDeviceInput::deviceInputWithDevice(nullptr), nullptr);
}

TEST_F(CaptureTest, TheTorchGoesOutWhenTheProcessHoldingItIsKilled) {
  useModel("iPhone3,1");
  kg::device::TorchKeeper keeper;
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char program[] = KG_TORCH_HOLDER;
  char* argv[] = {program, nullptr};
  pid_t holder = 0;
  ASSERT_EQ(posix_spawn(&holder, program, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char said[4] = {};
  ASSERT_EQ(::read(out[0], said, 3), 3);
  ::close(out[0]);
  EXPECT_STREQ(said, "lit");
  EXPECT_TRUE(torchLit());
  EXPECT_EQ(kg::device::currentState().torchHolderPid, holder);

  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(NSRunLoop::mainRunLoop().runUntil([] { return !torchLit(); }, 10));
  EXPECT_EQ(kg::device::currentState().torchHolderPid, 0);
}

}  // namespace
