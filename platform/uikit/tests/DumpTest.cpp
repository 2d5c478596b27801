/*
 * Pins down the two dumps of a view tree. dumpJSON is compared down to key order and spacing and
 * includes hidden views; dumpText gives a line for each visible thing that has something to say,
 * placed in window points and marked when disabled or off screen. Each test builds a small tree,
 * dumps it and compares the text, so a change of wording, number format or default value has to be
 * made here as well. Expected positions in the text dump are sums of the frames on the way up to
 * the window.
 */
#include "TestSupport.h"

namespace {

// Stands for a view class defined outside the library: its className is what the dump must print
// as "class", not the name of the base.
class ThemedPage : public UIView {
 public:
  const char* className() const override { return "ThemedPage"; }
};

TEST(Dump, SmallTreeMatchesTheExpectedDocument) {
  auto root = kg::initWithFrame<UIView>(CGRectMake(1, 0, 318, 100));
  auto strip = kg::initWithFrame<UIScrollView>(CGRectMake(1, 0, 320, 100));
  strip->setContentSize({640, 100});
  strip->setPagingEnabled(true);
  // The second 320-point page of the 640-point content. The offset has to show up twice in the
  // dump, as contentOffset and as boundsOrigin, because scrolling moves the bounds.
  strip->setContentOffset({320, 0});
  root->addSubview(strip);
  auto page = kg::initWithFrame<ThemedPage>(CGRectMake(320, 0, 320, 90));
  // A layer entry is printed for this page and for the scroll view, which clips without being told
  // to. The root and the button leave their layers alone and have no such entry.
  page->layer()->setCornerRadius(5);
  page->layer()->setMasksToBounds(true);
  strip->addSubview(page);
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setFrame(CGRectMake(7, 10, 60, 56));
  button->setTag(4);
  button->setTitle("Torch", UIControlStateNormal);
  button->setEnabled(false);
  page->addSubview(button);
  auto dots = kg::initWithFrame<UIPageControl>(CGRectMake(145, 85, 30, 12));
  // A clear colour is still a colour: it prints as four zeros, while a view with no background
  // prints null.
  dots->setBackgroundColor(UIColor::clearColor());
  dots->setNumberOfPages(2);
  dots->setCurrentPage(1);
  // Hiding does not drop a view from the JSON; it only turns its "hidden" to true.
  dots->setHidden(true);
  root->addSubview(dots);
  // A label starts out different from a plain view: the expected text has it ignoring touches and
  // with a white background, though neither is set here.
  auto label = kg::initWithFrame<UILabel>(CGRectMake(0, 20, 320, 60));
  // Here \n is a real line break. In the raw string below it is a backslash and an n, the escaped
  // form JSON needs.
  label->setText("There are no plugins enabled \n for Kestrelgate Pro.");
  label->setFont(UIFont::systemFontOfSize(15));
  label->setTextAlignment(UITextAlignmentCenter);
  label->setTextColor(UIColor::whiteColor());
  label->setShadowColor(UIColor::blackColor());
  label->setShadowOffset({0, 1});
  label->setNumberOfLines(3);
  label->setAlpha(0.5);
  root->addSubview(label);

  // Compared as one string, so indentation and the line break after the last brace count too.
  // Whole numbers print without a fraction and an empty subview list stays on one line.
  const char* expected = R"({
  "class": "UIView",
  "frame": [1, 0, 318, 100],
  "boundsOrigin": [0, 0],
  "hidden": false,
  "alpha": 1,
  "tag": 0,
  "userInteractionEnabled": true,
  "backgroundColor": null,
  "subviews": [
    {
      "class": "UIScrollView",
      "frame": [1, 0, 320, 100],
      "boundsOrigin": [320, 0],
      "hidden": false,
      "alpha": 1,
      "tag": 0,
      "userInteractionEnabled": true,
      "backgroundColor": null,
      "layer": {"cornerRadius": 0, "masksToBounds": true, "borderWidth": 0, "borderColor": [0, 0, 0, 1]},
      "contentSize": [640, 100],
      "contentOffset": [320, 0],
      "pagingEnabled": true,
      "bounces": true,
      "scrollEnabled": true,
      "subviews": [
        {
          "class": "ThemedPage",
          "frame": [320, 0, 320, 90],
          "boundsOrigin": [0, 0],
          "hidden": false,
          "alpha": 1,
          "tag": 0,
          "userInteractionEnabled": true,
          "backgroundColor": null,
          "layer": {"cornerRadius": 5, "masksToBounds": true, "borderWidth": 0, "borderColor": [0, 0, 0, 1]},
          "subviews": [
            {
              "class": "UIButton",
              "frame": [7, 10, 60, 56],
              "boundsOrigin": [0, 0],
              "hidden": false,
              "alpha": 1,
              "tag": 4,
              "userInteractionEnabled": true,
              "backgroundColor": null,
              "enabled": false,
              "highlighted": false,
              "selected": false,
              "buttonType": 0,
              "title": "Torch",
              "image": null,
              "backgroundImage": null,
              "subviews": []
            }
          ]
        }
      ]
    },
    {
      "class": "UIPageControl",
      "frame": [145, 85, 30, 12],
      "boundsOrigin": [0, 0],
      "hidden": true,
      "alpha": 1,
      "tag": 0,
      "userInteractionEnabled": true,
      "backgroundColor": [0, 0, 0, 0],
      "enabled": true,
      "highlighted": false,
      "selected": false,
      "numberOfPages": 2,
      "currentPage": 1,
      "subviews": []
    },
    {
      "class": "UILabel",
      "frame": [0, 20, 320, 60],
      "boundsOrigin": [0, 0],
      "hidden": false,
      "alpha": 0.5,
      "tag": 0,
      "userInteractionEnabled": false,
      "backgroundColor": [1, 1, 1, 1],
      "text": "There are no plugins enabled \n for Kestrelgate Pro.",
      "font": {"name": "Helvetica", "size": 15},
      "textColor": [1, 1, 1, 1],
      "shadowColor": [0, 0, 0, 1],
      "shadowOffset": [0, 1],
      "textAlignment": 1,
      "numberOfLines": 3,
      "subviews": []
    }
  ]
}
)";
  EXPECT_EQ(kg::ui::dumpJSON(*root), expected);
}

