#pragma once
// What a person sees in a view tree, as lines of text: labels, buttons,
// images, sheets and alerts with their frames in window points. Hidden
// subtrees are left out; things scrolled out of the window are marked.
#include <string>

class UIView;

namespace kg::springboard {

std::string describeVisibleContent(const UIView& window);

}  // namespace kg::springboard
