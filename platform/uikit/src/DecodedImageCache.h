#pragma once
// Decoded pixels shared by every image read from the same file while the file
// stays unchanged (same inode, size, modification and change times), so that
// each opening of a page does not decode its images again.
#include <UIKit/UIImage.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string_view>

namespace kg::ui {

// The pixels last decoded from the file at `devicePath`, when a stat shows
// that file unchanged since and it had settled before it was read (see
// kg::isSettled); nullptr otherwise, and the file is to be opened.
std::shared_ptr<const Bitmap> keptDecodedImage(std::string_view devicePath);

// The pixels of the open file `fd`, opened from `devicePath` after `start`,
// from `decode` when the file is new or has changed since it was last decoded.
std::shared_ptr<const Bitmap> sharedDecodedImage(
    std::string_view devicePath, timespec start, int fd,
    const std::function<std::shared_ptr<const Bitmap>(int fd)>& decode);

}  // namespace kg::ui
