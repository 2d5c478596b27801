#pragma once
// Decoded pixels shared by every image read from the same file while the file
// stays unchanged (same inode, size, modification and change times), so that
// each opening of a page does not decode its images again.
#include <UIKit/UIImage.h>

#include <functional>
#include <memory>

namespace kg::ui {

// The pixels of the open file `fd`, from `decode` when the file is new or has
// changed since it was last decoded.
std::shared_ptr<const Bitmap> sharedDecodedImage(
    int fd, const std::function<std::shared_ptr<const Bitmap>(int fd)>& decode);

}  // namespace kg::ui
