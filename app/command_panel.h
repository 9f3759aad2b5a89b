#pragma once
// Model of the command panel: three groups of items, drawn by the group-bar
// control. Changing a shown property tells the view at once, and is noted on
// the group or item, so the view can tell screen readers what changed.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace vantrel {

class TForm1;
class GroupItem;
class CommandPanel;
using ItemHandler = void (TForm1::*)(GroupItem* sender);

// A COLORREF value (0x00BBGGRR) that stands for the group's item font colour.
constexpr std::uint32_t kDefaultColor = 0xFF000000u;

// What changed of a group or an item since the view last showed the panel.
// Kept as flags on the part itself, so noting a change never needs memory.
using PanelChanges = std::uint8_t;
constexpr PanelChanges kCaptionChanged = 1u << 0;  // an item's caption: its name
constexpr PanelChanges kHintChanged = 1u << 1;     // an item's hint: its description
constexpr PanelChanges kColorChanged = 1u << 2;    // an item's font colour: drawn only
constexpr PanelChanges kOpenedChanged = 1u << 3;   // a group opened or closed: its state
// Changes the panel must be laid out and painted anew for.
constexpr PanelChanges kShownChanges = kCaptionChanged | kColorChanged | kOpenedChanged;

class GroupItem {
 public:
  GroupItem(CommandPanel& panel, std::string caption, std::string hint, ItemHandler onClick,
            bool bold = false, std::uint32_t fontColor = kDefaultColor);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint);
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }
  std::uint32_t FontColor() const { return fontColor_; }
  void SetFontColor(std::uint32_t color);
  bool Bold() const { return bold_; }
  // Null for static text (the status line).
  ItemHandler OnClick() const { return onClick_; }
  PanelChanges Changes() const { return changes_; }

 private:
  friend class CommandPanel;

  CommandPanel* panel_;
  std::string caption_;
  std::string hint_;
  std::int32_t tag_ = 0;
  std::uint32_t fontColor_;
  bool bold_;
  ItemHandler onClick_;
  PanelChanges changes_ = 0;
};

class CommandGroup {
 public:
  CommandGroup(CommandPanel& panel, std::string caption, int imageIndex);

  const std::string& Caption() const { return caption_; }
  int ImageIndex() const { return imageIndex_; }
  bool Opened() const { return opened_; }
  // Setting the value the group already has changes nothing.
  void SetOpened(bool opened);
  // A deque: references to items stay valid while more are added.
  std::deque<GroupItem>& Items() { return items_; }
  const std::deque<GroupItem>& Items() const { return items_; }
  GroupItem& AddItem(std::string caption, std::string hint, ItemHandler onClick,
                     bool bold = false, std::uint32_t fontColor = kDefaultColor);
  PanelChanges Changes() const { return changes_; }

 private:
  friend class CommandPanel;

  CommandPanel* panel_;
  std::string caption_;
  int imageIndex_;
  bool opened_ = true;
  std::deque<GroupItem> items_;
  PanelChanges changes_ = 0;
};

class CommandPanel {
 public:
  enum GroupIndex { kStatus = 0, kImport = 1, kEditing = 2 };

  CommandPanel();
  CommandPanel(const CommandPanel&) = delete;
  CommandPanel& operator=(const CommandPanel&) = delete;

  // The view's refresh: it must not fail, since it runs when an update ends,
  // on the way out of a failed command too.
  void SetOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }
  // Notes `change` and tells the view, at once or, inside an update, once
  // when it ends.
  void Changed(PanelChanges change);

  // Several changes that the view should show together, in one repaint.
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate() noexcept;

  // Every change noted since the view last cleared them, of all parts together.
  PanelChanges Changes() const { return changes_; }
  // The view has shown and told what changed.
  void ClearChanges() noexcept;

  std::array<CommandGroup, 3>& Groups() { return groups_; }
  const std::array<CommandGroup, 3>& Groups() const { return groups_; }
  CommandGroup& GroupStatus() { return groups_[kStatus]; }
  CommandGroup& GroupImport() { return groups_[kImport]; }
  CommandGroup& GroupEditing() { return groups_[kEditing]; }

 private:
  std::array<CommandGroup, 3> groups_;
  std::function<void()> onChanged_;
  int updateDepth_ = 0;
  bool changedMeanwhile_ = false;
  PanelChanges changes_ = 0;
};

// RAII update of the panel.
class PanelUpdate {
 public:
  explicit PanelUpdate(CommandPanel& panel) : panel_(panel) { panel_.BeginUpdate(); }
  ~PanelUpdate() { panel_.EndUpdate(); }
  PanelUpdate(const PanelUpdate&) = delete;
  PanelUpdate& operator=(const PanelUpdate&) = delete;

 private:
  CommandPanel& panel_;
};

}  // namespace vantrel
