/*
 * Keeps the tree of views, their geometry and their link to a window. A parent owns its children
 * through subviews_, back to front, while a child holds its parent weakly. A new size runs through
 * sizeDidChange(), which resizes the children by their masks and then asks for layout. Insertions
 * meet in insertAt(), which detaches the view from its old parent, links it, updates the
 * remembered window and only then sends the notices. Views must be owned by a shared_ptr, since
 * many methods get their own pointer from weak_from_this().
 */
#include <KGUIKit/Dump.h>
#include <UIKit/UIGestureRecognizer.h>
#include <UIKit/UIView.h>
#include <UIKit/UIViewController.h>
#include <UIKit/UIWindow.h>

#include <algorithm>

#include "Keyboard.h"

// Made on first use. dumpFields() looks at layer_ directly, so that dumping a view creates no
// layer.
const std::shared_ptr<CALayer>& UIView::layer() const {
  if (!layer_) layer_ = std::make_shared<CALayer>();
  return layer_;
}

bool UIView::init() {
  return initWithFrame(CGRectZero);
}

bool UIView::initWithFrame(const CGRect& frame) {
  setFrame(frame);
  return true;
}

void UIView::setFrame(const CGRect& frame) {
  const CGSize old = frame_.size;
  frame_ = frame;
  // A mere move needs neither resizing of the children nor layout, as they are placed relative to
  // this view.
  if (!(old == frame.size)) sizeDidChange(old);
}

void UIView::setBounds(const CGRect& bounds) {
  boundsOrigin_ = bounds.origin;
  if (bounds.size == frame_.size) return;
  const CGSize old = frame_.size;
  // The centre is taken with the old size and put back with the new one, so the view resizes
  // around it: a frame of (10, 10, 100, 50) given the size 60 by 30 keeps its centre (60, 35) and
  // moves to (30, 20).
  CGPoint keep = center();
  frame_.size = bounds.size;
  setCenter(keep);
  sizeDidChange(old);
}

CGPoint UIView::center() const {
  return {frame_.origin.x + frame_.size.width / 2, frame_.origin.y + frame_.size.height / 2};
}

void UIView::setCenter(const CGPoint& center) {
  frame_.origin = {center.x - frame_.size.width / 2, center.y - frame_.size.height / 2};
}

// The masks are applied before layout, so layoutSubviews() has the last word on the children's
// frames. Outside a window the view is only marked; insertAt() runs the layout once it gets into
// one.
void UIView::sizeDidChange(const CGSize& oldSize) {
  if (autoresizesSubviews_) {
    // Iterates over a copy, because resizing a child can run layout code that changes subviews_.
    auto children = subviews_;
    for (const auto& child : children) child->resizeWithOldSuperviewSize(oldSize);
  }
  setNeedsLayout();
  if (isInWindow()) layoutIfNeeded();
}

namespace {
// One axis of the autoresizing rule: the flexible lengths among the leading
// margin, the size and the trailing margin share the change in proportion.
void resizeAxis(double& origin, double& size, double oldWhole, double newWhole, bool flexibleLead,
                bool flexibleSize, bool flexibleTrail) {
  const double delta = newWhole - oldWhole;
  if (delta == 0 || !(flexibleLead || flexibleSize || flexibleTrail)) return;
  const double trail = oldWhole - origin - size;
  const double total =
      (flexibleLead ? origin : 0) + (flexibleSize ? size : 0) + (flexibleTrail ? trail : 0);
  const int parts = flexibleLead + flexibleSize + flexibleTrail;
  // For a whole growing from 320 to 480 with lengths 20, 280 and 20, all flexible, the origin
  // gains 160 * 20 / 320 = 10 and the size 140. If the flexible lengths add up to 0 there is no
  // proportion to go by, and each gets an equal part.
  auto share = [&](double length) { return total > 0 ? delta * length / total : delta / parts; };
  if (flexibleLead) origin += share(origin);
  if (flexibleSize) size = std::max(0.0, size + share(size));
}
}  // namespace

