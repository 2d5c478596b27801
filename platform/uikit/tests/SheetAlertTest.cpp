/*
 * Checks UIActionSheet and UIAlertView: the order and indexes of their buttons, how they sit over
 * a window as modal views, and what their delegates hear. Answers serves as delegate for both and
 * logs strings, so a touched button shows up as "clicked" followed by "dismissed", while a
 * dismissal in code gives the second alone. Taps go through the window, which shows whether a
 * modal view swallows them or lets them pass. TextRecorder takes the place of a drawing context to
 * compare the text sizes an alert draws.
 */
#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

struct Answers : NSObject, UIActionSheetDelegate, UIAlertViewDelegate {
  // The title is looked up by the reported index, so an index that is off shows in the log as a
  // different or empty title.
  void actionSheet(const std::shared_ptr<UIActionSheet>& sheet, int index) override {
    log.push_back("clicked " + std::to_string(index) + " " + sheet->buttonTitleAtIndex(index));
  }
  void actionSheetDidDismiss(const std::shared_ptr<UIActionSheet>&, int index) override {
    log.push_back("dismissed " + std::to_string(index));
  }
  void alertView(const std::shared_ptr<UIAlertView>& alert, int index) override {
    log.push_back("clicked " + std::to_string(index) + " " + alert->buttonTitleAtIndex(index));
  }
  void alertViewDidDismiss(const std::shared_ptr<UIAlertView>&, int index) override {
    log.push_back("dismissed " + std::to_string(index));
  }
  std::vector<std::string> log;
};

TEST(ActionSheet, DestructiveFirstOthersNextCancelLast) {
  auto sheet =
      UIActionSheet::initWithTitle("Reboot", {}, "Dismiss", "Reboot iPhone", {"Later", "Never"});
  EXPECT_EQ(sheet->buttonTitles(),
            (std::vector<std::string>{"Reboot iPhone", "Later", "Never", "Dismiss"}));
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
  EXPECT_EQ(sheet->cancelButtonIndex(), 3);
  EXPECT_EQ(sheet->numberOfButtons(), 4);
  // An index past the last button gives an empty title, not a failure.
  EXPECT_EQ(sheet->buttonTitleAtIndex(4), "");

  auto plain = UIActionSheet::initWithTitle("This iPhone does not have an LED flash.", {},
                                            "Dismiss", std::nullopt);
  // Without a destructive title that index is -1 and the cancel button moves up to 0. A button
  // added later goes to the end, here index 1, behind the cancel button.
  EXPECT_EQ(plain->numberOfButtons(), 1);
  EXPECT_EQ(plain->cancelButtonIndex(), 0);
  EXPECT_EQ(plain->destructiveButtonIndex(), -1);
  EXPECT_EQ(plain->addButtonWithTitle("More"), 1);
}

TEST(ActionSheet, ShownOverTheWindowAndAnsweredOncePerTouch) {
  auto window = kg::test::makeWindow();
  auto page = kg::initWithFrame<UIView>(CGRectMake(0, 0, 320, 480));
  window->addSubview(page);
  auto below = UIButton::buttonWithType(UIButtonTypeCustom);
  below->setFrame(CGRectMake(0, 0, 320, 480));
  page->addSubview(below);
  int belowTouches = 0;
  struct Counter {
    int* count;
    void hit() { ++*count; }
  };
  auto counter = std::make_shared<Counter>(Counter{&belowTouches});
  // This button fills the page and counts whatever gets past the sheet. A tap that reaches it
  // counts twice, once for the touch going down and once for it coming up.
  below->addTarget(counter, &Counter::hit, UIControlEventAllTouchEvents);

  auto answers = std::make_shared<Answers>();
  auto sheet = UIActionSheet::initWithTitle("Lock", std::weak_ptr<UIActionSheetDelegate>(answers),
                                            "Dismiss", "Lock iPhone");
  sheet->setActionSheetStyle(UIActionSheetStyleBlackTranslucent);
  sheet->showInView(page);
  ASSERT_TRUE(sheet->isVisible());
  // Asked to show in the page, the sheet still joins the window, above the page, with its lower
  // edge at the page's bottom.
  EXPECT_EQ(window->subviews().back(), sheet);
  EXPECT_EQ(window->topModalView(), sheet);
  EXPECT_EQ(CGRectGetMaxY(sheet->frame()), 480);

  kg::ui::tap(*window, {160, 5});  // outside the sheet: nobody answers
  EXPECT_EQ(belowTouches, 0);
  EXPECT_TRUE(answers->log.empty());

  // The point is taken while the sheet is up, because the same spot is touched again after it has
  // gone.
  CGPoint lock = kg::test::centreInWindow(sheet->buttonAtIndex(0));
  kg::ui::tap(*window, lock);
  EXPECT_EQ(answers->log, (std::vector<std::string>{"clicked 0 Lock iPhone", "dismissed 0"}));
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(sheet->superview(), nullptr);
  kg::ui::tap(*window, lock);
  EXPECT_EQ(answers->log.size(), 2u) << "a dismissed sheet answers no more";
  EXPECT_EQ(belowTouches, 2) << "the touch went to the view below";
}

