#include "KGMailComposeScreen.h"

#include <MessageUI/MFMailComposeViewController.h>
#include <UIKit/UIAlertView.h>
#include <UIKit/UIBarButtonItem.h>
#include <UIKit/UINavigationBar.h>
#include <UIKit/UIScreen.h>

#include "KGMailComposeView.h"

namespace {
constexpr const char* kNewMessage = "New Message";
constexpr int kDeleteDraft = 0;
constexpr int kSaveDraft = 1;
}  // namespace

const std::shared_ptr<KGMailComposeView>& KGMailComposeScreen::page() {
  if (!page_)
    page_ = kg::initWithFrame<KGMailComposeView>(UIScreen::mainScreen()->applicationFrame());
  return page_;
}

void KGMailComposeScreen::loadView() {
  setView(page());
}

void KGMailComposeScreen::viewDidLoad() {
  auto self = sharedAs<KGMailComposeScreen>();
  navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithBarButtonSystemItem(
      UIBarButtonSystemItemCancel, self, &KGMailComposeScreen::cancel));
  navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
      "Send", UIBarButtonItemStyleDone, self, &KGMailComposeScreen::send));
  page()->subjectField()->addTarget(self, &KGMailComposeScreen::subjectChanged,
                                    UIControlEventEditingChanged);
  subjectChanged();
}

void KGMailComposeScreen::subjectChanged() {
  const std::string& subject = page()->subjectField()->text();
  setTitle(subject.empty() ? kNewMessage : subject);
}

void KGMailComposeScreen::cancel() {
  sheet_ = UIActionSheet::initWithTitle("", weakAs<KGMailComposeScreen>(), "Cancel", "Delete Draft",
                                        {"Save Draft"});
  sheet_->showInView(view());
}

void KGMailComposeScreen::actionSheet(const std::shared_ptr<UIActionSheet>&, int index) {
  sheet_.reset();
  auto composer = composer_.lock();
  if (!composer) return;
  if (index == kDeleteDraft) composer->finishWithResult(MFMailComposeResultCancelled);
  if (index == kSaveDraft) composer->finishWithResult(MFMailComposeResultSaved);
}

void KGMailComposeScreen::send() {
  auto composer = composer_.lock();
  if (!composer) return;
  auto sent = composer->finishWithResult(MFMailComposeResultSent);
  if (sent) return;
  auto alert = UIAlertView::initWithTitle("Cannot Send Mail", sent.reason(), {}, "OK");
  alert->show();
}
