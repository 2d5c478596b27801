/*
 * Writes real PNG files into a temporary device and checks what UIImage makes of them: the scale
 * taken from the name, pixels shared between loads until the file changes, and no image for what
 * cannot be decoded. Files are written through host paths and loaded through device paths, with
 * the fixture's host() turning one into the other. The last two tests check that device and screen
 * answers follow the stored profile, and that the shared application object can be swapped.
 */
#include <Foundation/NSBundle.h>
#include <Foundation/NSData.h>
#include <KGDevice/Profile.h>
#include <KGDeviceFiles/PlistFile.h>
#include <KGTesting/LoopbackServer.h>
#include <KGTesting/SettledFiles.h>
#include <cairo.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <functional>

#include "TestSupport.h"

namespace {

// Fills the image with one opaque colour, red by default and yellow with green at 1, so two files
// of equal size can be told apart by a pixel. The asserts here end only this helper; the calling
// test runs on, marked as failed.
void writePNG(const std::filesystem::path& file, int width, int height, double green = 0) {
  std::filesystem::create_directories(file.parent_path());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 1, green, 0, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  ASSERT_EQ(cairo_surface_write_to_png(surface, file.c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(surface);
}

// A valid 1-bit grey PNG of the given size: small on disk, huge when decoded.
void writeBigPNG(const std::filesystem::path& file, std::uint32_t side) {
  // Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while
  // the checksum covers type and data, which is why the two are joined first.
  auto chunk = [](std::string& out, const char* type, const std::string& data) {
    // Most significant byte first, as PNG wants: 13 becomes 00 00 00 0d.
    auto be = [&](std::uint32_t v) {
      for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    be(static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type) + data;
    out += typed;
    be(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  };
  std::string header;
  for (std::uint32_t v : {side, side}) {
    for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<char>((v >> shift) & 0xff));
  }
  // The explicit length is needed because the text holds zero bytes, at which a plain conversion
  // would stop. With the two sides this makes the 13 bytes of an IHDR.
  header += std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, no interlace
  // Each row is a filter byte plus one bit per pixel, rounded up to bytes. Side 64 gives 64 rows
  // of 9, 576 bytes; side 20000 gives 20000 rows of 2501, about 50 MB of zeros that pack very
  // small. At 4 bytes a pixel the latter would decode to 1.6 GB.
  std::string rows(static_cast<std::size_t>(side) * (1 + (side + 7) / 8), '\0');
  // Room for the worst case. compress replaces it with the length really used, and the string is
  // cut to that before it becomes the IDAT data.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::string packed(packedSize, '\0');
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                     reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size())),
            Z_OK);
  packed.resize(packedSize);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << png;
}

class Images : public ::testing::Test {
 protected:
  kg::testing::TemporaryDevice device;
  // Drops the leading slash, because joining an absolute path would replace the root instead of
  // extending it: "/Library/Art" becomes "Library/Art" under the device root. The path must
  // therefore start with a slash.
  std::filesystem::path host(const std::string& devicePath) {
    return device.root() / devicePath.substr(1);
  }
};

TEST_F(Images, ReadsPNGFilesWithTheirScale) {
  writePNG(host("/Library/Art/plain.png"), 60, 56);
  writePNG(host("/Library/Art/sharp@2x.png"), 120, 112);
  auto plain = UIImage::imageWithContentsOfFile("/Library/Art/plain.png");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->size(), CGSizeMake(60, 56));
  EXPECT_EQ(plain->scale(), 1);
  EXPECT_EQ(plain->filePath(), "/Library/Art/plain.png");
  EXPECT_EQ(plain->bitmap().width, 60);
  auto sharp = UIImage::imageWithContentsOfFile("/Library/Art/sharp@2x.png");
  ASSERT_TRUE(sharp);
  // 120 by 112 pixels at scale 2 are 60 by 56 points, the same size as the plain image.
  EXPECT_EQ(sharp->size(), CGSizeMake(60, 56));
  EXPECT_EQ(sharp->scale(), 2);
}

