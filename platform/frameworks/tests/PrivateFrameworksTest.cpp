// CoreTelephony, GraphicsServices and SpringBoardServices are found at their
// device paths or not at all; the Bluetooth manager is found by name.
#include <BluetoothManager/BluetoothManager.h>
#include <CoreTelephony/CTRegistration.h>
#include <GraphicsServices/GraphicsServices.h>
#include <KGDevice/RadioOwner.h>
#include <KGDevice/State.h>
#include <KGRuntime/Clock.h>
#include <KGRuntime/PrivateSymbols.h>
#include <KGTesting/TemporaryDevice.h>
#include <SpringBoardServices/SpringBoardServices.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using kg::device::Radio;

class PrivateFrameworksTest : public kg::testing::TemporaryDeviceTest {
 protected:
  static void SetUpTestSuite() { kg::useVirtualClock(); }
  void install(const char* devicePath) {
    device_.copyIntoDevice(
        std::filesystem::path(std::getenv("KG_PAYLOAD_DIR")).string() + devicePath, devicePath);
  }
  void useModel(const char* model) {
    kg::device::writeProfile(*kg::device::presetProfile(model));
    kg::device::writeState(kg::device::initialState(kg::device::currentProfile()));
  }
};

TEST_F(PrivateFrameworksTest, CapabilitiesComeFromTheModelsTableAndNotAtAllWithoutTheLibrary) {
  useModel("iPhone4,1");
  auto has = [] {
    return kg::resolvePrivateFunctionAs<GSSystemHasCapabilityFunction>(kGraphicsServicesPath,
                                                                       "GSSystemHasCapability");
  };
  auto copy = [] {
    return kg::resolvePrivateFunctionAs<GSSystemCopyCapabilityFunction>(kGraphicsServicesPath,
                                                                        "GSSystemCopyCapability");
  };
  // Removed from the device: nothing to call, so no and nothing.
  EXPECT_EQ(has(), nullptr);
  EXPECT_EQ(copy(), nullptr);

  install(kGraphicsServicesPath);
  ASSERT_TRUE(has() && copy());
  EXPECT_TRUE(has()("camera-flash"));
  EXPECT_TRUE(has()("telephony"));
  EXPECT_FALSE(has()("no-such-capability"));
  EXPECT_FALSE(has()(nullptr));
  auto name = copy()("marketing-name");
  ASSERT_TRUE(name && name->isString());
  EXPECT_EQ(*name->asString(), "iPhone 4S");
  EXPECT_EQ(copy()("no-such-capability"), nullptr);

  // Another model, another table.
  useModel("iPod4,1");
  EXPECT_FALSE(has()("camera-flash"));
  EXPECT_FALSE(has()("telephony"));
  EXPECT_TRUE(has()("wifi"));
  EXPECT_EQ(*copy()("marketing-name")->asString(), "iPod touch");
}

TEST_F(PrivateFrameworksTest, TelephonyAnswersTheProfilesCarrierAndSwitchesDataThroughTheOwner) {
  useModel("iPhone3,1");
  EXPECT_EQ(CTTelephonyNetworkInfo::create(), nullptr);
  EXPECT_EQ(
      kg::resolvePrivateFunction(kCoreTelephonyPath, "CTRegistrationSetCellularDataIsEnabled"),
      nullptr);

  install(kCoreTelephonyPath);
  kg::device::RadioOwner owner;
  auto info = CTTelephonyNetworkInfo::create();
  ASSERT_TRUE(info);
  auto carrier = info->subscriberCellularProvider();
  ASSERT_TRUE(carrier);
  EXPECT_EQ(carrier->carrierName(), "Kestrel Mobile");
  EXPECT_EQ(carrier->mobileCountryCode(), "310");
  EXPECT_EQ(carrier->mobileNetworkCode(), "410");

  auto get = kg::resolvePrivateFunctionAs<CTRegistrationGetCellularDataIsEnabledFunction>(
      kCoreTelephonyPath, "CTRegistrationGetCellularDataIsEnabled");
  auto set = kg::resolvePrivateFunctionAs<CTRegistrationSetCellularDataIsEnabledFunction>(
      kCoreTelephonyPath, "CTRegistrationSetCellularDataIsEnabled");
  ASSERT_TRUE(get && set);
  EXPECT_TRUE(get());
  set(false);
  EXPECT_TRUE(get());  // the change takes the model's delay
  kg::advanceVirtualClock(0.6);
  EXPECT_FALSE(get());

  // No cellular radio: no carrier, and the setter changes nothing.
  useModel("iPod4,1");
  EXPECT_EQ(info->subscriberCellularProvider(), nullptr);
  set(true);
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());
  EXPECT_FALSE(get());
}

TEST_F(PrivateFrameworksTest, AirplaneModeThroughSpringBoardServicesNeedsSpringBoard) {
  useModel("iPhone3,1");
  install(kUIKitLibraryPath);
  install(kSpringBoardServicesPath);
  auto port = kg::resolvePrivateFunctionAs<SBSSpringBoardServerPortFunction>(
      kUIKitLibraryPath, "SBSSpringBoardServerPort");
  auto setAirplane = kg::resolvePrivateFunctionAs<SBSetAirplaneModeEnabledFunction>(
      kSpringBoardServicesPath, "SBSetAirplaneModeEnabled");
  ASSERT_TRUE(port && setAirplane);
  EXPECT_EQ(port(), 0u);  // SpringBoard is not running
  setAirplane(port(), true);
  EXPECT_TRUE(kg::device::currentState().pendingRadioChanges.empty());

  kg::device::updateState([](kg::device::State& s) { s.springBoardPid = ::getpid(); });
  ASSERT_NE(port(), 0u);
  kg::device::RadioOwner owner;
  setAirplane(port(), true);
  kg::advanceVirtualClock(0.6);
  auto s = kg::device::currentState();
  EXPECT_TRUE(s.airplaneMode);
  EXPECT_FALSE(s.wifiEnabled);
}

TEST_F(PrivateFrameworksTest, TheBluetoothManagerIsFoundByNameAndPowersThroughTheOwner) {
  useModel("iPhone3,1");
  auto cls =
      std::dynamic_pointer_cast<BluetoothManagerClass>(NSClassFromString("BluetoothManager"));
  ASSERT_TRUE(cls);
  auto manager = cls->sharedInstance();
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager, cls->sharedInstance());
  kg::device::RadioOwner owner;
  EXPECT_FALSE(manager->powered());
  manager->setPowered(true);
  kg::advanceVirtualClock(0.4);
  EXPECT_FALSE(manager->powered());
  kg::advanceVirtualClock(0.2);
  EXPECT_TRUE(manager->powered());
  EXPECT_TRUE(manager->enabled());
}

}  // namespace