void UIView::resizeWithOldSuperviewSize(const CGSize& oldSize) {
  if (autoresizingMask_ == UIViewAutoresizingNone) return;
  auto parent = superview();
  if (!parent) return;
  // The parent already has its new size here, which is why the old one is passed in.
  const CGSize now = parent->frame_.size;
  CGRect frame = frame_;
  const auto has = [this](UIViewAutoresizing bit) { return (autoresizingMask_ & bit) != 0; };
  resizeAxis(frame.origin.x, frame.size.width, oldSize.width, now.width,
             has(UIViewAutoresizingFlexibleLeftMargin), has(UIViewAutoresizingFlexibleWidth),
             has(UIViewAutoresizingFlexibleRightMargin));
  resizeAxis(frame.origin.y, frame.size.height, oldSize.height, now.height,
             has(UIViewAutoresizingFlexibleTopMargin), has(UIViewAutoresizingFlexibleHeight),
             has(UIViewAutoresizingFlexibleBottomMargin));
  setFrame(frame);
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  if (view) insertAt(view, subviews_.size());
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, int atIndex) {
  if (view) insertAt(view, static_cast<std::size_t>(std::max(atIndex, 0)));
}

void UIView::insertSubviewAboveSubview(const std::shared_ptr<UIView>& view,
                                       const std::shared_ptr<UIView>& sibling) {
  if (auto index = indexWithout(view, sibling)) insertAt(view, *index + 1);
}

void UIView::insertSubviewBelowSubview(const std::shared_ptr<UIView>& view,
                                       const std::shared_ptr<UIView>& sibling) {
  if (auto index = indexWithout(view, sibling)) insertAt(view, *index);
}

// Gives the sibling's index as it will be once the view is taken out. In [A, B, C], placing A
// above C finds C at 2, less 1 for A below it; the caller inserts at 2 and gets [B, C, A]. No
// index comes back for a null view, the sibling itself or a sibling that isn't a child here.
std::optional<std::size_t> UIView::indexWithout(const std::shared_ptr<UIView>& view,
                                                const std::shared_ptr<UIView>& sibling) const {
  auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
  if (!view || view == sibling || it == subviews_.end()) return std::nullopt;
  bool viewBelow = std::find(subviews_.begin(), it, view) != it;
  return static_cast<std::size_t>(it - subviews_.begin()) - (viewBelow ? 1 : 0);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  // Rotating moves one view and keeps the order of the others: [A, B, C] with A brought to the
  // front becomes [B, C, A]. The view never leaves the tree, so no notices are sent.
  if (it != subviews_.end()) std::rotate(it, it + 1, subviews_.end());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it != subviews_.end()) std::rotate(subviews_.begin(), it, it + 1);
}

void UIView::insertAt(const std::shared_ptr<UIView>& view, std::size_t index) {
  // A view put into itself or its own subtree would form a cycle, and the walks up to the root
  // would not end.
  if (view.get() == this || isDescendantOfView(*view)) return;
  // The old parent's list may hold the last owning pointer, which detaching erases.
  std::shared_ptr<UIView> keep = view;
  auto oldWindow = view->window();
  // Within the same parent the index counts without the view itself.
  view->detachFromSuperview();
  // Detaching may have shortened this very list, and insertSubview() passes on any large index, so
  // the clamp keeps the insertion within the list.
  index = std::min(index, subviews_.size());
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  view->superview_ =
      std::static_pointer_cast<UIView>(std::const_pointer_cast<NSObject>(weak_from_this().lock()));
  auto newWindow = window();
  // Set before the notices, so that window() answers for the new place inside them. The subtree is
  // walked only when the window really changes.
  view->rememberWindow(newWindow);
  if (newWindow != oldWindow) view->rememberWindowBelow(newWindow);
  view->didMoveToSuperview();
  didAddSubview(view);
  view->notifyMovedToWindow(oldWindow != nullptr);
  if (view->isInWindow()) view->layoutIfNeeded();
}

// Only unlinks the view, telling the parent while it is still a child. Window memory and move
// notices are left to the callers, insertAt() and removeFromSuperview().
void UIView::detachFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  auto self = std::static_pointer_cast<UIView>(weak_from_this().lock());
  parent->willRemoveSubview(self);
  auto& siblings = parent->subviews_;
  siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                [this](const auto& v) { return v.get() == this; }),
                 siblings.end());
  superview_.reset();
}

void UIView::removeFromSuperview() {
  if (!superview()) return;
  auto keep = weak_from_this().lock();
  auto window = this->window();
  // Has to come before detaching: whether the first responder lies in this subtree and which
  // window holds it are both found through the tree.
  if (window) resignFirstResponderWithin(*window);
  bool hadWindow = window != nullptr;
  detachFromSuperview();
  // With no parent left, window() no longer reads this view's own remembered window, so only the
  // views below need updating.
  if (auto now = this->window(); now != window) rememberWindowBelow(now);
  didMoveToSuperview();
  notifyMovedToWindow(hadWindow);
}

