/*
 * Does the arithmetic on rectangles and insets and writes geometry values as text in braces. A
 * rectangle may have a negative width or height: the edge getters standardize it first, and the
 * containment, intersection and union functions built on them accept both forms. CGRectOffset and
 * UIEdgeInsetsInsetRect work on the fields as given. The stream operators use the NSStringFrom
 * functions, so both give the same text.
 */
#include <KGUIKit/Dump.h>
#include <UIKit/UIGeometry.h>

#include <algorithm>
#include <ostream>

CGRect CGRectStandardize(const CGRect& rect) {
  CGRect r = rect;
  if (r.size.width < 0) {
    // The origin moves while the width is still negative: x 10 and width -4 become x 6 and width
    // 4.
    r.origin.x += r.size.width;
    r.size.width = -r.size.width;
  }
  if (r.size.height < 0) {
    r.origin.y += r.size.height;
    r.size.height = -r.size.height;
  }
  return r;
}

double CGRectGetMinX(const CGRect& rect) {
  return CGRectStandardize(rect).origin.x;
}
double CGRectGetMinY(const CGRect& rect) {
  return CGRectStandardize(rect).origin.y;
}
double CGRectGetWidth(const CGRect& rect) {
  return CGRectStandardize(rect).size.width;
}
double CGRectGetHeight(const CGRect& rect) {
  return CGRectStandardize(rect).size.height;
}
double CGRectGetMaxX(const CGRect& rect) {
  return CGRectGetMinX(rect) + CGRectGetWidth(rect);
}
double CGRectGetMaxY(const CGRect& rect) {
  return CGRectGetMinY(rect) + CGRectGetHeight(rect);
}
double CGRectGetMidX(const CGRect& rect) {
  return CGRectGetMinX(rect) + CGRectGetWidth(rect) / 2;
}
double CGRectGetMidY(const CGRect& rect) {
  return CGRectGetMinY(rect) + CGRectGetHeight(rect) / 2;
}

bool CGRectIsEmpty(const CGRect& rect) {
  // Looks at the raw size, so a negative width is not empty: standardized, it still covers an
  // area.
  return rect.size.width == 0 || rect.size.height == 0;
}

bool CGRectContainsPoint(const CGRect& rect, const CGPoint& point) {
  // The minimum edges belong to the rectangle and the maximum edges do not, so of two rectangles
  // side by side only one contains a point on the shared edge.
  return point.x >= CGRectGetMinX(rect) && point.x < CGRectGetMaxX(rect) &&
         point.y >= CGRectGetMinY(rect) && point.y < CGRectGetMaxY(rect);
}

bool CGRectContainsRect(const CGRect& outer, const CGRect& inner) {
  // Edges may coincide here, so a rectangle contains itself.
  return CGRectGetMinX(inner) >= CGRectGetMinX(outer) &&
         CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) &&
         CGRectGetMinY(inner) >= CGRectGetMinY(outer) &&
         CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

bool CGRectIntersectsRect(const CGRect& a, const CGRect& b) {
  // Strict comparisons: spans 0 to 10 and 10 to 20 only touch and do not intersect.
  return CGRectGetMinX(a) < CGRectGetMaxX(b) && CGRectGetMinX(b) < CGRectGetMaxX(a) &&
         CGRectGetMinY(a) < CGRectGetMaxY(b) && CGRectGetMinY(b) < CGRectGetMaxY(a);
}

CGRect CGRectIntersection(const CGRect& a, const CGRect& b) {
  // Without this, rectangles that lie apart would give a negative size below.
  if (!CGRectIntersectsRect(a, b)) return CGRectZero;
  double x = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
  double y = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
  // Spans 0 to 10 and 6 to 20 give x 6 and width 10 - 6 = 4.
  return CGRectMake(x, y, std::min(CGRectGetMaxX(a), CGRectGetMaxX(b)) - x,
                    std::min(CGRectGetMaxY(a), CGRectGetMaxY(b)) - y);
}

CGRect CGRectUnion(const CGRect& a, const CGRect& b) {
  // An empty rectangle still counts with its position: a zero one at the origin stretches the
  // union to reach it.
  double x = std::min(CGRectGetMinX(a), CGRectGetMinX(b));
  double y = std::min(CGRectGetMinY(a), CGRectGetMinY(b));
  return CGRectMake(x, y, std::max(CGRectGetMaxX(a), CGRectGetMaxX(b)) - x,
                    std::max(CGRectGetMaxY(a), CGRectGetMaxY(b)) - y);
}

CGRect CGRectOffset(const CGRect& rect, double dx, double dy) {
  return CGRectMake(rect.origin.x + dx, rect.origin.y + dy, rect.size.width, rect.size.height);
}

CGRect CGRectInset(const CGRect& rect, double dx, double dy) {
  // With a negative width left in place, adding dx to the origin would move the wrong edge. A
  // width of 10 and a dx of 3 leave 4, and a negative dx grows the rectangle.
  CGRect r = CGRectStandardize(rect);
  return CGRectMake(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx,
                    r.size.height - 2 * dy);
}

CGRect UIEdgeInsetsInsetRect(const CGRect& rect, const UIEdgeInsets& insets) {
  // A width of 100 with left 10 and right 20 becomes 70, starting 10 further right.
  return CGRectMake(rect.origin.x + insets.left, rect.origin.y + insets.top,
                    rect.size.width - insets.left - insets.right,
                    rect.size.height - insets.top - insets.bottom);
}

using kg::ui::jsonNumber;

std::string NSStringFromCGPoint(const CGPoint& p) {
  return "{" + jsonNumber(p.x) + ", " + jsonNumber(p.y) + "}";
}
std::string NSStringFromCGSize(const CGSize& s) {
  return "{" + jsonNumber(s.width) + ", " + jsonNumber(s.height) + "}";
}
std::string NSStringFromCGRect(const CGRect& r) {
  return "{" + NSStringFromCGPoint(r.origin) + ", " + NSStringFromCGSize(r.size) + "}";
}
std::string NSStringFromUIEdgeInsets(const UIEdgeInsets& i) {
  // The order is top, left, bottom, right.
  return "{" + jsonNumber(i.top) + ", " + jsonNumber(i.left) + ", " + jsonNumber(i.bottom) + ", " +
         jsonNumber(i.right) + "}";
}

std::ostream& operator<<(std::ostream& out, const CGPoint& p) {
  return out << NSStringFromCGPoint(p);
}
std::ostream& operator<<(std::ostream& out, const CGSize& s) {
  return out << NSStringFromCGSize(s);
}
std::ostream& operator<<(std::ostream& out, const CGRect& r) {
  return out << NSStringFromCGRect(r);
}
std::ostream& operator<<(std::ostream& out, const UIEdgeInsets& i) {
  return out << NSStringFromUIEdgeInsets(i);
}
