#pragma once
// The least an opening of the widget must do, done once and plainly: read the
// widget's three settings files, build every page afresh as a plain tree of
// the views the real opening shows (their frames and texts), find each
// picture through the theme rule (one look at its file), and, for the pages
// that show them, read the radio state once for Comm and ask the host once
// for what Vitals shows: its settings file, the interface list and the
// counters of the interfaces behind the phone's, three file systems' sizes
// and the load averages.
#include <UIKit/UIView.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kg::bench {

class OpeningFloor {
 public:
  // Takes the shape of the views under `shown` (an open Notification Center)
  // on the current device, and its pages from the enabled list.
  explicit OpeningFloor(const UIView& shown);
  ~OpeningFloor();
  OpeningFloor(const OpeningFloor&) = delete;
  OpeningFloor& operator=(const OpeningFloor&) = delete;

  // One opening; throws when a file or a host query fails.
  void open();
  std::size_t viewCount() const { return views_.size(); }
  std::size_t pictureCount() const;

 private:
  struct ShownView {
    int parent = -1;  // index of the parent, -1 for the top
    CGRect frame{};
    std::string text;
    std::filesystem::path picture;  // the host file of its image, if any
  };
  void readHost();

  std::vector<ShownView> views_;
  bool radios_ = false;
  bool host_ = false;
  std::filesystem::path root_;
  int loadAverages_ = -1;
  int routes_ = -1;
  int addressChanges_ = -1;
  int links_ = -1;
  std::vector<int> interfaces_;
  unsigned sequence_ = 0;
};

}  // namespace kg::bench
