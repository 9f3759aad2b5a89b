#pragma once
// The command panel as a screen reader sees it: groups as outline items that
// open and close, their items as push buttons (the status line as static
// text), placed where the panel draws them.
#include <optional>
#include <string>
#include <vector>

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

// What a screen reader was last told of the panel, to tell it what changed.
struct PanelSnapshot {
  std::vector<bool> opened;
  std::vector<std::vector<std::string>> captions;
  std::vector<std::vector<std::string>> hints;
};
PanelSnapshot SnapshotOf(const CommandPanel& panel);

struct PanelAccessibleChange {
  enum class Kind { Name, Description, State };
  Kind kind;
  AccessiblePath path;
  bool operator==(const PanelAccessibleChange&) const = default;
};
// Groups opened or closed, items renamed or given a new hint.
std::vector<PanelAccessibleChange> ChangesBetween(const PanelSnapshot& before,
                                                  const PanelSnapshot& after);

}  // namespace vantrel