TEST_F(Images, PrefersTheDoubleScaleVariantOnARetinaScreen) {
  writePNG(host("/Library/Art/lock.png"), 60, 56);
  writePNG(host("/Library/Art/lock@2x.png"), 120, 112);
  ASSERT_EQ(UIScreen::mainScreen()->scale(), 2);
  // Asks for the plain name and gets the @2x file, whose path the image then reports.
  auto image = UIImage::imageWithContentsOfFile("/Library/Art/lock.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->filePath(), "/Library/Art/lock@2x.png");
  EXPECT_EQ(image->size(), CGSizeMake(60, 56));

  // A profile with a scale 1 screen. The same request now has to give the plain file, so the
  // choice is made at each load.
  auto profile = *kg::device::presetProfile("iPod1,1");
  ASSERT_TRUE(kg::device::writeProfile(profile));
  ASSERT_EQ(UIScreen::mainScreen()->scale(), 1);
  image = UIImage::imageWithContentsOfFile("/Library/Art/lock.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->filePath(), "/Library/Art/lock.png");
}

TEST_F(Images, ShareDecodedPixelsUntilTheFileChanges) {
  const auto file = host("/Library/Art/shared.png");
  writePNG(file, 60, 56);
  auto first = UIImage::imageWithContentsOfFile("/Library/Art/shared.png");
  auto second = UIImage::imageWithContentsOfFile("/Library/Art/shared.png");
  ASSERT_TRUE(first && second);
  // Compares addresses: both images use one decoded bitmap, not two equal ones.
  EXPECT_EQ(&first->bitmap(), &second->bitmap());

  // Replaced whole, as the theme browser and installers do, and rewritten in place.
  writePNG(file.string() + ".new", 30, 28);
  // Puts a different file under the old name in one step, while the write further down changes the
  // file itself. The widths 60, 30 and 10 tell which version was decoded.
  std::filesystem::rename(file.string() + ".new", file);
  auto replaced = UIImage::imageWithContentsOfFile("/Library/Art/shared.png");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->bitmap().width, 30);
  writePNG(file, 10, 8);
  auto rewritten = UIImage::imageWithContentsOfFile("/Library/Art/shared.png");
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->bitmap().width, 10);
  // An image already handed out keeps the pixels it was loaded with.
  EXPECT_EQ(first->bitmap().width, 60);

  std::filesystem::remove(file);
  EXPECT_EQ(UIImage::imageWithContentsOfFile("/Library/Art/shared.png"), nullptr);
}

// Pixels of a file unchanged for a while are found with a stat alone; each
// change of such a file must still be seen at the next load.
TEST_F(Images, KeptPixelsGiveWayToEveryChangeOfTheirFile) {
  namespace fs = std::filesystem;
  // One way a file can change, and whether a load afterwards should still give an image.
  struct Change {
    const char* name;
    std::function<void(const fs::path&)> apply;
    bool loads;
  };
  // The first pixel as one number, or 0 without an image. The files are one solid colour, so one
  // pixel speaks for all.
  auto pixel = [](const std::shared_ptr<UIImage>& image) {
    return image ? *reinterpret_cast<const std::uint32_t*>(image->bitmap().data.data()) : 0;
  };
  // The first two changes keep the 60 by 56 size and alter only the colour, so the dimensions
  // cannot give them away. The link leads to a perfectly good PNG, but one outside the device, and
  // so must load as none.
  const std::vector<Change> changes{
      {"rewritten@2x.png", [](const fs::path& file) { writePNG(file, 60, 56, 1); }, true},
      {"replaced@2x.png",
       [](const fs::path& file) {
         writePNG(file.string() + ".new", 60, 56, 1);
         fs::rename(file.string() + ".new", file);
       },
       true},
      {"removed@2x.png", [](const fs::path& file) { fs::remove(file); }, false},
      {"linked-out@2x.png",
       [&](const fs::path& file) {
         writePNG(device.outside() / "outside.png", 60, 56, 1);
         fs::remove(file);
         fs::create_symlink(device.outside() / "outside.png", file);
       },
       false},
  };
  // All files are written before the wait below, so one wait serves for all of them.
  for (const auto& change : changes)
    writePNG(host(std::string("/Library/Art/") + change.name), 60, 56);
  std::vector<fs::path> files;
  for (const auto& change : changes)
    files.push_back(host(std::string("/Library/Art/") + change.name));
  ASSERT_TRUE(kg::testing::waitUntilSettled(files));
  for (const auto& change : changes) {
    const std::string path = std::string("/Library/Art/") + change.name;
    auto first = UIImage::imageWithContentsOfFile(path);
    auto kept = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(first && kept) << change.name;
    // Shows that kept pixels were in use before the change; without this, a loader that decoded
    // every time would pass as well.
    EXPECT_EQ(&first->bitmap(), &kept->bitmap()) << change.name;
    const auto before = pixel(first);
    change.apply(host(path));
    auto changed = UIImage::imageWithContentsOfFile(path);
    EXPECT_EQ(changed != nullptr, change.loads) << change.name;
    if (changed) {
      EXPECT_NE(pixel(changed), before) << change.name;
    }
  }
}

