/*
 * Answers a screen reader's questions about the command panel from the panel model, its layout and
 * the scroll offset, as they stand at each call. A path has depth 0 for the whole panel, 1 for
 * group `index` and 2 for item `sub` of that group. Describe gives each part's role, name, states
 * and on-screen rectangle. HitTest maps a client point back to a path, and DefaultActionTarget
 * turns a path into the PanelHit that a mouse click there would give. Layout rectangles are in
 * content coordinates and are shifted by the scroll offset before they are reported.
 */
#include "app/panel_accessible_tree.h"

#include "app/item_tooltip.h"

namespace vantrel {
namespace {

// The words Windows' own tree views and buttons use for these actions.
constexpr const char* kExpandAction = "Expand";
constexpr const char* kCollapseAction = "Collapse";
constexpr const char* kPressAction = "Press";

}  // namespace

// Items (depth 2) have no children, and neither does a group index past the panel's groups.
std::size_t PanelAccessibleTree::ChildCount(const AccessiblePath& path) const {
  if (path.depth == 0) return panel_.Groups().size();
  if (path.depth == 1 && path.index < panel_.Groups().size())
    return panel_.Groups()[path.index].Items().size();
  return 0;
}

// Content to client coordinates: a top of 100 with the panel scrolled by 40 is reported at 60.
PanelRect PanelAccessibleTree::InView(const PanelRect& content) const {
  return {content.left, content.top - scroll_, content.right, content.bottom - scroll_};
}

// A part that only touches the client's top or bottom edge counts as off screen.
bool PanelAccessibleTree::OutOfView(const PanelRect& client) const {
  return client.bottom <= 0 || client.top >= layout_.ClientHeight();
}

// The whole panel spans the layout width, which leaves out the scroll bar, and the client height.
// For depth 1 and 2 the path must name an existing group (and item). The layout may hold fewer
// groups than the panel, so the layout is only read when `laidOut` holds.
AccessibleNode PanelAccessibleTree::Describe(const AccessiblePath& path) const {
  AccessibleNode node;
  if (path.depth == 0) {
    node.role = AccessibleRole::Outline;
    node.location = {0, 0, layout_.LayoutWidth(), layout_.ClientHeight()};
    return node;
  }
  const CommandGroup& group = panel_.Groups()[path.index];
  const bool laidOut = path.index < layout_.Groups().size();
  if (path.depth == 1) {
    node.role = AccessibleRole::OutlineItem;
    node.name = group.Caption();
    node.states = group.Opened() ? kAccessibleExpanded : kAccessibleCollapsed;
    node.defaultAction = group.Opened() ? kCollapseAction : kExpandAction;
    if (laidOut) {
      const GroupGeometry& geometry = layout_.Groups()[path.index];
      // The group's rectangle runs from its caption down to the bottom of its body. A closed
      // group's body is empty at the caption's bottom, so this is then just the caption.
      node.location = InView({geometry.caption.left, geometry.caption.top,
                              geometry.caption.right, geometry.body.bottom});
      if (OutOfView(node.location)) node.states |= kAccessibleOffscreen;
    }
    return node;
  }
  const GroupItem& item = group.Items()[path.sub];
  const bool clickable = item.OnClick() != nullptr;
  node.role = clickable ? AccessibleRole::PushButton : AccessibleRole::StaticText;
  node.name = item.Caption();
  node.description = ItemTooltip(item);
  if (clickable) node.defaultAction = kPressAction;
  else node.states |= kAccessibleReadOnly;
  // A closed group's layout has no item rectangles, so any of its items fails this check.
  const bool drawn = laidOut && path.sub < layout_.Groups()[path.index].items.size();
  if (!drawn) {
    node.states |= kAccessibleInvisible;  // its group is closed
    // A hidden item offers no action, in line with DefaultActionTarget refusing items of closed
    // groups.
    node.defaultAction.clear();
    return node;
  }
  node.location = InView(layout_.Groups()[path.index].items[path.sub]);
  if (OutOfView(node.location)) node.states |= kAccessibleOffscreen;
  return node;
}

// A point outside the client gives no path. A point inside that hits nothing gives the depth-0
// path, the panel itself.
std::optional<AccessiblePath> PanelAccessibleTree::HitTest(int x, int y) const {
  if (x < 0 || x >= layout_.LayoutWidth() || y < 0 || y >= layout_.ClientHeight())
    return std::nullopt;
  const PanelHit hit = layout_.HitTest(x, y, scroll_);
  if (hit.kind == PanelHit::Kind::Caption) return AccessiblePath{1, hit.group, 0};
  if (hit.kind == PanelHit::Kind::Item) return AccessiblePath{2, hit.group, hit.item};
  // Between the items of an open group is still the group.
  for (std::size_t g = 0; g < layout_.Groups().size(); ++g) {
    // The body includes the margins above and below the items. It is in content coordinates, hence
    // `y + scroll_`.
    if (layout_.Groups()[g].body.Contains(x, y + scroll_)) return AccessiblePath{1, g, 0};
  }
  return AccessiblePath{};
}

// The panel itself and paths that do not exist have no action.
std::optional<PanelHit> PanelAccessibleTree::DefaultActionTarget(const AccessiblePath& path) const {
  if (!PathExists(*this, path) || path.depth == 0) return std::nullopt;
  if (path.depth == 1) return PanelHit{PanelHit::Kind::Caption, path.index, 0};
  const CommandGroup& group = panel_.Groups()[path.index];
  if (!group.Opened() || group.Items()[path.sub].OnClick() == nullptr) return std::nullopt;
  return PanelHit{PanelHit::Kind::Item, path.index, path.sub};
}

}  // namespace vantrel
