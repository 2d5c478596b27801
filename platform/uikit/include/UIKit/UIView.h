#pragma once
// Views: rectangles with geometry and state, arranged in a tree. Subview
// order is drawing order, later on top. A view owns its subviews; its
// superview is a weak back-reference.
//
// Layout: when a view's size changes, its subviews first follow their
// autoresizing masks (while autoresizesSubviews holds); layoutSubviews runs
// the first time a view is shown in a window and after its size changes
// while it is in one; setNeedsLayout asks for it
// again at the next layout pass, which layoutIfNeeded, every touch, the
// renderer and the dump's callers run. Views outside any window are laid out
// only by an explicit layoutIfNeeded.
//
// A view class is one header and one source file that carry all of it:
// className, its state, drawRect (through kg::ui::DrawingContext), and what
// the dumps show (dumpFields for JSON, dumpText for `dump --text`).
#include <QuartzCore/CALayer.h>
#include <UIKit/UIColor.h>
#include <UIKit/UIGeometry.h>
#include <UIKit/UIResponder.h>
#include <UIKit/UITouch.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class UIGestureRecognizer;
class UIViewController;
class UIWindow;
namespace kg::ui {
class DrawingContext;
class DumpFields;
struct TextStyle;

// What `kgsim dump --text` says of one view, e.g. "label \"Hello\"".
struct TextLine {
  std::string text;
  // Followed by " at (x, y, width, height)" in window points.
  bool placed = true;
  // The text already tells what the subviews show, so they are not
  // described apart.
  bool coversSubviews = false;
};
}  // namespace kg::ui

using UIViewAutoresizing = unsigned;
inline constexpr UIViewAutoresizing UIViewAutoresizingNone = 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleLeftMargin = 1 << 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleWidth = 1 << 1;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleRightMargin = 1 << 2;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleTopMargin = 1 << 3;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleHeight = 1 << 4;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleBottomMargin = 1 << 5;

class UIView : public UIResponder {
 public:
  // Plain initialisation: initWithFrame(CGRectZero).
  bool init() override;
  virtual bool initWithFrame(const CGRect& frame);
  // The class name shown by the dump; every subclass returns its own.
  virtual const char* className() const { return "UIView"; }

  // Geometry. The frame is in the superview's coordinates; the bounds are the
  // view's own, its origin being the top-left point it shows (a scroll view's
  // content offset). Changing the frame keeps the bounds origin; changing the
  // bounds size keeps the centre.
  CGRect frame() const { return frame_; }
  virtual void setFrame(const CGRect& frame);
  CGRect bounds() const { return {boundsOrigin_, frame_.size}; }
  virtual void setBounds(const CGRect& bounds);
  CGPoint center() const;
  void setCenter(const CGPoint& center);

  // The tree. Adding a view takes it out of its old superview first.
  void addSubview(const std::shared_ptr<UIView>& view);
  // Index 0 is the bottom; an index past the end adds on top. A view that is
  // already a subview ends at that index among the others.
  void insertSubview(const std::shared_ptr<UIView>& view, int atIndex);
  void insertSubviewAboveSubview(const std::shared_ptr<UIView>& view,
                                 const std::shared_ptr<UIView>& sibling);
  void insertSubviewBelowSubview(const std::shared_ptr<UIView>& view,
                                 const std::shared_ptr<UIView>& sibling);
  void bringSubviewToFront(const std::shared_ptr<UIView>& view);
  void sendSubviewToBack(const std::shared_ptr<UIView>& view);
  void removeFromSuperview();
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  std::shared_ptr<UIView> superview() const { return superview_.lock(); }
  // The window at the root of this view's tree; nothing when the root is no
  // window. A window is its own window.
  std::shared_ptr<UIWindow> window() const;
  // True for the view itself too.
  bool isDescendantOfView(const UIView& view) const;

  // Called after the view has joined or left a superview or a window.
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(const std::shared_ptr<UIView>& /*subview*/) {}
  virtual void willRemoveSubview(const std::shared_ptr<UIView>& /*subview*/) {}

