#include "TBCustomCell.h"

std::shared_ptr<UIImage> TBCustomCell::preview() const {
  std::lock_guard lock(mutex_);
  return preview_;
}

void TBCustomCell::setPreview(std::shared_ptr<UIImage> preview) {
  std::lock_guard lock(mutex_);
  preview_ = std::move(preview);
}

std::string TBCustomCell::cellThemeTitle() const {
  std::lock_guard lock(mutex_);
  return title_;
}

void TBCustomCell::setCellThemeTitle(std::string title) {
  std::lock_guard lock(mutex_);
  title_ = std::move(title);
}

std::string TBCustomCell::cellThemeAuthor() const {
  std::lock_guard lock(mutex_);
  return author_;
}

void TBCustomCell::setCellThemeAuthor(std::string author) {
  std::lock_guard lock(mutex_);
  author_ = std::move(author);
}

std::string TBCustomCell::cellThemeDescription() const {
  std::lock_guard lock(mutex_);
  return description_;
}

void TBCustomCell::setCellThemeDescription(std::string description) {
  std::lock_guard lock(mutex_);
  description_ = std::move(description);
}

std::string TBCustomCell::cellThemeURL() const {
  std::lock_guard lock(mutex_);
  return url_;
}

void TBCustomCell::setCellThemeURL(std::string url) {
  std::lock_guard lock(mutex_);
  url_ = std::move(url);
}
