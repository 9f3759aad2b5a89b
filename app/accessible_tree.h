#pragma once
// What a screen reader is told of a window that the program draws itself:
// a tree of at most two levels below the window (the panel's groups and
// their items, the grid's rows and their cells). Portable: the COM objects
// in win32/ only translate it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/panel_layout.h"

namespace vantrel {

enum class AccessibleRole {
  Outline,       // the command panel
  OutlineItem,   // a group of the panel
  PushButton,    // an item with a click handler
  StaticText,    // the status line
  Table,         // the entry grid
  Row,
  ColumnHeader,  // a cell of the header row
  Cell,
};

enum AccessibleState : std::uint32_t {
  kAccessibleExpanded = 1u << 0,
  kAccessibleCollapsed = 1u << 1,
  kAccessibleInvisible = 1u << 2,   // not drawn at all (items of a closed group)
  kAccessibleOffscreen = 1u << 3,   // drawn, but scrolled out of view
  kAccessibleFocusable = 1u << 4,
  kAccessibleFocused = 1u << 5,
  kAccessibleReadOnly = 1u << 6,
};

// One part of the tree: the window itself (depth 0), its child `index`
// (depth 1), or that child's child `sub` (depth 2). Indexes count from 0.
struct AccessiblePath {
  int depth = 0;
  std::size_t index = 0;
  std::size_t sub = 0;
  bool operator==(const AccessiblePath&) const = default;
};

struct AccessibleNode {
  AccessibleRole role = AccessibleRole::StaticText;
  std::string name;
  std::string description;
  std::string defaultAction;  // empty: the part has none
  std::uint32_t states = 0;
  PanelRect location;         // client coordinates; empty when not drawn
};

class AccessibleTree {
 public:
  virtual ~AccessibleTree() = default;
  virtual std::size_t ChildCount(const AccessiblePath& path) const = 0;
  // Only for paths that exist.
  virtual AccessibleNode Describe(const AccessiblePath& path) const = 0;
  // The deepest part under a client point; the window itself when no child
  // is there, nothing outside the window.
  virtual std::optional<AccessiblePath> HitTest(int x, int y) const = 0;
  // The part that has the keyboard focus, if any.
  virtual std::optional<AccessiblePath> Focus() const = 0;
};

bool PathExists(const AccessibleTree& tree, const AccessiblePath& path);
std::optional<AccessiblePath> ParentOf(const AccessiblePath& path);
// Child `position` (from 0) of `path`, if there is one.
std::optional<AccessiblePath> ChildOf(const AccessibleTree& tree, const AccessiblePath& path,
                                      std::size_t position);

enum class AccessibleDirection { Next, Previous, FirstChild, LastChild };
// Siblings in order, and the first and last child; nothing past the ends.
std::optional<AccessiblePath> Navigate(const AccessibleTree& tree, const AccessiblePath& from,
                                       AccessibleDirection direction);

// Child ids as a screen reader passes them: 0 is the part itself and 1 to n
// its children. The window's own object also takes an id for every part
// below its children, so that an event can name any part of the tree.
constexpr long kChildIdSelf = 0;
long EventChildId(const AccessiblePath& path);
// The part that `childId`, given to the object of `from`, stands for.
std::optional<AccessiblePath> ResolveChildId(const AccessibleTree& tree,
                                             const AccessiblePath& from, long childId);

}  // namespace vantrel
