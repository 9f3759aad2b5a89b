#pragma once
// The entry grid as a screen reader sees it: a table whose rows hold two
// cells each, the header row first. A cell's name is its text and its
// description the title of its column. Nothing is kept per row: every answer
// is worked out from the cells and the view when asked.
#include <array>
#include <functional>

#include "app/accessible_tree.h"
#include "entries/entry_columns.h"
#include "platform/grid_cells.h"

namespace vantrel {

// Where the grid window draws its rows and which cell its editor is on.
struct GridView {
  std::size_t topRow = 1;  // the first entry row in view, below the header
  std::size_t currentRow = 1;
  std::size_t currentColumn = 0;
  bool editorFocused = false;
  int clientWidth = 0;
  int clientHeight = 0;
  int rowHeight = 18;
  int lineWidth = 1;  // between rows and between columns
  std::array<int, kEntryColumns.size()> columnWidths{};
};

class GridAccessibleTree : public AccessibleTree {
 public:
  // `view` is asked at each call, so the answers follow scrolling and typing.
  GridAccessibleTree(const GridCells& cells, std::function<GridView()> view)
      : cells_(cells), view_(std::move(view)) {}

  std::size_t ChildCount(const AccessiblePath& path) const override;
  AccessibleNode Describe(const AccessiblePath& path) const override;
  std::optional<AccessiblePath> HitTest(int x, int y) const override;
  std::optional<AccessiblePath> Focus() const override;

 private:
  const GridCells& cells_;
  std::function<GridView()> view_;
};

}  // namespace vantrel
