// The Comm page on a simulated device: real SpringBoard, radio owner,
// assistant and widget, driven through kgsim on the device's virtual clock.
#include <PageOnDevice.h>

namespace {

enum Tag { kAirplane = 0, kData = 1, kBluetooth = 2, kWiFi = 4, kPhone = 5 };

class CommEndToEnd : public kg::plugin::testing::PageOnDevice {
 protected:
  CommEndToEnd() : PageOnDevice("Comm", "CommPlugin") {}
};

}  // namespace

TEST_F(CommEndToEnd, ConfirmationOffFlipsWiFiAndDataAndRedrawsLater) {
  boot("iPhone3,1", false);
  EXPECT_EQ(picture(kWiFi), "wifi_on.png");
  tapButton(kWiFi);
  EXPECT_TRUE(visibleSheets().empty());
  advance(1.5);
  EXPECT_FALSE(state().flag("wifiEnabled"));
  EXPECT_EQ(picture(kWiFi), "wifi_on.png");
  advance(0.5);
  EXPECT_EQ(picture(kWiFi), "wifi_off.png");

  tapButton(kData);
  advance(2);
  EXPECT_FALSE(state().flag("cellularData"));
  EXPECT_EQ(picture(kData), "data_off.png");
  tapButton(kData);
  advance(2);
  EXPECT_TRUE(state().flag("cellularData"));
  EXPECT_EQ(picture(kData), "data_on.png");
}

TEST_F(CommEndToEnd, AirplaneSheetEnablesAndDismissOnlyRedraws) {
  boot("iPhone3,1", true);
  tapButton(kAirplane);
  auto sheets = visibleSheets();
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].json->text("title"), "Airplane Mode");
  EXPECT_EQ(sheets[0].json->texts("buttonTitles"), (std::vector<std::string>{"Enable", "Dismiss"}));
  answerSheet("Enable");
  EXPECT_TRUE(visibleSheets().empty());
  advance(1);
  EXPECT_TRUE(state().flag("airplaneMode"));
  EXPECT_EQ(picture(kAirplane), "airplane_on.png");
  EXPECT_EQ(picture(kData), "data_on.png");
  advance(1);
  EXPECT_EQ(picture(kData), "data_off.png");
  EXPECT_EQ(picture(kWiFi), "wifi_on.png");
  advance(1);
  EXPECT_EQ(picture(kWiFi), "wifi_off.png");

  // Bluetooth's sheet, dismissed; the radio changes from Settings meanwhile,
  // and the redraw the press scheduled shows it.
  tapButton(kBluetooth);
  ASSERT_EQ(visibleSheets().size(), 1u);
  run({"radio", "bluetooth", "on"});
  answerSheet("Dismiss");
  advance(2.9);
  EXPECT_TRUE(state().flag("bluetoothPowered"));
  EXPECT_EQ(picture(kBluetooth), "bluetooth_off.png");
  advance(0.1);
  EXPECT_EQ(picture(kBluetooth), "bluetooth_on.png");
  EXPECT_TRUE(state().flag("airplaneMode"));
}

TEST_F(CommEndToEnd, TenTapsInASecondEndOnTheRadiosFinalState) {
  boot("iPhone3,1", false);
  auto wifi = button(kWiFi);
  ASSERT_TRUE(wifi);
  for (int i = 0; i < 10; ++i) {
    tap(*wifi);
    advance(0.09);
  }
  advance(3);
  const bool on = state().flag("wifiEnabled");
  EXPECT_EQ(picture(kWiFi), on ? "wifi_on.png" : "wifi_off.png");
}

TEST_F(CommEndToEnd, WithoutCellularDataAndPhoneAreDisabled) {
  for (const char* model : {"iPod1,1", "iPad2,1"}) {
    SCOPED_TRACE(model);
    boot(model, false);
    EXPECT_FALSE(enabled(kData));
    EXPECT_FALSE(enabled(kPhone));
    EXPECT_TRUE(enabled(kWiFi));
    EXPECT_EQ(picture(kData), "data_off.png");
    EXPECT_EQ(picture(kPhone), "phone_on.png");
    run({"shutdown"});
  }
}

TEST_F(CommEndToEnd, ThePhoneButtonDoesNothing) {
  boot("iPhone4,1", true);
  auto before = state();
  EXPECT_TRUE(enabled(kPhone));
  // The second row, reached by scrolling the page up.
  auto wifi = button(kWiFi);
  ASSERT_TRUE(wifi);
  const double x = wifi->centerX(), y = wifi->centerY();
  run({"drag", std::to_string(x), std::to_string(y + 20), std::to_string(x),
       std::to_string(y - 70)});
  auto phone = button(kPhone);
  ASSERT_TRUE(phone);
  ASSERT_LT(phone->centerY(), y + 20) << "the page did not scroll";
  tap(*phone);
  advance(3);
  EXPECT_TRUE(visibleSheets().empty());
  auto after = state();
  for (const char* field :
       {"airplaneMode", "cellularData", "bluetoothPowered", "locationServices", "wifiEnabled"})
    EXPECT_EQ(after.flag(field), before.flag(field)) << field;
}

TEST_F(CommEndToEnd, SnapshotsInBothThemes) {
  boot("iPhone3,1", false);
  auto plain = bytesOf(snapshotInTheme("Default", "comm-default"));
  auto frost = bytesOf(snapshotInTheme("Frost", "comm-frost"));
  EXPECT_GT(plain.size(), 1000u);
  EXPECT_GT(frost.size(), 1000u);
  EXPECT_NE(plain, frost);
}