TEST_F(Images, MissingOrUndecodableFilesGiveNothing) {
  EXPECT_EQ(UIImage::imageWithContentsOfFile("/Library/Art/none.png"), nullptr);
  EXPECT_EQ(UIImage::imageWithContentsOfFile(""), nullptr);
  std::filesystem::create_directories(host("/Library/Art"));
  std::ofstream(host("/Library/Art/broken.png")) << "not a png";
  EXPECT_EQ(UIImage::imageWithContentsOfFile("/Library/Art/broken.png"), nullptr);
  // A folder, despite its name.
  std::filesystem::create_directories(host("/Library/Art/folder.png"));
  EXPECT_EQ(UIImage::imageWithContentsOfFile("/Library/Art/folder.png"), nullptr);
  EXPECT_EQ(UIImage::imageWithContentsOfFile("/../../etc/passwd"), nullptr);
}

TEST_F(Images, AnImageTooLargeToDecodeOrAFifoLoadsAsNone) {
  writeBigPNG(host("/Library/Art/big.png"), 20000);
  // Made by the same writer as the big one. That it loads shows the other is turned down for its
  // size and not its format.
  writeBigPNG(host("/Library/Art/fits.png"), 64);
  EXPECT_EQ(UIImage::imageWithContentsOfFile("/Library/Art/big.png"), nullptr);
  auto fits = UIImage::imageWithContentsOfFile("/Library/Art/fits.png");
  ASSERT_NE(fits, nullptr);
  EXPECT_EQ(fits->size().width, 64);
  // Opening a pipe that nobody writes to would normally block, so the load has to return without
  // waiting for data.
  ASSERT_EQ(mkfifo(host("/Library/Art/fifo.png").c_str(), 0644), 0);
  EXPECT_EQ(UIImage::imageWithContentsOfFile("/Library/Art/fifo.png"), nullptr);
}

// A download decodes under the same rules as a file: the PNG at scale 1,
// none for what is no PNG or too large to decode.
TEST_F(Images, ImagesFromDownloadedData) {
  writePNG(host("/Library/Art/preview.png"), 80, 60);
  writeBigPNG(host("/Library/Art/big.png"), 20000);
  // Reads by device path and expects the file to exist, so the two writes above come first.
  auto bytes = [&](const char* devicePath) {
    auto data = kg::readFileBytes(devicePath);
    return std::string(data->begin(), data->end());
  };
  kg::testing::LoopbackServer server;
  server.serve("/preview.png", bytes("/Library/Art/preview.png"), "image/png");
  server.serve("/big.png", bytes("/Library/Art/big.png"), "image/png");
  // 60 bytes cover the signature and the header chunk, 8 + 25, so the start is a valid PNG but the
  // file ends too early.
  server.serve("/cut.png", bytes("/Library/Art/preview.png").substr(0, 60), "image/png");
  // Served as image/png like the others: the bytes decide, not the declared type.
  server.serve("/page.png", "<html>not a picture</html>", "image/png");

  auto data = NSData::dataWithContentsOfURL(NSURL::URLWithString(server.url("/preview.png")));
  ASSERT_TRUE(data);
  auto preview = UIImage::imageWithData(*data);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->size().width, 80);
  EXPECT_EQ(preview->size().height, 60);
  EXPECT_EQ(preview->scale(), 1);
  // No file stands behind a download, so there is no path to report.
  EXPECT_TRUE(preview->filePath().empty());
  for (const char* path : {"/big.png", "/cut.png", "/page.png"}) {
    SCOPED_TRACE(path);
    auto fetched = NSData::dataWithContentsOfURL(NSURL::URLWithString(server.url(path)));
    // The fetch itself succeeds, so a missing image below comes from the decoding.
    ASSERT_TRUE(fetched);
    EXPECT_EQ(UIImage::imageWithData(*fetched), nullptr);
  }
  EXPECT_EQ(UIImage::imageWithData({}), nullptr);
}

