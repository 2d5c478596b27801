#include "CommToggles.h"

namespace kg::comm {

namespace {

void schedule(std::span<const Redraw> redraws, RedrawScheduler& scheduler) {
  for (const auto& redraw : redraws) scheduler.redrawAfter(redraw.tag, redraw.delay);
}

void flip(const ToggleEntry& entry, CommRadios& radios) {
  radios.setState(entry.toggle, !radios.state(entry.toggle));
}

}  // namespace

const ToggleEntry* toggleForTag(int tag) {
  for (const auto& entry : kToggles)
    if (entry.tag == tag) return &entry;
  return nullptr;
}

kg::plugin::ConfirmationSheetContent commConfirmationSheet(const ToggleEntry& entry, bool on) {
  return kg::plugin::confirmationSheet(entry.sheetTitle, on ? "Disable" : "Enable");
}

std::optional<kg::plugin::ConfirmationSheetContent> pressCommButton(
    int tag, bool confirmationDialog, kg::plugin::PendingAction& pending, CommRadios& radios,
    RedrawScheduler& scheduler) {
  const ToggleEntry* entry = toggleForTag(tag);
  if (!entry) return std::nullopt;
  auto sheet = pending.press(
      confirmationDialog, entry->action,
      [&] { return commConfirmationSheet(*entry, radios.state(entry->toggle)); },
      [&] { flip(*entry, radios); });
  schedule(entry->afterPress, scheduler);
  return sheet;
}

void answerCommSheet(int buttonIndex, const kg::plugin::PendingAction& pending, CommRadios& radios,
                     RedrawScheduler& scheduler) {
  std::array<kg::plugin::NamedAction, kToggles.size()> actions;
  for (std::size_t i = 0; i < kToggles.size(); ++i) {
    const ToggleEntry& entry = kToggles[i];
    actions[i] = {entry.action, [&entry, &radios, &scheduler] {
                    flip(entry, radios);
                    schedule(entry.afterAcceptedSheet, scheduler);
                  }};
  }
  pending.answer(buttonIndex, actions);
}

const char* pictureForTag(int tag, CommRadios& radios) {
  if (tag == kPhoneTag) return kPhoneImage;
  const ToggleEntry* entry = toggleForTag(tag);
  if (!entry) return nullptr;
  const auto& images = kToggleImages[static_cast<std::size_t>(entry->tag)];
  return radios.state(entry->toggle) ? images.on : images.off;
}

}  // namespace kg::comm
