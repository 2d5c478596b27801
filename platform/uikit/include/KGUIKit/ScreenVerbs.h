#pragma once
// What kgsim's screen verbs do in a window: each acts as a finger would and
// answers done, or refused with one sentence that says why it could not: a point outside the
// screen, a disabled control, one under an alert or a sheet. The topmost matching thing on screen
// is the one acted on; rows of the topmost table that are not on screen are scrolled to.
#include <KGCore/Outcome.h>
#include <UIKit/UIGeometry.h>

#include <string>

class UIWindow;

namespace kg::ui {

// Refused when a window point lies outside the screen.
Outcome offScreen(UIWindow& window, CGPoint point);
// A finger down and up at a window point.
Outcome tapPoint(UIWindow& window, CGPoint point);
// The row of the topmost table, scrolled into view first.
Outcome tapRow(UIWindow& window, int section, int row);
// The button, bar button, row or label that shows `text`.
Outcome tapText(UIWindow& window, const std::string& text);
// The switch in the row whose title is `text`.
Outcome toggleRow(UIWindow& window, const std::string& text);
// Drags the row's reorder grip so that the row lands at (toSection, toRow).
Outcome moveRow(UIWindow& window, int section, int row, int toSection, int toRow);
// A swipe across the row, then a tap on its delete button.
Outcome swipeDelete(UIWindow& window, int section, int row);
// The navigation bar's back button.
Outcome pressBack(UIWindow& window);
// The shown edit menu's item with that title.
Outcome chooseMenuItem(const std::string& title);

}  // namespace kg::ui
