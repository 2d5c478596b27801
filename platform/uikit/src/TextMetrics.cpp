#include <KGUIKit/TextMetrics.h>

#include <array>

namespace kg::ui {
namespace {

// Advance widths of the printable ASCII characters, space to tilde, in
// thousandths of the point size: Helvetica's, which the system font keeps.
constexpr std::array<short, 95> kRegular = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333,  278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667,
    611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, 778, 722, 667,  611, 722, 667, 944, 667,
    667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278,  556, 556, 222, 222, 500,
    222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500,  500, 334, 260, 334, 584,
};
constexpr std::array<short, 95> kBold = {
    278, 333, 474, 556, 556, 889, 722, 238, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556,
    556, 556, 556, 556, 556, 556, 556, 333, 333, 584, 584, 584, 611, 975, 722, 722, 722, 722, 667,
    611, 778, 722, 278, 556, 722, 611, 833, 722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667,
    667, 611, 333, 278, 333, 584, 556, 333, 556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556,
    278, 889, 611, 611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500, 389, 280, 389, 584,
};
// Other characters: a digit's width, near the average of the alphabet.
constexpr short kOther = 556;

}  // namespace

double systemFontTextWidth(const std::string& text, double pointSize, bool bold) {
  const auto& widths = bold ? kBold : kRegular;
  long thousandths = 0;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      thousandths += widths[c - 32];
    } else if ((c & 0xC0) != 0x80 && c >= 0x80) {
      thousandths += kOther;  // the first byte of a character beyond ASCII
    }
  }
  return static_cast<double>(thousandths) * pointSize / 1000;
}

}  // namespace kg::ui
