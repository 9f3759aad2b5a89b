/*
 * Holds the panel's groups and items, and sends every change of a shown property through
 * CommandPanel::Changed, which records it and calls the view back. Each setter compares first, so
 * an unchanged value neither sets a flag nor calls the view. Otherwise the setter sets the flag on
 * its own part and then on the panel. An update holds the callback back until its outermost end.
 */
#include "app/command_panel.h"

namespace vantrel {

GroupItem::GroupItem(CommandPanel& panel, std::string caption, std::string hint,
                     ItemHandler onClick, bool bold, std::uint32_t fontColor)
    : panel_(&panel),
      caption_(std::move(caption)),
      hint_(std::move(hint)),
      fontColor_(fontColor),
      bold_(bold),
      onClick_(onClick) {}

void GroupItem::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  changes_ |= kCaptionChanged;
  panel_->Changed(kCaptionChanged);
}

void GroupItem::SetHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  changes_ |= kHintChanged;
  panel_->Changed(kHintChanged);
}

void GroupItem::SetFontColor(std::uint32_t color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  changes_ |= kColorChanged;
  panel_->Changed(kColorChanged);
}

CommandGroup::CommandGroup(CommandPanel& panel, std::string caption, int imageIndex)
    : panel_(&panel), caption_(std::move(caption)), imageIndex_(imageIndex) {}

void CommandGroup::SetOpened(bool opened) {
  if (opened == opened_) return;
  opened_ = opened;
  changes_ |= kOpenedChanged;
  panel_->Changed(kOpenedChanged);
}

GroupItem& CommandGroup::AddItem(std::string caption, std::string hint, ItemHandler onClick,
                                 bool bold, std::uint32_t fontColor) {
  // The item gets the group's panel, so its setters report to the same panel as the group.
  return items_.emplace_back(*panel_, std::move(caption), std::move(hint), onClick, bold,
                             fontColor);
}

CommandPanel::CommandPanel()
    : groups_{CommandGroup(*this, "Windows Hosts File", 0),
              CommandGroup(*this, "Import and Export", 1),
              CommandGroup(*this, "List Editing", 2)} {}

void CommandPanel::Changed(PanelChanges change) {
  changes_ |= change;
  // Inside an update only the flags are set, and EndUpdate makes one call for all of them.
  if (updateDepth_ > 0) {
    changedMeanwhile_ = true;
    return;
  }
  if (onChanged_) onChanged_();
}

void CommandPanel::EndUpdate() noexcept {
  // An EndUpdate without a matching BeginUpdate does nothing. Nested ends only count down, and the
  // outermost end calls the view only if a change came in meanwhile.
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !changedMeanwhile_) return;
  changedMeanwhile_ = false;
  if (onChanged_) onChanged_();
}

void CommandPanel::ClearChanges() noexcept {
  changes_ = 0;
  // Flags on groups and items are cleared too, so the next Changes() shows only what came after.
  for (CommandGroup& group : groups_) {
    group.changes_ = 0;
    for (GroupItem& item : group.items_) item.changes_ = 0;
  }
}

}  // namespace vantrel