  // State.
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  double alpha() const { return alpha_; }
  // Kept within 0 and 1.
  void setAlpha(double alpha);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // This view when it has the tag, else the first match in a depth-first
  // search of the subviews in order; nothing when none has it.
  std::shared_ptr<UIView> viewWithTag(int tag);
  // Nothing: no background is drawn.
  const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::shared_ptr<UIColor> color) { backgroundColor_ = std::move(color); }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  // What the view is called for a person who cannot see it; a button's
  // title and a label's text stand in until one is set.
  virtual std::string accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
  // The layer's masksToBounds.
  bool clipsToBounds() const { return layer_ && layer_->masksToBounds(); }
  void setClipsToBounds(bool clips) { layer()->setMasksToBounds(clips); }
  const std::shared_ptr<CALayer>& layer() const;

  // Layout. The flexible parts of a subview share its superview's change of
  // size in proportion to their lengths, as on the phone.
  UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
  virtual void layoutSubviews() {}
  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  // Runs layoutSubviews where asked for in this view's tree, parents first.
  void layoutIfNeeded();
  virtual CGSize sizeThatFits(const CGSize& size) const;
  void sizeToFit();

  // Drawing: the renderer calls drawRect with the view's bounds after it has
  // drawn the background colour and before the subviews; each class draws
  // its own content there.
  virtual void drawRect(kg::ui::DrawingContext& /*context*/, const CGRect& /*rect*/) {}
  // False for a view whose drawRect paints its own backdrop in place of the
  // background colour.
  virtual bool drawsBackgroundColor() const { return true; }
  // True for a subview that this view's drawRect already shows; the
  // renderer leaves it out.
  virtual bool drawsSubview(const UIView& /*subview*/) const { return false; }
  // Every render draws the whole tree, so there is nothing to mark.
  void setNeedsDisplay() {}

  // Hit testing, in this view's coordinates. A hidden view, one that ignores
  // user interaction or one with alpha below 0.01 is never hit; the subviews
  // are tried from the top down, and only where the point lies inside this
  // view.
  virtual std::shared_ptr<UIView> hitTest(const CGPoint& point);
  virtual bool pointInside(const CGPoint& point) const;

  // Conversions between this view's coordinates and another view's; nothing
  // stands for the window (the root of the tree).
  CGPoint convertPointToView(const CGPoint& point, const std::shared_ptr<UIView>& view) const;
  CGPoint convertPointFromView(const CGPoint& point, const std::shared_ptr<UIView>& view) const;
  CGRect convertRectToView(const CGRect& rect, const std::shared_ptr<UIView>& view) const;
  CGRect convertRectFromView(const CGRect& rect, const std::shared_ptr<UIView>& view) const;
  // convertPoint:toView: and convertPoint:fromView: by their segment names.
  CGPoint convertPoint(const CGPoint& point, const std::shared_ptr<UIView>& toView) const {
    return convertPointToView(point, toView);
  }
  CGRect convertRect(const CGRect& rect, const std::shared_ptr<UIView>& toView) const {
    return convertRectToView(rect, toView);
  }

  // Touches are delivered by the window to the view that was hit; what a
  // view does not handle goes up the responder chain.
  // The owning view controller, else the superview.
  std::shared_ptr<UIResponder> nextResponder() const override;

  // Recognizers watch this view's touches and its subviews'.
  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const {
    return gestureRecognizers_;
  }

  // The dump's fields of this class; subclasses add theirs after calling
  // their superclass's.
  virtual void dumpFields(kg::ui::DumpFields& fields) const;
  // The line `dump --text` shows for this view; nothing for a view that
  // shows nothing of its own (its visible subviews are still described).
  virtual std::optional<kg::ui::TextLine> dumpText() const { return std::nullopt; }

 protected:
  // Called when the frame or bounds size changed from `oldSize`.
  virtual void sizeDidChange(const CGSize& oldSize);
  std::shared_ptr<UIWindow> responderWindow() const override { return window(); }

 private:
  friend class UIViewController;
  void insertAt(const std::shared_ptr<UIView>& view, std::size_t index);
  // The sibling's index once `view` is out of the subviews; nothing when
  // the sibling is no subview or is the view itself.
  std::optional<std::size_t> indexWithout(const std::shared_ptr<UIView>& view,
                                          const std::shared_ptr<UIView>& sibling) const;
  void detachFromSuperview();
  void notifyMovedToWindow(bool hadWindow);
  // True for a window alone.
  virtual bool isWindow() const { return false; }
  // This view itself when it is a window.
  std::shared_ptr<UIWindow> asWindow() const;
  // window() != nullptr, without taking hold of the window.
  bool isInWindow() const;
  // The window at the root, for a view below it; its subviews' is set apart.
  void rememberWindow(const std::shared_ptr<UIWindow>& window);
  void rememberWindowBelow(const std::shared_ptr<UIWindow>& window);
  void resignFirstResponderWithin(UIWindow& window);
  void resizeWithOldSuperviewSize(const CGSize& oldSize);
  CGPoint pointInRoot(const CGPoint& point, const UIView** root) const;

  CGRect frame_;
  CGPoint boundsOrigin_;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::weak_ptr<UIView> superview_;
  // The root's window as of the last change above this view; used only
  // while it has a superview.
  std::weak_ptr<UIWindow> treeWindow_;
  bool hadTreeWindow_ = false;
  bool hidden_ = false;
  double alpha_ = 1;
  int tag_ = 0;
  std::shared_ptr<UIColor> backgroundColor_;
  bool opaque_ = true;
  bool userInteractionEnabled_ = true;
  std::string accessibilityLabel_;
  bool needsLayout_ = true;
  UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
  bool autoresizesSubviews_ = true;
  // Made when first asked for: most views never change theirs.
  mutable std::shared_ptr<CALayer> layer_;
  std::weak_ptr<UIViewController> viewController_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
};

namespace kg {

// [[T alloc] initWithFrame:frame]: nothing when the initialisation fails.
template <class T>
std::shared_ptr<T> initWithFrame(const CGRect& frame) {
  auto view = std::make_shared<T>();
  if (!view->initWithFrame(frame)) return nullptr;
  return view;
}

// [[T alloc] initXxx:...] for any initialiser:
//   kg::initWith<UIImageView>(&UIImageView::initWithImage, image)
template <class T, class Init, class... Args>
std::shared_ptr<T> initWith(Init init, Args&&... args) {
  auto object = std::make_shared<T>();
  if (!((*object).*init)(std::forward<Args>(args)...)) return nullptr;
  return object;
}

}  // namespace kg