// A responder leaving the window leaves its keyboard behind otherwise.
void UIView::resignFirstResponderWithin(UIWindow& window) {
  auto first = std::dynamic_pointer_cast<UIView>(window.firstResponder());
  if (!first || (first.get() != this && !first->isDescendantOfView(*this))) return;
  // Out of the window it is first responder no more, even when it refuses.
  if (!first->resignFirstResponder()) UIKeyboard::hideIn(window);
}

void UIView::notifyMovedToWindow(bool hadWindow) {
  bool hasWindow = isInWindow();
  // Only gaining or losing a window is reported, the parent before its children. A move from one
  // window to another is not.
  if (hadWindow == hasWindow) return;
  didMoveToWindow();
  auto children = subviews_;
  for (const auto& child : children) child->notifyMovedToWindow(hadWindow);
}

// Each view below a root remembers its tree's window as the tree changes, so
// that asking is no walk to the root.
std::shared_ptr<UIWindow> UIView::window() const {
  if (superview_.expired()) return asWindow();
  if (auto window = treeWindow_.lock()) return window;
  // Tells a tree last placed without a window, which answers at once, from one whose window has
  // since been destroyed.
  if (!hadTreeWindow_) return nullptr;
  // The window has gone while this tree stayed: its root is whatever is
  // left at the top now.
  const UIView* root = this;
  std::shared_ptr<UIView> keep;
  while (auto parent = root->superview_.lock()) {
    keep = parent;
    root = parent.get();
  }
  return root->asWindow();
}

bool UIView::isInWindow() const {
  if (superview_.expired()) return asWindow() != nullptr;
  if (!treeWindow_.expired()) return true;
  return hadTreeWindow_ && window();
}

std::shared_ptr<UIWindow> UIView::asWindow() const {
  if (!isWindow()) return nullptr;
  return std::static_pointer_cast<UIWindow>(
      std::const_pointer_cast<NSObject>(weak_from_this().lock()));
}

void UIView::rememberWindow(const std::shared_ptr<UIWindow>& window) {
  treeWindow_ = window;
  hadTreeWindow_ = window != nullptr;
}

void UIView::rememberWindowBelow(const std::shared_ptr<UIWindow>& window) {
  for (const auto& child : subviews_) {
    child->rememberWindow(window);
    child->rememberWindowBelow(window);
  }
}

// A view counts as its own descendant, which insertAt() and viewless loops alike can rely on.
bool UIView::isDescendantOfView(const UIView& view) const {
  const UIView* current = this;
  std::shared_ptr<UIView> keep;
  while (current) {
    if (current == &view) return true;
    keep = current->superview_.lock();
    current = keep.get();
  }
  return false;
}

void UIView::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
}

std::shared_ptr<UIView> UIView::viewWithTag(int tag) {
  if (tag_ == tag) return std::static_pointer_cast<UIView>(weak_from_this().lock());
  for (const auto& child : subviews_) {
    if (auto found = child->viewWithTag(tag)) return found;
  }
  return nullptr;
}

void UIView::layoutIfNeeded() {
  auto keep = weak_from_this().lock();
  if (needsLayout_) {
    // Cleared before the call, so a layout request made inside layoutSubviews() stays pending for
    // the next pass.
    needsLayout_ = false;
    layoutSubviews();
  }
  auto children = subviews_;
  for (const auto& child : children) child->layoutIfNeeded();
}

CGSize UIView::sizeThatFits(const CGSize& /*size*/) const {
  return frame_.size;
}

void UIView::sizeToFit() {
  setFrame({frame_.origin, sizeThatFits(frame_.size)});
}

std::shared_ptr<UIView> UIView::hitTest(const CGPoint& point) {
  // A point outside this view ends the search here, so children reaching beyond its bounds get no
  // touches there.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01 || !pointInside(point)) return nullptr;
  auto children = subviews_;
  // Goes from front to back. The point (50, 60) becomes (40, 140) in a child at (10, 20) whose
  // bounds origin is (0, 100).
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const UIView& child = **it;
    CGPoint inChild{point.x - child.frame_.origin.x + child.boundsOrigin_.x,
                    point.y - child.frame_.origin.y + child.boundsOrigin_.y};
    if (auto hit = (*it)->hitTest(inChild)) return hit;
  }
  return std::static_pointer_cast<UIView>(weak_from_this().lock());
}

