// What a screen reader is told of the command panel and the entry grid:
// parts, names, roles, states, places (after scrolling too), hit testing,
// navigation, child ids and the changes that raise events.
#include <gtest/gtest.h>

#include <vector>

#include "app/grid_accessible_tree.h"
#include "app/grid_geometry.h"
#include "app/panel_accessible_tree.h"
#include "app/tform1.h"
#include "entries/entry_grid.h"
#include "support/panel_items.h"

namespace vantrel {
namespace {

// Small sizes make the layout easy to reason about: a 200-wide client area, 20-high captions,
// 10-high item lines, 4 of item padding and a 2 margin, with the height left to each test so it
// can force scrolling.
PanelMetrics SmallPanel(int height) {
  PanelMetrics m;
  m.clientWidth = 200;
  m.clientHeight = height;
  m.captionHeight = 20;
  m.itemLineHeight = 10;
  m.itemPadding = 4;
  m.itemsMargin = 2;
  return m;
}

// The program's panel, laid out in a client area of the given height.
struct Panel {
  // Builds the program's own command panel and lays it out at once, so each test starts from the
  // real groups and items with every group open.
  explicit Panel(int height = 600) : height(height) {
    BuildCommandPanel(model);
    Relayout();
  }
  // Must be called after a group opens or closes, because the layout is built from each group's
  // open flag and item count. The measuring callback returns 1 for every call, so the places do
  // not depend on any text measure.
  void Relayout() {
    std::vector<GroupShape> shapes;
    for (const CommandGroup& group : model.Groups()) shapes.push_back({group.Opened(), group.Items().size()});
    layout = PanelLayout(SmallPanel(height), shapes, [](std::size_t, std::size_t, int) { return 1; });
  }
  // A zero-size rectangle at the middle of a part's reported place, such as {10, 20, 30, 40}
  // giving {20, 30, 0, 0}; the tests pass its left and top to HitTest as x and y.
  PanelRect Centre(const AccessiblePath& path) const {
    const PanelRect r = tree.Describe(path).location;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2, 0, 0};
  }