TEST_F(Images, ResizableCopiesKeepThePixelsAndCarryTheCaps) {
  writePNG(host("/System/Library/WeeAppPlugins/Kestrelgate.bundle/WeeAppBackground@2x.png"), 40,
           200);
  auto image = UIImage::imageWithContentsOfFile(
      "/System/Library/WeeAppPlugins/Kestrelgate.bundle/WeeAppBackground@2x.png");
  ASSERT_TRUE(image);
  // Insets are in points, like the size. Of 20 by 100 points the caps take 8 across and 70 down,
  // leaving a middle of 12 by 30 to stretch.
  auto stretchable = image->resizableImageWithCapInsets(UIEdgeInsetsMake(35, 4, 35, 4));
  EXPECT_TRUE(stretchable->isResizable());
  EXPECT_EQ(stretchable->capInsets(), UIEdgeInsetsMake(35, 4, 35, 4));
  EXPECT_EQ(stretchable->size(), CGSizeMake(20, 100));
  EXPECT_EQ(stretchable->filePath(), image->filePath());
  // The caps belong to the copy; the image it was made from is unchanged.
  EXPECT_FALSE(image->isResizable());

  auto view = kg::initWith<UIImageView>(&UIImageView::initWithImage, stretchable);
  // The view takes its first size from the image. A later setFrame changes the view and leaves the
  // image as it was.
  EXPECT_EQ(view->frame(), CGRectMake(0, 0, 20, 100));
  view->setFrame(CGRectMake(0, 0, 318, 100));
  EXPECT_EQ(view->image(), stretchable);
  EXPECT_FALSE(view->isUserInteractionEnabled());
}

TEST_F(Images, ImageNamedLooksInTheMainBundle) {
  // Has to come before the lookup, which searches this folder. "Default" is given without an
  // extension and still finds Default.png.
  kg::setMainBundlePath("/Applications/KestrelgatePrefs.app");
  writePNG(host("/Applications/KestrelgatePrefs.app/Default.png"), 320, 480);
  auto image = UIImage::imageNamed("Default");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->filePath(), "/Applications/KestrelgatePrefs.app/Default.png");
  EXPECT_EQ(UIImage::imageNamed("Missing.png"), nullptr);
}

TEST(Device, AnswersFromTheProfile) {
  kg::testing::TemporaryDevice device;
  // Fetched once and kept across the profile change below: the same object must give the new
  // answers.
  auto current = UIDevice::currentDevice();
  EXPECT_EQ(current->model(), "iPhone");
  EXPECT_EQ(current->systemVersion(), "5.0.1");
  EXPECT_EQ(current->userInterfaceIdiom(), UIUserInterfaceIdiomPhone);
  EXPECT_EQ(UIScreen::mainScreen()->bounds(), CGRectMake(0, 0, 320, 480));
  EXPECT_EQ(UIScreen::mainScreen()->applicationFrame(), CGRectMake(0, 20, 320, 460));

  auto pad = *kg::device::presetProfile("iPad2,1");
  pad.uniqueIdentifier = "0123456789abcdef0123456789abcdef01234567";
  ASSERT_TRUE(kg::device::writeProfile(pad));
  EXPECT_EQ(current->model(), "iPad");
  EXPECT_EQ(current->userInterfaceIdiom(), UIUserInterfaceIdiomPad);
  EXPECT_EQ(current->uniqueIdentifier(), pad.uniqueIdentifier);
  EXPECT_EQ(UIScreen::mainScreen()->scale(), pad.screenScale);

  EXPECT_EQ(current->orientation(), UIDeviceOrientationPortrait);
  current->setOrientation(UIDeviceOrientationLandscapeLeft);
  EXPECT_EQ(current->orientation(), 3);
  // Not an orientation, so it is ignored and the last good one, 3, stays.
  current->setOrientation(9);
  EXPECT_EQ(current->orientation(), 3);
  // The device object is shared by the whole process, so it is turned back for the tests that
  // follow.
  current->setOrientation(UIDeviceOrientationPortrait);
}

TEST(Application, SharedObjectCanBeReplaced) {
  // The first call provides an application, and later calls return that same object until another
  // is set.
  auto plain = UIApplication::sharedApplication();
  ASSERT_TRUE(plain);
  EXPECT_EQ(UIApplication::sharedApplication(), plain);
  struct Board : UIApplication {};
  auto board = std::make_shared<Board>();
  UIApplication::setSharedApplication(board);
  EXPECT_EQ(UIApplication::sharedApplication(), board);
  // Null takes the replacement out again, so the next call must not return it.
  UIApplication::setSharedApplication(nullptr);
  EXPECT_NE(UIApplication::sharedApplication(), board);
}

}  // namespace
