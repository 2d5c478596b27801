#pragma once
// A theme browser row's values: the preview and the four texts. Each setter
// stores its value; the row on screen (TBViewCell) also shows it.
#include <UIKit/UIImage.h>
#include <UIKit/UITableViewCell.h>

#include <memory>
#include <mutex>
#include <string>

class TBCustomCell : public UITableViewCell {
 public:
  const char* className() const override { return "TBCustomCell"; }

  std::shared_ptr<UIImage> preview() const;
  virtual void setPreview(std::shared_ptr<UIImage> preview);
  std::string cellThemeTitle() const;
  virtual void setCellThemeTitle(std::string title);
  std::string cellThemeAuthor() const;
  virtual void setCellThemeAuthor(std::string author);
  std::string cellThemeDescription() const;
  virtual void setCellThemeDescription(std::string description);
  std::string cellThemeURL() const;
  virtual void setCellThemeURL(std::string url);

 private:
  // The properties are atomic: each read and write is whole.
  mutable std::mutex mutex_;
  std::shared_ptr<UIImage> preview_;
  std::string title_, author_, description_, url_;
};
