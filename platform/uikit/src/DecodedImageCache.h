#pragma once
// Decoded pixels shared by every image read from the same file while the file
// stays unchanged (same inode, size, modification and change times), so that
// each opening of a page does not decode its images again.
#include <UIKit/UIImage.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace kg::ui {

// The pixels of the file at `hostPath`, from `decode` when the file is new or
// changed since it was last decoded; nothing when it is no regular file.
std::shared_ptr<const Bitmap> sharedDecodedImage(
    const std::filesystem::path& hostPath,
    const std::function<std::shared_ptr<const Bitmap>(const std::filesystem::path&)>& decode);

}  // namespace kg::ui
