#pragma once
// The command panel as a screen reader sees it: groups as outline items that
// open and close, their items as push buttons (the status line as static
// text), placed where the panel draws them.
#include <cstddef>
#include <optional>

#include "app/accessible_tree.h"
#include "app/command_panel.h"
#include "app/panel_layout.h"

namespace vantrel {

class PanelAccessibleTree : public AccessibleTree {
 public:
  // Reads the panel, its layout and its scroll offset live, as they are at
  // each call: all three must outlive the tree.
  PanelAccessibleTree(const CommandPanel& panel, const PanelLayout& layout, const int& scroll)
      : panel_(panel), layout_(layout), scroll_(scroll) {}

  std::size_t ChildCount(const AccessiblePath& path) const override;
  AccessibleNode Describe(const AccessiblePath& path) const override;
  std::optional<AccessiblePath> HitTest(int x, int y) const override;
  std::optional<AccessiblePath> Focus() const override { return std::nullopt; }  // mouse only

  // What the part's default action clicks: a group's caption, or an item
  // with a handler in an open group. Nothing for the rest.
  std::optional<PanelHit> DefaultActionTarget(const AccessiblePath& path) const;

 private:
  PanelRect InView(const PanelRect& content) const;
  bool OutOfView(const PanelRect& client) const;

  const CommandPanel& panel_;
  const PanelLayout& layout_;
  const int& scroll_;
};

struct PanelAccessibleChange {
  enum class Kind { Name, Description, State };
  Kind kind;
  AccessiblePath path;
  bool operator==(const PanelAccessibleChange&) const = default;
};

// Hands `tell` each change noted in the panel since its changes were last
// cleared, group by group: a group opened or closed, then its items renamed
// or given a new hint. Walks the fixed parts only: it needs no memory.
template <class Tell>
void ForEachAccessibleChange(const CommandPanel& panel, Tell&& tell) {
  using Kind = PanelAccessibleChange::Kind;
  if (panel.Changes() == 0) return;
  for (std::size_t g = 0; g < panel.Groups().size(); ++g) {
    const CommandGroup& group = panel.Groups()[g];
    if ((group.Changes() & kOpenedChanged) != 0) tell(PanelAccessibleChange{Kind::State, {1, g, 0}});
    for (std::size_t i = 0; i < group.Items().size(); ++i) {
      const PanelChanges changes = group.Items()[i].Changes();
      if ((changes & kCaptionChanged) != 0) tell(PanelAccessibleChange{Kind::Name, {2, g, i}});
      if ((changes & kHintChanged) != 0) tell(PanelAccessibleChange{Kind::Description, {2, g, i}});
    }
  }
}

}  // namespace vantrel