bool UIView::pointInside(const CGPoint& point) const {
  return CGRectContainsPoint(bounds(), point);
}

// Adds up the offsets of each view below the root; the root's own frame and bounds origin stay out
// of the sum.
CGPoint UIView::pointInRoot(const CGPoint& point, const UIView** root) const {
  CGPoint p = point;
  const UIView* current = this;
  std::shared_ptr<UIView> keep;
  while (auto parent = current->superview_.lock()) {
    p = {p.x - current->boundsOrigin_.x + current->frame_.origin.x,
         p.y - current->boundsOrigin_.y + current->frame_.origin.y};
    keep = parent;
    current = parent.get();
  }
  if (root) *root = current;
  return p;
}

// Views only translate, so every conversion goes through the root's
// coordinates, which stand for the window's even across trees.
CGPoint UIView::convertPointToView(const CGPoint& point,
                                   const std::shared_ptr<UIView>& view) const {
  CGPoint inRoot = pointInRoot(point, nullptr);
  if (!view) return inRoot;
  // Where the target's (0, 0) lies in root coordinates: with (50, 80) in the root and an offset of
  // (20, 30), the result is (30, 50).
  CGPoint offset = view->pointInRoot(CGPointZero, nullptr);
  return {inRoot.x - offset.x, inRoot.y - offset.y};
}

CGPoint UIView::convertPointFromView(const CGPoint& point,
                                     const std::shared_ptr<UIView>& view) const {
  CGPoint inRoot = view ? view->pointInRoot(point, nullptr) : point;
  CGPoint offset = pointInRoot(CGPointZero, nullptr);
  return {inRoot.x - offset.x, inRoot.y - offset.y};
}

CGRect UIView::convertRectToView(const CGRect& rect, const std::shared_ptr<UIView>& view) const {
  return {convertPointToView(rect.origin, view), rect.size};
}

CGRect UIView::convertRectFromView(const CGRect& rect, const std::shared_ptr<UIView>& view) const {
  return {convertPointFromView(rect.origin, view), rect.size};
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
  // A view's controller comes ahead of its parent in the responder chain.
  if (auto controller = viewController_.lock()) return controller;
  return superview();
}

void UIView::dumpFields(kg::ui::DumpFields& fields) const {
  fields.add("class", className());
  fields.add("frame", frame_);
  fields.add("boundsOrigin", boundsOrigin_);
  fields.add("hidden", hidden_);
  fields.add("alpha", alpha_);
  fields.add("tag", tag_);
  fields.add("userInteractionEnabled", userInteractionEnabled_);
  if (!accessibilityLabel_.empty()) fields.add("accessibilityLabel", accessibilityLabel_);
  fields.add("backgroundColor", backgroundColor_.get());
  if (!layer_) return;
  const CALayer& layer = *layer_;
  // One setting in use is enough to dump the whole layer; otherwise it is left out.
  if (layer.cornerRadius() != 0 || layer.masksToBounds() || layer.borderWidth() != 0) {
    kg::ui::DumpFields layerFields;
    layerFields.add("cornerRadius", layer.cornerRadius());
    layerFields.add("masksToBounds", layer.masksToBounds());
    layerFields.add("borderWidth", layer.borderWidth());
    layerFields.add("borderColor", layer.borderColor().get());
    fields.addJSON("layer", kg::ui::inlineObject(layerFields));
  }
}

CGPoint UITouch::locationInView(const std::shared_ptr<UIView>& view) const {
  // Touches are stored in root coordinates, so a null view gets the location unchanged.
  return view ? view->convertPointFromView(location_, nullptr) : location_;
}

CGPoint UITouch::previousLocationInView(const std::shared_ptr<UIView>& view) const {
  return view ? view->convertPointFromView(previousLocation_, nullptr) : previousLocation_;
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // Adding a recognizer again moves it to the end of the list instead of listing it twice.
  removeGestureRecognizer(recognizer);
  recognizer->attach(std::static_pointer_cast<UIView>(shared_from_this()));
  gestureRecognizers_.push_back(recognizer);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  std::erase(gestureRecognizers_, recognizer);
}
