#pragma once
// The style every page starts from, before its own sheets.
namespace kg::ui {
extern const char* const kWebDefaultStyle;
}