TEST(Dump, ImagesSheetsAndAlertsShowWhatTheyCarry) {
  // 8 by 4 pixels at 4 bytes each: 32 bytes a row, 128 in all. At scale 2 that makes the size of 4
  // by 2 points looked for below.
  auto bitmap =
      std::make_shared<kg::ui::Bitmap>(kg::ui::Bitmap{8, 4, 32, std::vector<std::uint8_t>(128)});
  auto image = UIImage::imageWithBitmap(bitmap, 2)->resizableImageWithCapInsets({1, 2, 1, 2});
  auto view = kg::initWith<UIImageView>(&UIImageView::initWithImage, image);
  // A pattern colour has no four components to print, so the dump describes its image instead.
  view->setBackgroundColor(UIColor::colorWithPatternImage(image));
  std::string dump = kg::ui::dumpJSON(*view);
  EXPECT_NE(
      dump.find(R"("image": {"path": "", "size": [4, 2], "scale": 2, "capInsets": [1, 2, 1, 2]})"),
      std::string::npos)
      << dump;
  EXPECT_NE(dump.find(R"("backgroundColor": {"patternImage": {"path": "")"), std::string::npos);

  // The cancel title is passed before the destructive one, but the sheet lists the destructive
  // button first: "Lock iPhone", then "Dismiss".
  auto sheet = UIActionSheet::initWithTitle("Lock", {}, "Dismiss", "Lock iPhone");
  dump = kg::ui::dumpJSON(*sheet);
  EXPECT_NE(dump.find(R"("title": "Lock",)"), std::string::npos) << dump;
  EXPECT_NE(dump.find(R"("buttonTitles": ["Lock iPhone", "Dismiss"],)"), std::string::npos);
  // An alert keeps its cancel button in front of the others, the reverse of the sheet above.
  auto alert = UIAlertView::initWithTitle("Reset Plugin Order?", "Sure?", {}, "Cancel", {"Reset"});
  dump = kg::ui::dumpJSON(*alert);
  EXPECT_NE(dump.find(R"("message": "Sure?",)"), std::string::npos) << dump;
  EXPECT_NE(dump.find(R"("buttonTitles": ["Cancel", "Reset"],)"), std::string::npos);
}

