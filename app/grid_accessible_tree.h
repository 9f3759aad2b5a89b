#pragma once
// The entry grid as a screen reader sees it: a table whose rows hold two
// cells each, the header row first. A cell's name is its text and its
// description the title of its column. Nothing is kept per row: every answer
// is worked out from the cells, the grid's state and its geometry when asked.
#include <functional>

#include "app/accessible_tree.h"
#include "app/grid_geometry.h"
#include "platform/grid_cells.h"

namespace vantrel {

class GridAccessibleTree : public AccessibleTree {
 public:
  // `state` is asked at each call, so the answers follow scrolling and typing.
  GridAccessibleTree(const GridCells& cells, std::function<GridState()> state)
      : cells_(cells), state_(std::move(state)) {}

  std::size_t ChildCount(const AccessiblePath& path) const override;
  AccessibleNode Describe(const AccessiblePath& path) const override;
  std::optional<AccessiblePath> HitTest(int x, int y) const override;
  std::optional<AccessiblePath> Focus() const override;

 private:
  const GridCells& cells_;
  std::function<GridState()> state_;
};

}  // namespace vantrel
