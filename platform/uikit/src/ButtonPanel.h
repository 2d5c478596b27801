#pragma once
// What action sheets and alerts share: titled buttons that the panel lays
// out and draws itself, over its own backdrop, and the pieces of that look.
#include <UIKit/UIButton.h>
#include <UIKit/UILabel.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawingStyles.h"

namespace kg::ui {

using PanelButtons = std::vector<std::shared_ptr<UIButton>>;

// The top of the highest button; `panelHeight` when there is none.
double firstButtonTop(const PanelButtons& buttons, double panelHeight);
bool isPanelButton(const PanelButtons& buttons, const UIView& view);

enum class PanelButtonRole { Destructive, Cancel, Other };

// Panel texts get a fixed room; a text that needs more is set smaller, down
// to `smallest` points.
void drawFittedText(DrawingContext& context, const std::string& text, TextStyle style,
                    const CGRect& area, double smallest = 11);
// The label among the panel's subviews that shows `text`; nothing for none
// or an empty text.
const UILabel* labelShowing(const UIView& panel, const std::string& text);

// A sheet's glossy button, red when destructive, dark for cancel.
void drawSheetButton(DrawingContext& context, const CGRect& rect, const std::string& title,
                     PanelButtonRole role);
// An alert's dark glossy button, darker still for cancel; a disabled one is
// faded.
void drawAlertButton(DrawingContext& context, const CGRect& rect, const std::string& title,
                     bool cancel, bool enabled = true);

}  // namespace kg::ui