TEST(Dump, NumbersAreShortAndTextIsEscaped) {
  // Enough digits to read the same double back, and no more.
  EXPECT_EQ(kg::ui::jsonNumber(81.35593220338983), "81.35593220338983");
  // The sign of a negative zero is dropped, so equal positions give equal text.
  EXPECT_EQ(kg::ui::jsonNumber(-0.0), "0");
  // The product overflows to infinity, which JSON cannot write as a number.
  EXPECT_EQ(kg::ui::jsonNumber(1e300 * 1e300), "null");
  EXPECT_EQ(kg::ui::jsonString("a\"b\\c\x01"), R"("a\"b\\c\u0001")");
}

}  // namespace

namespace {

// A window with one of each kind of view that says something, some of them
// out of sight.
TEST(DumpText, OneLinePerVisibleThingInWindowPoints) {
  kg::testing::TemporaryDevice device;
  auto window = kg::test::makeWindow();
  // Shifts everything on the page by (10, 20): the label at (5, 5) is expected at (15, 25).
  auto page = kg::initWithFrame<UIView>(CGRectMake(10, 20, 300, 100));
  window->addSubview(page);
  auto label = kg::initWithFrame<UILabel>(CGRectMake(5, 5, 100, 20));
  // The break is printed escaped, which keeps the label on one line of the dump.
  label->setText("Two\nlines");
  page->addSubview(label);
  page->addSubview(kg::initWithFrame<UILabel>(CGRectMake(0, 0, 10, 10)));  // empty: no line
  auto button = UIButton::buttonWithType(UIButtonTypeCustom);
  button->setFrame(CGRectMake(110, 5, 60, 56));
  button->setTitle("Torch", UIControlStateNormal);
  button->setEnabled(false);
  page->addSubview(button);
  auto plain = UIButton::buttonWithType(UIButtonTypeCustom);
  // Comes to x 410 in the window, past its right edge, so the line is still given but marked off
  // screen. With no title, the button is told by its accessibility label.
  plain->setFrame(CGRectMake(400, 0, 10, 10));
  plain->setAccessibilityLabel("Lock");
  page->addSubview(plain);
  auto dots = kg::initWithFrame<UIPageControl>(CGRectMake(0, 80, 300, 20));
  dots->setNumberOfPages(3);
  // Pages count from 0 here and from 1 in the text: page 1 reads "2 of 3".
  dots->setCurrentPage(1);
  page->addSubview(dots);
  page->addSubview(kg::initWithFrame<UIPageControl>(CGRectMake(0, 60, 300, 20)));
  auto hidden = kg::initWithFrame<UIView>(CGRectMake(0, 0, 300, 100));
  hidden->setHidden(true);
  auto inHidden = kg::initWithFrame<UILabel>(CGRectMake(0, 0, 10, 10));
  // This label is not hidden itself, but its parent is, and that silences the whole branch.
  inHidden->setText("never");
  hidden->addSubview(inHidden);
  page->addSubview(hidden);
  auto sheet = UIActionSheet::initWithTitle("Respring", {}, "Dismiss", "Restart SpringBoard");
  sheet->showInView(window);
  window->layoutIfNeeded();

  EXPECT_EQ(kg::ui::dumpText(*window),
            "label \"Two\\nlines\" at (15, 25, 100, 20)\n"
            "button \"Torch\" (disabled) at (120, 25, 60, 56)\n"
            "button label \"Lock\" at (410, 20, 10, 10) (off screen)\n"
            "page dots 2 of 3 at (10, 100, 300, 20)\n"
            "page dots (no pages) at (10, 80, 300, 20)\n"
            "sheet \"Respring\": Restart SpringBoard | Dismiss\n");
  EXPECT_NE(kg::ui::dumpJSON(*plain).find(R"("accessibilityLabel": "Lock",)"), std::string::npos);

  // The sheet goes, without animation, so that its line is not in the next dump.
  sheet->dismissWithClickedButtonIndex(0, false);
  auto alert = UIAlertView::initWithTitle("Title", "Message", {}, "Cancel", {"OK"});
  alert->buttonAtIndex(1)->setEnabled(false);
  alert->show();
  // With the page gone too, the alert's line must be the entire text.
  page->removeFromSuperview();
  EXPECT_EQ(kg::ui::dumpText(*window), "alert \"Title\" \"Message\": Cancel | OK (disabled)\n");

  // A blank message makes room for fields the alert holds, which are told.
  alert->dismissWithClickedButtonIndex(0, false);
  // A message of nothing but line breaks is left out of the alert's line, unlike "Message" above.
  auto panel = UIAlertView::initWithTitle("Add", "\n\n\n", {}, "Cancel", {"OK"});
  auto field = kg::initWithFrame<UITextField>(CGRectMake(20, 52, 245, 22));
  field->setPlaceholder("Bundle ID");
  panel->addSubview(field);
  panel->show();
  const std::string text = kg::ui::dumpText(*window);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. It
  // stops before the field's coordinates, which depend on where the alert is placed.
  EXPECT_EQ(text.rfind("alert \"Add\": Cancel | OK\ntext field placeholder \"Bundle ID\" at (", 0),
            0u)
      << text;
}

// What a scroll view (or any clipping view) cuts off is off screen, however
// deep the clipping ancestor and whatever lies between.
TEST(DumpText, RowsClippedByAnAncestorAreOffScreen) {
  kg::testing::TemporaryDevice device;
  auto window = kg::test::makeWindow();
  // Shows window y 40 to 90. Scrolled by 20, content at y lands at y + 20 in the window.
  auto list = kg::initWithFrame<UIScrollView>(CGRectMake(0, 40, 320, 50));
  list->setContentSize(CGSizeMake(320, 200));
  list->setContentOffset(CGPointMake(0, 20));
  window->addSubview(list);
  // Lies between the list and the rows, so the clipping ancestor is not the labels' direct parent.
  auto plain = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 200));  // clips nothing
  list->addSubview(plain);
  for (int row = 0; row < 5; ++row) {
    // Row r lands at window y 20r + 20. Row 0 ends at 40, where the list begins, and counts as off
    // screen; row 3 spans 80 to 100, is cut at 90 and still counts as visible; row 4 starts at
    // 100, below the list.
    auto label = kg::initWithFrame<UILabel>(CGRectMake(0, 20.0 * row, 320, 20));
    label->setText("row " + std::to_string(row));
    plain->addSubview(label);
  }
  // Lands at window y 40, well inside the list. The label at x 150 is therefore cut by this box,
  // only 100 wide, and not by the list.
  auto box = kg::initWithFrame<UIView>(CGRectMake(0, 20, 100, 20));
  box->setClipsToBounds(true);
  list->addSubview(box);
  auto inBox = kg::initWithFrame<UILabel>(CGRectMake(150, 0, 50, 20));  // past the box's edge
  inBox->setText("cut");
  box->addSubview(inBox);

  EXPECT_EQ(kg::ui::dumpText(*window),
            "label \"row 0\" at (0, 20, 320, 20) (off screen)\n"
            "label \"row 1\" at (0, 40, 320, 20)\n"
            "label \"row 2\" at (0, 60, 320, 20)\n"
            "label \"row 3\" at (0, 80, 320, 20)\n"
            "label \"row 4\" at (0, 100, 320, 20) (off screen)\n"
            "label \"cut\" at (150, 40, 50, 20) (off screen)\n");
}

}  // namespace
