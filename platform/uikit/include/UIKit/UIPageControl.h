#pragma once
// Page dots. A tap on the right half of the control goes to the next page
// and on the left half to the previous one, each sending value changed when
// the page changes.
#include <UIKit/UIControl.h>

class UIPageControl : public UIControl {
 public:
  const char* className() const override { return "UIPageControl"; }

  int numberOfPages() const { return numberOfPages_; }
  // Negative counts as 0; the current page is kept within the new range.
  void setNumberOfPages(int pages);
  int currentPage() const { return currentPage_; }
  // Kept within 0 and numberOfPages - 1 (0 without pages).
  void setCurrentPage(int page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }

  // The dots are 7 points wide, 16 points apart from centre to centre.
  CGSize sizeForNumberOfPages(int pages) const;
  // Where dot `index` is drawn, in the control's coordinates.
  CGRect rectForDotAtIndex(int index) const;

  // The current page's dot bright, the others faint, all white.
  void drawRect(kg::ui::DrawingContext& context, const CGRect& rect) override;
  void dumpFields(kg::ui::DumpFields& fields) const override;
  std::optional<kg::ui::TextLine> dumpText() const override;

 protected:
  void touchEndedInside(const UITouch& touch) override;

 private:
  int numberOfPages_ = 0;
  int currentPage_ = 0;
  bool hidesForSinglePage_ = false;
};