TEST(ActionSheet, CancelButtonAndProgrammaticDismissal) {
  auto window = kg::test::makeWindow();
  auto answers = std::make_shared<Answers>();
  auto sheet =
      UIActionSheet::initWithTitle("Take Photo", std::weak_ptr<UIActionSheetDelegate>(answers),
                                   "Dismiss", "Open Camera (Default)");
  sheet->showInView(window);
  // Cancel comes last, which after one destructive button is index 1.
  kg::ui::tap(*window, kg::test::centreInWindow(sheet->buttonAtIndex(sheet->cancelButtonIndex())));
  EXPECT_EQ(answers->log, (std::vector<std::string>{"clicked 1 Dismiss", "dismissed 1"}));
  answers->log.clear();
  // A dismissed sheet can be shown again.
  sheet->showInView(window);
  sheet->dismissWithClickedButtonIndex(0, true);
  EXPECT_EQ(answers->log, (std::vector<std::string>{"dismissed 0"}));
  EXPECT_EQ(window->topModalView(), nullptr);
}

TEST(ActionSheet, OutsideAWindowItJoinsTheRootOfTheTree) {
  auto strip = kg::initWithFrame<UIView>(CGRectMake(0, 0, 640, 100));
  auto page = kg::initWithFrame<UIView>(CGRectMake(320, 0, 320, 90));
  strip->addSubview(page);
  auto sheet = UIActionSheet::initWithTitle("Respring", {}, "Dismiss", "Restart SpringBoard");
  sheet->showInView(page);
  // With no window above the page, the sheet goes to the topmost superview, the strip.
  EXPECT_EQ(sheet->superview(), strip);
  sheet->dismissWithClickedButtonIndex(1, false);
  EXPECT_EQ(sheet->superview(), nullptr);
}

TEST(AlertView, CancelFirstButtonsTaggedIndexPlusOneCustomSubviewsKept) {
  auto window = kg::test::makeWindow();
  auto answers = std::make_shared<Answers>();
  auto alert = UIAlertView::initWithTitle(
      "Reset Plugin Order?",
      "This is only recommended if you are missing Plugins or want to return them to their "
      "default positions.",
      std::weak_ptr<UIAlertViewDelegate>(answers), "Cancel", {"Reset Plugins"});
  alert->setTag(0);
  EXPECT_EQ(alert->cancelButtonIndex(), 0);
  EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
  EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"Cancel", "Reset Plugins"}));
  auto custom = kg::initWithFrame<UIView>(CGRectMake(15, 47, 255, 65));
  alert->addSubview(custom);
  std::shared_ptr<UIView> ok;
  for (const auto& subview : alert->subviews()) {
    // Buttons carry their index plus one as tag, so tag 2 means button 1. A view that was given no
    // tag, such as custom, is passed over.
    if (subview->tag() == 2) {
      ok = subview;
      break;
    }
  }
  ASSERT_EQ(ok, alert->buttonAtIndex(1));
  alert->show();
  EXPECT_EQ(window->topModalView(), alert);
  // Showing the alert leaves an added subview in place, with the frame it was given.
  EXPECT_EQ(custom->superview(), alert);
  EXPECT_EQ(custom->frame(), CGRectMake(15, 47, 255, 65));

  // The cast is unchecked and rests on the ASSERT above, which ties ok to button 1.
  std::static_pointer_cast<UIButton>(ok)->setEnabled(false);
  kg::ui::tap(*window, kg::test::centreInWindow(ok));
  // The alert stays up after this tap, so the same button can answer once it is enabled.
  EXPECT_TRUE(answers->log.empty()) << "a disabled button does not answer";
  std::static_pointer_cast<UIButton>(ok)->setEnabled(true);
  kg::ui::tap(*window, kg::test::centreInWindow(ok));
  EXPECT_EQ(answers->log, (std::vector<std::string>{"clicked 1 Reset Plugins", "dismissed 1"}));
  kg::ui::tap(*window, kg::test::centreInWindow(ok));
  EXPECT_EQ(answers->log.size(), 2u);
  EXPECT_FALSE(alert->isVisible());
}

