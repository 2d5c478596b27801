/*
 * Walks a view tree depth first and writes one line for each kind of view it recognises. describe
 * passes each view's window position down to its subviews and shares one output stream with them,
 * so a parent's line comes before its children's and siblings keep their subview order. Views of
 * other kinds write nothing themselves, but their subviews are still visited.
 */
#include "ViewText.h"

#include <UIKit/UIActionSheet.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIButton.h>
#include <UIKit/UIImage.h>
#include <UIKit/UIImageView.h>
#include <UIKit/UILabel.h>
#include <UIKit/UIPageControl.h>

#include <cstdio>
#include <sstream>

namespace kg::springboard {
namespace {

std::string rect(const CGRect& r) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g, %g)", r.origin.x, r.origin.y, r.size.width,
                r.size.height);
  return buf;
}

// A newline becomes a backslash and an "n", which keeps the view on one line of output.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " | ") + w;
  return out;
}

// The comparisons are strict, so rectangles that merely touch do not intersect: on a screen 320
// wide, a view starting at x = 320 counts as off screen.
bool intersects(const CGRect& a, const CGRect& b) {
  return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
         a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

void describe(const UIView& view, CGPoint origin, const CGRect& screen, std::ostringstream& out) {
  if (view.isHidden()) return;
  CGRect frame = view.frame();
  CGRect inWindow{{origin.x + frame.origin.x, origin.y + frame.origin.y}, frame.size};
  std::string where =
      " at " + rect(inWindow) + (intersects(inWindow, screen) ? "" : " (off screen)");
  // An empty label matches no later branch either, so it writes no line, but its subviews are
  // still walked.
  if (auto label = dynamic_cast<const UILabel*>(&view); label && !label->text().empty()) {
    out << "label " << quoted(label->text()) << where << "\n";
  } else if (auto button = dynamic_cast<const UIButton*>(&view)) {
    out << "button";
    if (!button->currentTitle().empty()) out << " " << quoted(button->currentTitle());
    if (auto image = button->currentImage()) out << " image " << image->filePath();
    if (!button->isEnabled()) out << " (disabled)";
    out << where << "\n";
  } else if (auto imageView = dynamic_cast<const UIImageView*>(&view);
             imageView && imageView->image()) {
    out << "image " << imageView->image()->filePath() << where << "\n";
  } else if (auto dots = dynamic_cast<const UIPageControl*>(&view)) {
    // currentPage counts from zero: page 0 of 3 is written as "1 of 3".
    out << "page dots " << dots->currentPage() + 1 << " of " << dots->numberOfPages() << where
        << "\n";
  } else if (auto sheet = dynamic_cast<const UIActionSheet*>(&view)) {
    out << "sheet " << quoted(sheet->title()) << ": " << joined(sheet->buttonTitles()) << "\n";
    // The button titles are already in the line above; going on into the subviews would list the
    // same buttons again.
    return;
  } else if (auto alert = dynamic_cast<const UIAlertView*>(&view)) {
    out << "alert " << quoted(alert->title()) << ": " << joined(alert->buttonTitles()) << "\n";
    return;
  }
  // Subview frames are in the parent's bounds coordinates, so a scrolled bounds origin has to be
  // subtracted. A view at y = 100 scrolled by 30 puts a subview with y = 50 at 100 - 30 + 50 =
  // 120.
  CGPoint inner{inWindow.origin.x - view.bounds().origin.x,
                inWindow.origin.y - view.bounds().origin.y};
  for (const auto& subview : view.subviews()) describe(*subview, inner, screen, out);
}

}  // namespace

std::string describeVisibleContent(const UIView& window) {
  std::ostringstream out;
  CGRect screen = window.bounds();
  for (const auto& subview : window.subviews()) describe(*subview, {0, 0}, screen, out);
  return out.str();
}

}  // namespace kg::springboard