  // Declared before the tree, like model, layout and scroll, so all of them exist when the tree is
  // built from them; the tests change layout and scroll afterwards and read the results through
  // that same tree.
  int height;
  CommandPanel model;
  PanelLayout layout;
  int scroll = 0;
  PanelAccessibleTree tree{model, layout, scroll};
};

TEST(PanelAccessibleTree, GroupsAreOutlineItemsHoldingTheirItems) {
  Panel panel;
  const AccessibleTree& tree = panel.tree;
  // Paths used throughout: {} is the whole panel, {1, g, 0} is group g, and {2, g, i} is item i of
  // group g.
  EXPECT_EQ(tree.Describe({}).role, AccessibleRole::Outline);
  ASSERT_EQ(tree.ChildCount({}), 3u);
  const char* captions[] = {"Windows Hosts File", "Import and Export", "List Editing"};
  const std::size_t items[] = {6, 3, 7};
  for (std::size_t g = 0; g < 3; ++g) {
    const AccessibleNode group = tree.Describe({1, g, 0});
    EXPECT_EQ(group.role, AccessibleRole::OutlineItem);
    EXPECT_EQ(group.name, captions[g]);
    EXPECT_EQ(group.states, kAccessibleExpanded);
    EXPECT_EQ(group.defaultAction, "Collapse");
    EXPECT_EQ(tree.ChildCount({1, g, 0}), items[g]);
  }

  const AccessibleNode selectAll = tree.Describe({2, 2, 2});
  EXPECT_EQ(selectAll.role, AccessibleRole::PushButton);
  EXPECT_EQ(selectAll.name, "Select All Entries in the List");
  EXPECT_EQ(selectAll.description, "Select all entries in the list");
  EXPECT_EQ(selectAll.defaultAction, "Press");
  EXPECT_EQ(selectAll.states, 0u);

  // The status line is item 0 of the first group; its caption is set here so the name checked
  // below is known.
  testing::StatusLine(panel.model).SetCaption("PROTECTED");
  const AccessibleNode status = tree.Describe({2, 0, 0});
  EXPECT_EQ(status.role, AccessibleRole::StaticText);
  EXPECT_EQ(status.name, "PROTECTED");
  EXPECT_EQ(status.defaultAction, "");
  EXPECT_EQ(status.states, kAccessibleReadOnly);
  // Read-only text has nothing to press, while a button and a caption bar each lead to the panel
  // part that a click would hit.
  EXPECT_EQ(panel.tree.DefaultActionTarget({2, 0, 0}), std::nullopt);
  EXPECT_EQ(panel.tree.DefaultActionTarget({2, 2, 2}),
            (PanelHit{PanelHit::Kind::Item, 2, 2}));
  EXPECT_EQ(panel.tree.DefaultActionTarget({1, 1, 0}),
            (PanelHit{PanelHit::Kind::Caption, 1, 0}));
  EXPECT_EQ(tree.Focus(), std::nullopt);  // the panel never takes the focus
}

TEST(PanelAccessibleTree, ItemsOfAClosedGroupAreInvisibleAndCannotBeClicked) {
  Panel panel;
  // Closing the editing group and laying out again; the tree keeps all 7 items as children but
  // reports them invisible, with an empty place and no action.
  panel.model.GroupEditing().SetOpened(false);
  panel.Relayout();
  const AccessibleNode group = panel.tree.Describe({1, 2, 0});
  EXPECT_EQ(group.states, kAccessibleCollapsed);
  EXPECT_EQ(group.defaultAction, "Expand");
  EXPECT_EQ(panel.tree.ChildCount({1, 2, 0}), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    const AccessibleNode item = panel.tree.Describe({2, 2, i});
    EXPECT_TRUE(item.states & kAccessibleInvisible) << i;
    EXPECT_EQ(item.defaultAction, "") << i;
    EXPECT_EQ(item.location, PanelRect{}) << i;
    EXPECT_EQ(panel.tree.DefaultActionTarget({2, 2, i}), std::nullopt) << i;
  }
  // The group is its caption bar alone now.
  EXPECT_EQ(group.location, panel.layout.Groups()[2].caption);
}

TEST(PanelAccessibleTree, PlacesFollowTheScrolledPanelAndHitTestingFindsEachPart) {
  // A 120-high client area scrolled by 130, so every reported place is shifted up by 130 from
  // where the layout drew it.
  Panel panel(120);  // far too short for the groups: the panel scrolls
  panel.scroll = 130;
  const PanelRect drawn = panel.layout.Groups()[1].items[2];
  EXPECT_EQ(panel.tree.Describe({2, 1, 2}).location,
            (PanelRect{drawn.left, drawn.top - 130, drawn.right, drawn.bottom - 130}));
  // The first group's caption, the first group's last item and the editing group's last item all
  // lie outside the 0 to 120 band once scrolled.
  EXPECT_TRUE(panel.tree.Describe({1, 0, 0}).states & kAccessibleOffscreen);  // wholly above
  EXPECT_TRUE(panel.tree.Describe({2, 0, 5}).states & kAccessibleOffscreen);
  EXPECT_TRUE(panel.tree.Describe({2, 2, 6}).states & kAccessibleOffscreen);  // far below
  EXPECT_FALSE(panel.tree.Describe({1, 1, 0}).states & kAccessibleOffscreen);

  // Every item whose centre lands inside the visible band must be found by hit testing at that
  // centre; at least 4 such items must exist, so the loop cannot pass by testing nothing.
  std::size_t found = 0;
  for (std::size_t g = 0; g < 3; ++g) {
    for (std::size_t i = 0; i < panel.tree.ChildCount({1, g, 0}); ++i) {
      const AccessiblePath item{2, g, i};
      const PanelRect c = panel.Centre(item);
      if (c.top < 0 || c.top >= 120) continue;
      EXPECT_EQ(panel.tree.HitTest(c.left, c.top), item) << g << "," << i;
      ++found;
    }
  }
  EXPECT_GE(found, 4u);
  const PanelRect caption = panel.layout.Groups()[1].caption;
  // One pixel inside the bottom-left corner of the second group's caption, after the scroll, hits
  // that group itself.
  EXPECT_EQ(panel.tree.HitTest(caption.left + 1, caption.bottom - 130 - 1), (AccessiblePath{1, 1, 0}));
  EXPECT_EQ(panel.tree.HitTest(2, 2), AccessiblePath{});  // the margin: the panel itself
  EXPECT_EQ(panel.tree.HitTest(2, 500), std::nullopt);    // below the client area
}

// Collects, in the order they are given, the changes the panel model has recorded since its last
// ClearChanges.
std::vector<PanelAccessibleChange> NotedChanges(const CommandPanel& panel) {
  std::vector<PanelAccessibleChange> changes;
  ForEachAccessibleChange(panel, [&](const PanelAccessibleChange& change) { changes.push_back(change); });
  return changes;
}

TEST(PanelAccessibleTree, ChangesNameTheStatusItemsAndTheGroupsThatOpenOrClose) {
  Panel panel;
  // Building the panel records changes of its own; clearing them first leaves only this test's
  // edits.
  panel.model.ClearChanges();
  GroupItem& status = testing::StatusLine(panel.model);
  GroupItem& action = testing::PanelItem(panel.model, &TForm1::ProtectHostsFile);
  status.SetFontColor(0x0000FFu);  // drawn only: nothing to tell
  action.SetCaption("Unprotect Hosts File");
  action.SetHint("Click to unprotect the Windows hosts file.");
  panel.model.GroupImport().SetOpened(false);
  using Kind = PanelAccessibleChange::Kind;
  // The colour change gives nothing, the caption gives a name change and the hint a description
  // change on the protect item {2, 0, 1}, and closing the import group gives a state change on {1,
  // 1, 0}.
  EXPECT_EQ(NotedChanges(panel.model),
            (std::vector<PanelAccessibleChange>{{Kind::Name, {2, 0, 1}},
                                                {Kind::Description, {2, 0, 1}},
                                                {Kind::State, {1, 1, 0}}}));
  panel.model.ClearChanges();
  EXPECT_TRUE(NotedChanges(panel.model).empty());
  // A hint alone is a new description, nothing else.
  testing::PanelItem(panel.model, &TForm1::ImportHostfile).SetHint("Import a hosts file.");
  EXPECT_EQ(NotedChanges(panel.model), (std::vector<PanelAccessibleChange>{{Kind::Description, {2, 1, 0}}}));
}

TEST(AccessibleTree, NavigationStaysAmongSiblingsAndChildIdsNameEveryPart) {
  Panel panel;
  const AccessibleTree& tree = panel.tree;
  using D = AccessibleDirection;
  // Next and Previous move only among siblings and give nothing past either end; FirstChild and
  // LastChild step one level down, and an item has no children.
  EXPECT_EQ(Navigate(tree, {1, 0, 0}, D::Next), (AccessiblePath{1, 1, 0}));
  EXPECT_EQ(Navigate(tree, {1, 2, 0}, D::Next), std::nullopt);
  EXPECT_EQ(Navigate(tree, {1, 0, 0}, D::Previous), std::nullopt);
  EXPECT_EQ(Navigate(tree, {2, 1, 1}, D::Previous), (AccessiblePath{2, 1, 0}));
  EXPECT_EQ(Navigate(tree, {2, 1, 2}, D::Next), std::nullopt);  // not into the next group
  EXPECT_EQ(Navigate(tree, {}, D::LastChild), (AccessiblePath{1, 2, 0}));
  EXPECT_EQ(Navigate(tree, {1, 2, 0}, D::FirstChild), (AccessiblePath{2, 2, 0}));
  EXPECT_EQ(Navigate(tree, {2, 2, 0}, D::FirstChild), std::nullopt);
  EXPECT_EQ(Navigate(tree, {}, D::Next), std::nullopt);

  // Ids 1..n are the children of the object asked; the window's object also
  // takes the ids that events give to parts further down.
  EXPECT_EQ(ResolveChildId(tree, {}, 2), (AccessiblePath{1, 1, 0}));
  // Id 0 names the object asked about itself; id 8 is past the 7 items of the editing group, and 4
  // is past the root's 3 groups, so both give nothing.
  EXPECT_EQ(ResolveChildId(tree, {1, 2, 0}, 3), (AccessiblePath{2, 2, 2}));
  EXPECT_EQ(ResolveChildId(tree, {1, 2, 0}, 0), (AccessiblePath{1, 2, 0}));
  EXPECT_EQ(ResolveChildId(tree, {1, 2, 0}, 8), std::nullopt);
  EXPECT_EQ(ResolveChildId(tree, {}, 4), std::nullopt);
  // Ids made by EventChildId for parts at any depth resolve when asked of the root object only; a
  // group given such an id finds nothing.
  for (const AccessiblePath& part : {AccessiblePath{1, 2, 0}, AccessiblePath{2, 0, 0}, AccessiblePath{2, 2, 6}})
    EXPECT_EQ(ResolveChildId(tree, {}, EventChildId(part)), part);
  EXPECT_EQ(ResolveChildId(tree, {1, 0, 0}, EventChildId({2, 0, 0})), std::nullopt);
}

// A grid in edit mode over `rows` entries, in a window with room for the
// header and five rows, its state as the window reports it.
struct Grid {
  // Entry i, counting from 1, has IP 10.0.0.i and domain hosti, so any row's expected text can be
  // worked out from its number. The client height holds exactly six row pitches: the header and
  // five rows.
  explicit Grid(std::size_t rows) {
    for (std::size_t i = 0; i < rows; ++i) list.Append("10.0.0." + std::to_string(i + 1), "host" + std::to_string(i + 1));
    cells.Forminit(1);
    cells.FillFrom(list);
    state.clientWidth = 492;
    state.clientHeight = GridGeometry::kRowPitch * 6;
  }
  GridGeometry Geometry() const {
    return GridGeometry(cells.RowCount(), state);
  }
  EntryList list;
  EntryGrid cells;
  GridState state;
  // The tree reads the window state through this callback on every call, so tests may change state
  // after the tree is built and still see their changes.
  GridAccessibleTree tree{cells, [this] { return state; }};
};

TEST(GridAccessibleTree, ATableOfRowsWhoseCellsAreNamedByTheirTextAndColumn) {
  Grid grid(3);
  grid.cells.SetCell(2, 1, "typed.example");
  const AccessibleTree& tree = grid.tree;
  EXPECT_EQ(tree.Describe({}).role, AccessibleRole::Table);
  // Row 0 of the table is the header, so the entries are rows 1 to n and the cell path {2, r, c}
  // is row r, column c.
  ASSERT_EQ(tree.ChildCount({}), 4u);  // the header and one row per entry
  EXPECT_EQ(tree.Describe({1, 2, 0}).role, AccessibleRole::Row);
  ASSERT_EQ(tree.ChildCount({1, 2, 0}), 2u);

  const AccessibleNode title = tree.Describe({2, 0, 1});
  EXPECT_EQ(title.role, AccessibleRole::ColumnHeader);
  EXPECT_EQ(title.name, "Source Domain");
  EXPECT_EQ(title.states, kAccessibleReadOnly);
  const AccessibleNode ip = tree.Describe({2, 1, 0});
  EXPECT_EQ(ip.role, AccessibleRole::Cell);
  EXPECT_EQ(ip.name, "10.0.0.1");
  EXPECT_EQ(ip.description, "Target IP");
  // Row 2, column 1 holds the text set with SetCell above, so cells are named by what the grid
  // holds, not by the entry list.
  EXPECT_EQ(tree.Describe({2, 2, 1}).name, "typed.example");
  EXPECT_EQ(tree.Describe({2, 2, 1}).description, "Source Domain");
}

TEST(GridAccessibleTree, TheFocusedCellIsTheEditorsWhileItHasTheFocus) {
  Grid grid(3);
  grid.state.currentRow = 2;
  grid.state.currentColumn = 1;
  // The current cell counts as focused only while the editor holds the focus; until then it is
  // focusable alone.
  EXPECT_EQ(grid.tree.Focus(), std::nullopt);
  EXPECT_EQ(grid.tree.Describe({2, 2, 1}).states, kAccessibleFocusable);
  grid.state.editorFocused = true;
  EXPECT_EQ(grid.tree.Focus(), (AccessiblePath{2, 2, 1}));
  EXPECT_EQ(grid.tree.Describe({2, 2, 1}).states, kAccessibleFocusable | kAccessibleFocused);
  EXPECT_EQ(grid.tree.Describe({2, 2, 0}).states, kAccessibleFocusable);
}

// The tree tells the places the grid draws at (see grid_geometry_test.cpp).
TEST(GridAccessibleTree, PlacesAreTheGridsOwnAfterScrollingToo) {
  // 100,000 rows with row 99,990 at the top, so row places must be worked out from the top row
  // rather than by laying out every row before it.
  Grid grid(100'000);
  grid.state.topRow = 99'990;
  const GridGeometry geometry = grid.Geometry();
  const AccessibleTree& tree = grid.tree;
  EXPECT_EQ(tree.ChildCount({}), 100'001u);
  EXPECT_EQ(tree.Describe({}).location, (PanelRect{0, 0, 492, GridGeometry::kRowPitch * 6}));
  const auto cellBox = [&](std::size_t row, std::size_t column) {
    const int left = GridGeometry::ColumnLeft(column);
    const int top = static_cast<int>(geometry.RowTop(row));
    return PanelRect{left, top, left + GridGeometry::ColumnWidth(column), top + GridGeometry::kRowHeight};
  };
  // Row 0 is the header, which stays at the top; rows 99,990 and 99,994 are the first and last
  // data rows that fit in the five-row window.
  for (const std::size_t row : {std::size_t{0}, std::size_t{99'990}, std::size_t{99'994}}) {
    for (const std::size_t column : {0u, 1u}) EXPECT_EQ(tree.Describe({2, row, column}).location, cellBox(row, column));
    const PanelRect rowBox = tree.Describe({1, row, 0}).location;
    EXPECT_EQ(rowBox.top, cellBox(row, 0).top);
    EXPECT_EQ(rowBox.right, GridGeometry::CellsRight());
  }
  // Row 99,991 shows entry 99,991, whose IP ends in that number.
  EXPECT_EQ(tree.Describe({2, 99'991, 0}).name, "10.0.0.99991");
  // A row far above keeps a place the screen reader can take, off the screen.
  EXPECT_LT(tree.Describe({1, 5, 0}).location.top, 0);
  // Rows on both sides of each edge of the view: 99,989 is just above the top row and 99,995 just
  // below the last row that fits.
  for (const std::size_t row : {std::size_t{0}, std::size_t{5}, std::size_t{99'989}, std::size_t{99'990},
                                std::size_t{99'994}, std::size_t{99'995}}) {
    EXPECT_EQ((tree.Describe({1, row, 0}).states & kAccessibleOffscreen) != 0, !geometry.InView(row)) << row;
    EXPECT_EQ((tree.Describe({2, row, 1}).states & kAccessibleOffscreen) != 0, !geometry.InView(row)) << row;
  }

  // The header is hit at y 5, and at y 45 the row just under the top row; x 120 on the line
  // between the columns, or x 480 past the last column, hits the row rather than a cell.
  EXPECT_EQ(tree.HitTest(130, 45), (AccessiblePath{2, 99'991, 1}));
  EXPECT_EQ(tree.HitTest(10, 5), (AccessiblePath{2, 0, 0}));
  EXPECT_EQ(tree.HitTest(120, 45), (AccessiblePath{1, 99'991, 0}));  // on the line between the cells
  EXPECT_EQ(tree.HitTest(480, 45), (AccessiblePath{1, 99'991, 0}));  // right of the cells
  EXPECT_EQ(tree.HitTest(10, 200), std::nullopt);                   // outside the window
  const AccessiblePath deep{2, 99'991, 1};
  EXPECT_EQ(ResolveChildId(tree, {}, EventChildId(deep)), deep);
}

TEST(GridAccessibleTree, BelowTheLastRowIsTheTableItself) {
  Grid grid(2);
  // With two entries, the row two pitches down is the last one; a pitch further is empty table,
  // which the table itself answers for.
  EXPECT_EQ(grid.tree.HitTest(10, GridGeometry::kRowPitch * 2 + 5), (AccessiblePath{2, 2, 0}));
  EXPECT_EQ(grid.tree.HitTest(10, GridGeometry::kRowPitch * 3 + 5), (AccessiblePath{}));
}

}  // namespace
}  // namespace vantrel
