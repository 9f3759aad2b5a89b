// Where the entry grid puts its rows and cells: what it paints, where a click
// lands, where the cell editor stands and what a screen reader is told all
// come from here.
#include "app/grid_geometry.h"

#include <gtest/gtest.h>

#include "entries/entry_columns.h"

namespace vantrel {
namespace {

constexpr int kPitch = GridGeometry::kRowPitch;
constexpr int kWidth = 492;
constexpr int kHeaderAndFiveRows = kPitch * 6;

// `rowCount` rows, the header counted, scrolled to `topRow`, in a client area
// of the usual width.
GridGeometry Geometry(std::size_t rowCount, std::size_t topRow, int clientHeight) {
  GridState state;
  state.topRow = topRow;
  state.clientWidth = kWidth;
  state.clientHeight = clientHeight;
  return GridGeometry(rowCount, state);
}

TEST(GridGeometry, VisibleRowsAreTheRowsThatFitWhollyBelowTheHeader) {
  struct Case {
    int clientHeight;
    std::size_t visible;
  };
  const Case cases[] = {
      {0, 1}, {kPitch * 2, 1}, {kPitch * 3 - 1, 1}, {kPitch * 3, 2},
      {kHeaderAndFiveRows, 5}, {kHeaderAndFiveRows + kPitch - 1, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Geometry(100, 1, c.clientHeight).VisibleRows(), c.visible)
        << "client height " << c.clientHeight;
  }
}

TEST(GridGeometry, TheLargestTopRowShowsTheLastRowAtTheBottom) {
  struct Case {
    std::size_t entries;
    std::size_t maxTopRow;
  };
  const Case cases[] = {{0, 1}, {3, 1}, {5, 1}, {6, 2}, {1'000'000, 999'996}};
  for (const Case& c : cases) {
    EXPECT_EQ(Geometry(c.entries + 1, 1, kHeaderAndFiveRows).MaxTopRow(), c.maxTopRow)
        << c.entries << " entries";
  }
}

TEST(GridGeometry, RowsMoveUnderTheFixedHeaderAsTheGridScrolls) {
  // A million entries, scrolled near the end, with room for five and a half rows.
  const GridGeometry geometry = Geometry(1'000'001, 999'990, kHeaderAndFiveRows + kPitch / 2);
  EXPECT_EQ(geometry.RowTop(0), 0);
  EXPECT_EQ(geometry.RowTop(999'990), kPitch);
  EXPECT_EQ(geometry.RowTop(999'994), 5 * kPitch);
  EXPECT_EQ(geometry.RowTop(999'989), 0);           // scrolled above: behind the header
  EXPECT_EQ(geometry.RowTop(1), -999'988LL * kPitch);  // far above, without overflow

  EXPECT_TRUE(geometry.InView(0));
  EXPECT_FALSE(geometry.InView(999'989));
  EXPECT_TRUE(geometry.InView(999'990));
  EXPECT_TRUE(geometry.InView(999'995));  // only its top half shows
  EXPECT_FALSE(geometry.InView(999'996));
  // A row that would start exactly at the bottom is not drawn.
  EXPECT_FALSE(Geometry(101, 1, kHeaderAndFiveRows).InView(6));
  EXPECT_TRUE(Geometry(101, 1, kHeaderAndFiveRows).InView(5));
}

TEST(GridGeometry, APointNamesItsRowAndCell) {
  const GridGeometry geometry = Geometry(100'001, 99'990, kHeaderAndFiveRows);
  struct Case {
    int x, y;
    std::optional<GridHit> hit;
  };
  const Case cases[] = {
      {10, 5, GridHit{0, 0}},                         // a column title
      {10, kPitch - 1, GridHit{0, 0}},                // the line under the header
      {130, kPitch, GridHit{99'990, 1}},              // the first row below the header
      {130, 2 * kPitch + 5, GridHit{99'991, 1}},
      {119, 2 * kPitch + 5, GridHit{99'991, 0}},      // the first cell's last pixel
      {120, 2 * kPitch + 5, GridHit{99'991, 0, true}},  // the line between goes with the first
      {121, 2 * kPitch + 5, GridHit{99'991, 1}},
      {472, 2 * kPitch + 5, GridHit{99'991, 1}},      // the second cell's last pixel
      {473, 2 * kPitch + 5, GridHit{99'991, std::nullopt}},  // right of the cells
      {-1, 5, std::nullopt},                          // outside the client area
      {10, kHeaderAndFiveRows, std::nullopt},
      {kWidth, 5, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(geometry.At(c.x, c.y), c.hit) << c.x << "," << c.y;

  // Below the last of three entries, inside the window.
  const GridGeometry few = Geometry(4, 1, kHeaderAndFiveRows);
  EXPECT_EQ(few.At(10, 3 * kPitch + 5), (GridHit{3, 0}));
  EXPECT_EQ(few.At(10, 4 * kPitch + 5), std::nullopt);
}

// However many columns there are: across a row each column's cell and the
// line right of it follow one another without a gap, the last cell without
// a line of its own.
TEST(GridGeometry, ColumnsTileTheRowCellAndLineEach) {
  const GridGeometry geometry = Geometry(2, 1, kHeaderAndFiveRows);
  const int y = kPitch + 5;
  int x = 0;
  for (std::size_t column = 0; column < kEntryColumns.size(); ++column) {
    EXPECT_EQ(GridGeometry::ColumnLeft(column), x) << column;
    for (const int end = x + kEntryColumns[column].width; x < end; ++x)
      ASSERT_EQ(geometry.At(x, y), (GridHit{1, column})) << x;
    if (column + 1 == kEntryColumns.size()) break;
    ASSERT_EQ(geometry.At(x, y), (GridHit{1, column, true})) << x;
    ++x;
  }
  EXPECT_EQ(GridGeometry::CellsRight(), x);
  EXPECT_EQ(geometry.At(x, y), (GridHit{1, std::nullopt}));
}

}  // namespace
}  // namespace vantrel
