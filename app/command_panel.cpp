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
  panel_->Changed();
}

void GroupItem::SetHint(std::string hint) { hint_ = std::move(hint); }

void GroupItem::SetFontColor(std::uint32_t color) {
  if (color == fontColor_) return;
  fontColor_ = color;
  panel_->Changed();
}

CommandGroup::CommandGroup(CommandPanel& panel, std::string caption, int imageIndex)
    : panel_(&panel), caption_(std::move(caption)), imageIndex_(imageIndex) {}

void CommandGroup::SetOpened(bool opened) {
  if (opened == opened_) return;
  opened_ = opened;
  panel_->Changed();
}

GroupItem& CommandGroup::AddItem(std::string caption, std::string hint, ItemHandler onClick,
                                 bool bold, std::uint32_t fontColor) {
  return items_.emplace_back(*panel_, std::move(caption), std::move(hint), onClick, bold,
                             fontColor);
}

CommandPanel::CommandPanel()
    : groups_{CommandGroup(*this, "Windows Hosts File", 0),
              CommandGroup(*this, "Import and Export", 1),
              CommandGroup(*this, "List Editing", 2)} {}

void CommandPanel::Changed() {
  if (updateDepth_ > 0) {
    changedMeanwhile_ = true;
    return;
  }
  if (onChanged_) onChanged_();
}

void CommandPanel::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0 || !changedMeanwhile_) return;
  changedMeanwhile_ = false;
  if (onChanged_) onChanged_();
}

}  // namespace vantrel
