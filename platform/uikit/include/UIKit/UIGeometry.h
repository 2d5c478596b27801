#pragma once
// Points, sizes, rectangles and edge insets in points, origin top-left,
// double precision. Rectangles are written (x, y, width, height).
#include <iosfwd>
#include <string>

struct CGPoint {
  double x = 0, y = 0;
};
struct CGSize {
  double width = 0, height = 0;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
};
struct UIEdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

inline constexpr CGPoint CGPointZero{};
inline constexpr CGSize CGSizeZero{};
inline constexpr CGRect CGRectZero{};
inline constexpr UIEdgeInsets UIEdgeInsetsZero{};

constexpr CGPoint CGPointMake(double x, double y) {
  return {x, y};
}
constexpr CGSize CGSizeMake(double width, double height) {
  return {width, height};
}
constexpr CGRect CGRectMake(double x, double y, double width, double height) {
  return {{x, y}, {width, height}};
}
constexpr UIEdgeInsets UIEdgeInsetsMake(double top, double left, double bottom, double right) {
  return {top, left, bottom, right};
}

constexpr bool operator==(const CGPoint& a, const CGPoint& b) {
  return a.x == b.x && a.y == b.y;
}
constexpr bool operator==(const CGSize& a, const CGSize& b) {
  return a.width == b.width && a.height == b.height;
}
constexpr bool operator==(const CGRect& a, const CGRect& b) {
  return a.origin == b.origin && a.size == b.size;
}
constexpr bool operator==(const UIEdgeInsets& a, const UIEdgeInsets& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
constexpr bool CGPointEqualToPoint(const CGPoint& a, const CGPoint& b) {
  return a == b;
}
constexpr bool CGSizeEqualToSize(const CGSize& a, const CGSize& b) {
  return a == b;
}
constexpr bool CGRectEqualToRect(const CGRect& a, const CGRect& b) {
  return a == b;
}

// Rectangles with a negative width or height are taken as their standardised
// form, as on the phone.
CGRect CGRectStandardize(const CGRect& rect);
double CGRectGetMinX(const CGRect& rect);
double CGRectGetMidX(const CGRect& rect);
double CGRectGetMaxX(const CGRect& rect);
double CGRectGetMinY(const CGRect& rect);
double CGRectGetMidY(const CGRect& rect);
double CGRectGetMaxY(const CGRect& rect);
double CGRectGetWidth(const CGRect& rect);
double CGRectGetHeight(const CGRect& rect);
bool CGRectIsEmpty(const CGRect& rect);
// Points on the right and bottom edges lie outside.
bool CGRectContainsPoint(const CGRect& rect, const CGPoint& point);
bool CGRectContainsRect(const CGRect& outer, const CGRect& inner);
bool CGRectIntersectsRect(const CGRect& a, const CGRect& b);
// CGRectZero when the two do not meet.
CGRect CGRectIntersection(const CGRect& a, const CGRect& b);
CGRect CGRectUnion(const CGRect& a, const CGRect& b);
CGRect CGRectOffset(const CGRect& rect, double dx, double dy);
CGRect CGRectInset(const CGRect& rect, double dx, double dy);
CGRect UIEdgeInsetsInsetRect(const CGRect& rect, const UIEdgeInsets& insets);

// "{x, y}", "{w, h}", "{{x, y}, {w, h}}", "{top, left, bottom, right}".
std::string NSStringFromCGPoint(const CGPoint& point);
std::string NSStringFromCGSize(const CGSize& size);
std::string NSStringFromCGRect(const CGRect& rect);
std::string NSStringFromUIEdgeInsets(const UIEdgeInsets& insets);

std::ostream& operator<<(std::ostream& out, const CGPoint& point);
std::ostream& operator<<(std::ostream& out, const CGSize& size);
std::ostream& operator<<(std::ostream& out, const CGRect& rect);
std::ostream& operator<<(std::ostream& out, const UIEdgeInsets& insets);