TEST(AlertView, DismissalInCodeTellsOnlyOfTheDismissal) {
  auto window = kg::test::makeWindow();
  auto answers = std::make_shared<Answers>();
  auto alert =
      UIAlertView::initWithTitle("Add New Camera Bundle", "\n\n\n",
                                 std::weak_ptr<UIAlertViewDelegate>(answers), "Cancel", {"OK"});
  alert->show();
  alert->dismissWithClickedButtonIndex(1, true);
  // The index is handed on as given, without a click being reported.
  EXPECT_EQ(answers->log, (std::vector<std::string>{"dismissed 1"}));
  EXPECT_EQ(alert->superview(), nullptr);
}

// Records the texts drawn and sets them by the rough width estimate.
struct TextRecorder : kg::ui::DrawingContext {
  struct Drawn {
    std::string text;
    double pointSize;
  };
  // Drawing other than text leaves no trace. Transforms are ignored as well, so a recorded point
  // size is the style's own, whatever scaling was set.
  void saveGState() override {}
  void restoreGState() override {}
  void translateCTM(double, double) override {}
  void scaleCTM(double, double) override {}
  void clipToPath(const UIBezierPath&) override {}
  void setFillColor(const UIColor&) override {}
  void setStrokeColor(const UIColor&) override {}
  void setLineWidth(double) override {}
  void setLineCap(CGLineCap) override {}
  void setLineJoin(CGLineJoin) override {}
  void fillPath(const UIBezierPath&) override {}
  void strokePath(const UIBezierPath&) override {}
  void fillPathWithLinearGradient(const UIBezierPath&, const CGPoint&, const CGPoint&,
                                  const kg::ui::RGBA&, const kg::ui::RGBA&) override {}
  void drawImage(const UIImage&, const CGRect&, double) override {}
  void drawText(const std::string& text, const kg::ui::TextStyle& style, const CGRect&) override {
    drawn.push_back({text, style.pointSize});
  }
  double textHeight(const std::string& text, const kg::ui::TextStyle& style,
                    double width) override {
    // Whole lines of 1.2 times the point size: an estimated width of 500 set in 260 takes 2 lines,
    // at 17 points 40.8 high. The width is a divisor, so it must not be 0.
    return std::ceil(kg::ui::estimatedTextWidth(text, style.pointSize) / width) * style.pointSize *
           1.2;
  }
  double textWidth(const std::string& text, const kg::ui::TextStyle& style) override {
    return kg::ui::estimatedTextWidth(text, style.pointSize);
  }
  void dimScreen(double) override {}
  // The first drawing of the text counts; a text that was not drawn gives 0.
  double sizeOf(const std::string& text) const {
    for (const auto& d : drawn) {
      if (d.text == text) return d.pointSize;
    }
    return 0;
  }
  std::vector<Drawn> drawn;
};

TEST(AlertView, ALongTitleWrapsAndIsNeverSetSmallerThanTheMessage) {
  auto window = kg::test::makeWindow();
  const std::string title = "Kestrelgate Pro Has Been Updated To A New Version Today";
  auto alert = UIAlertView::initWithTitle(title, "Short message.", {}, "OK", {});
  alert->show();
  window->layoutIfNeeded();
  const UILabel* titleLabel = nullptr;
  for (const auto& subview : alert->subviews()) {
    auto label = std::dynamic_pointer_cast<UILabel>(subview);
    // The bare pointer stays valid because the alert keeps its subviews.
    if (label && label->text() == title) titleLabel = label.get();
  }
  ASSERT_TRUE(titleLabel);
  EXPECT_GE(titleLabel->frame().size.height, 44) << "two lines or more";
  TextRecorder recorder;
  alert->drawRect(recorder, alert->bounds());
  EXPECT_GE(recorder.sizeOf(title), recorder.sizeOf("Short message."));
  // Without this the comparison above would also hold if neither text had been drawn, 0 against 0.
  EXPECT_GT(recorder.sizeOf("Short message."), 0);
}

}  // namespace
