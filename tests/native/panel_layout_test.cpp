/*
 * Checks the geometry of a panel of collapsible groups. PanelLayout turns metrics, plus an open
 * flag and an item count for each group, into rectangles for captions, bodies and items, a content
 * height, a scroll-bar decision and scroll bounds. It asks a MeasureLines callback how many lines
 * each item wraps to at a given text width. Further tests cover hit testing at a scroll offset,
 * how WheelAccumulator turns wheel deltas into pixel offsets, and arranging a reserved layout
 * again without allocating. Every expected number is traced from the Metrics() defaults.
 */
#include "app/panel_layout.h"

#include <gtest/gtest.h>

#include "support/allocation_probe.h"

namespace vantrel {
namespace {

// Small round numbers keep the expected rectangles readable.
PanelMetrics Metrics(int width = 200, int height = 400) {
  PanelMetrics m;
  m.clientWidth = width;
  m.clientHeight = height;
  m.scrollBarWidth = 16;
  m.captionHeight = 20;
  m.itemLineHeight = 10;
  m.itemPadding = 4;
  m.itemTextIndent = 5;
  m.itemsMargin = 2;
  return m;
}

std::vector<GroupShape> Shapes(bool open0, bool open1, bool open2) {
  // Each shape is {open, item count}: the three groups hold 2, 1 and 3 items, 6 in all.
  return {{open0, 2}, {open1, 1}, {open2, 3}};
}

// Every item measures as one line whatever width it is given, so each item is 10 + 4 = 14 pixels
// high.
const MeasureLines kOneLine = [](std::size_t, std::size_t, int) { return 1; };

// Where the panel scrolls to after one wheel message, as the group bar does it.
int ScrollAfterWheel(const PanelLayout& layout, int offset, int wheelDelta) {
  // A fresh accumulator per call means no leftover fraction from earlier messages skews the
  // result.
  WheelAccumulator wheel;
  return layout.ClampScroll(offset + wheel.OffsetChange(wheelDelta));
}

TEST(PanelLayout, OpenGroupsStackCaptionAndItemsWithSpacing) {
  const PanelLayout layout(Metrics(), Shapes(true, true, true), kOneLine);
  const auto& g = layout.Groups();
  ASSERT_EQ(g.size(), 3u);
  // The 8-pixel spacing on every side gives x 8..192 in a 200-wide client, and the caption runs
  // 8..28.
  EXPECT_EQ(g[0].caption, (PanelRect{8, 8, 192, 28}));
  ASSERT_EQ(g[0].items.size(), 2u);
  EXPECT_EQ(g[0].items[0], (PanelRect{8, 30, 192, 44}));  // margin 2, one line + padding
  EXPECT_EQ(g[0].items[1], (PanelRect{8, 44, 192, 58}));
  // Body: 28, plus margin 2, plus two items of 14, plus margin 2, gives 60.
  EXPECT_EQ(g[0].body, (PanelRect{8, 28, 192, 60}));
  EXPECT_EQ(g[1].caption.top, 68);  // 8 below the first group
  // 68 + 20 for the caption is 88; adding margin 2, one item of 14 and margin 2 gives 106.
  EXPECT_EQ(g[1].body.bottom, 68 + 20 + 2 + 14 + 2);
  EXPECT_EQ(g[2].caption.top, g[1].body.bottom + 8);
  EXPECT_EQ(g[2].items.size(), 3u);
  // Group 2 starts at 106 + 8 = 114 and its body ends at 180, so the content is 188 high, well
  // inside 400.
  EXPECT_EQ(layout.ContentHeight(), g[2].body.bottom + 8);
  EXPECT_FALSE(layout.NeedsScrollBar());
  EXPECT_EQ(layout.LayoutWidth(), 200);
}

TEST(PanelLayout, ClosedGroupsAreCaptionBarsEightPixelsApart) {
  const PanelLayout layout(Metrics(), Shapes(false, false, false), kOneLine);
  const auto& g = layout.Groups();
  // Captions only: each step is 20 of bar plus 8 of gap, and the content is 84 + 8 = 92.
  EXPECT_EQ(g[0].caption, (PanelRect{8, 8, 192, 28}));
  EXPECT_EQ(g[1].caption, (PanelRect{8, 36, 192, 56}));
  EXPECT_EQ(g[2].caption, (PanelRect{8, 64, 192, 84}));
  for (const auto& group : g) {
    EXPECT_TRUE(group.items.empty());
    EXPECT_EQ(group.body.Height(), 0);
  }
  EXPECT_EQ(layout.ContentHeight(), 92);
}

TEST(PanelLayout, ClosingOneGroupMovesOnlyTheGroupsBelow) {
  const PanelLayout open(Metrics(), Shapes(true, true, true), kOneLine);
  const PanelLayout middleClosed(Metrics(), Shapes(true, false, true), kOneLine);
  EXPECT_EQ(middleClosed.Groups()[0].items, open.Groups()[0].items);
  EXPECT_EQ(middleClosed.Groups()[1].caption, open.Groups()[1].caption);
  // Everything above the closed group stays put; the next caption follows right after the closed
  // bar.
  EXPECT_EQ(middleClosed.Groups()[2].caption.top, open.Groups()[1].caption.bottom + 8);
}

TEST(PanelLayout, WrappedCaptionMakesItsItemTaller) {
  std::vector<int> widthsAsked;
  const MeasureLines measure = [&](std::size_t group, std::size_t item, int width) {
    widthsAsked.push_back(width);
    return group == 0 && item == 1 ? 3 : 1;
  };
  const PanelLayout layout(Metrics(), Shapes(true, true, true), measure);
  const auto& items = layout.Groups()[0].items;
  // 3 lines × 10 + padding 4 = 34 pixels high, running from 44 to 78.
  EXPECT_EQ(items[1], (PanelRect{8, 44, 192, 78}));  // 3 lines of 10 plus padding
  EXPECT_EQ(layout.Groups()[1].caption.top, 78 + 2 + 8);
  // Text runs inside the group less the indent on both sides.
  ASSERT_FALSE(widthsAsked.empty());
  // The group is 184 wide (8..192) less 2 × 5 of indent, which is 174.
  EXPECT_EQ(widthsAsked.front(), 184 - 2 * 5);
}

TEST(PanelLayout, OverflowNarrowsTheGroupsForTheScrollBarAndBoundsScrolling) {
  std::vector<int> widthsAsked;
  const MeasureLines measure = [&](std::size_t, std::size_t, int width) {
    widthsAsked.push_back(width);
    return 1;
  };
  // 188 of content does not fit in 100, so a scroll bar is needed.
  const PanelLayout layout(Metrics(200, 100), Shapes(true, true, true), measure);
  EXPECT_TRUE(layout.NeedsScrollBar());
  // 200 less the 16-pixel scroll bar.
  EXPECT_EQ(layout.LayoutWidth(), 184);
  EXPECT_EQ(layout.Groups()[0].caption.right, 184 - 8);
  // The final measurements use the narrowed width: 176 − 8 − 2 × 5 = 168, so items are measured
  // again after narrowing.
  EXPECT_EQ(widthsAsked.back(), 184 - 16 - 10);

  // 188 − 100 = 88.
  const int max = layout.ContentHeight() - 100;
  EXPECT_EQ(layout.MaxScroll(), max);
  EXPECT_EQ(layout.ClampScroll(-5), 0);
  EXPECT_EQ(layout.ClampScroll(max + 50), max);
  EXPECT_EQ(layout.ClampScroll(7), 7);

  struct WheelCase {
    int offset, delta, expected;
  };
  // A negative delta scrolls down at 10 pixels per 120. For example 5 + 240 gives 5 − 20 = −15,
  // which clamps to 0, and max − 3 − 120 gives max + 7, which clamps to max.
  for (const WheelCase c : {WheelCase{0, -120, 10},      // one notch towards the user: down
                            WheelCase{0, -360, 30},      // three notches
                            WheelCase{25, 120, 15},      // one notch up
                            WheelCase{5, 240, 0},        // stops at the top
                            WheelCase{max - 3, -120, max}}) {  // stops at the bottom
    EXPECT_EQ(ScrollAfterWheel(layout, c.offset, c.delta), c.expected)
        << "offset " << c.offset << " delta " << c.delta;
  }
}

// The panel lays itself out again when a command ends, failed or not: within
// the room made for its groups, that takes no memory, and an arrangement in
// place matches a fresh layout of the same shapes.
TEST(PanelLayout, ArrangingAgainWithinTheReservedRoomNeedsNoMemory) {
  // Reserving for the largest shape (all open, 6 items) makes room for every later shape in the
  // loop.
  PanelLayout layout;
  layout.Reserve(Shapes(true, true, true));
  for (const auto& shapes : {Shapes(false, true, false), Shapes(true, false, true),
                             Shapes(true, true, true), Shapes(false, false, false)}) {
    // Even all closed, the content of 92 overflows a 60-high client, so every shape also takes the
    // scroll-bar path at this height.
    for (const int height : {400, 60}) {  // fitting, and overflowing into a scroll bar
      {
        // Any allocation attempted inside this scope is reported by Fired().
        const testing::FailingAllocation failure(0);
        layout.Arrange(Metrics(200, height), shapes, kOneLine);
        EXPECT_FALSE(failure.Fired()) << "height " << height;
      }
      // A layout built from scratch serves as the reference for the one arranged again in place.
      const PanelLayout fresh(Metrics(200, height), shapes, kOneLine);
      ASSERT_EQ(layout.Groups().size(), fresh.Groups().size());
      for (std::size_t g = 0; g < fresh.Groups().size(); ++g) {
        EXPECT_EQ(layout.Groups()[g].caption, fresh.Groups()[g].caption);
        EXPECT_EQ(layout.Groups()[g].body, fresh.Groups()[g].body);
        EXPECT_EQ(layout.Groups()[g].items, fresh.Groups()[g].items);
      }
      EXPECT_EQ(layout.ContentHeight(), fresh.ContentHeight());
      EXPECT_EQ(layout.LayoutWidth(), fresh.LayoutWidth());
      EXPECT_EQ(layout.ClientHeight(), fresh.ClientHeight());
    }
  }
}

TEST(PanelLayout, ContentThatFitsNeverScrolls) {
  const PanelLayout layout(Metrics(), Shapes(false, false, false), kOneLine);
  // The content height of 92 fits in 400, so every offset and every wheel notch clamps to 0.
  EXPECT_EQ(layout.MaxScroll(), 0);
  EXPECT_EQ(layout.ClampScroll(30), 0);
  EXPECT_EQ(ScrollAfterWheel(layout, 0, -120), 0);
}

TEST(PanelLayout, HitTestFindsCaptionsAndItemsAtTheScrollOffset) {
  using Kind = PanelHit::Kind;
  // With the scroll bar the groups span x 8..176 and the client spans 0..100 vertically. Right and
  // bottom edges are exclusive, so 175 and 27 are inside a caption while 100 is outside.
  const PanelLayout layout(Metrics(200, 100), Shapes(true, true, true), kOneLine);
  const auto& g = layout.Groups();
  struct HitCase {
    int x, y, scroll;
    PanelHit expected;
  };
  // Group 2's items start at 136, so its second item begins at 150; at scroll 80 that is y 70 on
  // screen.
  const int item2Top = g[2].items[1].top;
  for (const HitCase c : {
           HitCase{10, 8, 0, {Kind::Caption, 0, 0}},
           HitCase{175, 27, 0, {Kind::Caption, 0, 0}},     // last pixel of the bar
           HitCase{10, 30, 0, {Kind::Item, 0, 0}},
           HitCase{10, 44, 0, {Kind::Item, 0, 1}},
           HitCase{10, 29, 0, {}},                         // margin above the first item
           HitCase{10, 62, 0, {}},                         // gap between groups
           HitCase{4, 35, 0, {}},                          // left of the groups
           HitCase{180, 35, 0, {}},                        // right of the groups
           HitCase{190, 35, 0, {}},                        // over the scroll bar
           HitCase{10, item2Top - 80, 80, {Kind::Item, 2, 1}},
           HitCase{10, 8, 40, {Kind::Item, 0, 1}},         // 48 in the content
           HitCase{10, -5, 40, {}},                        // above the client area
           HitCase{10, 100, 0, {}},                        // below the client area
       }) {
    EXPECT_EQ(layout.HitTest(c.x, c.y, c.scroll), c.expected)
        << "at " << c.x << "," << c.y << " scrolled " << c.scroll;
  }
}

// The accumulator keeps a running total at 12 delta units per pixel and returns the change in its
// whole-pixel part, rounded towards zero. For example, four −30s make totals of 2.5, 5, 7.5 and
// 10, giving 2, 3, 2 and 3. A delta against the running direction discards the leftover fraction
// and starts a new total: in −6, 6, 6 the half pixel is dropped and 6, 6 then yield 0 and −1.
TEST(WheelAccumulator, SmallDeltasAddUpToTenPixelsANotchWhicheverWayTheyTurn) {
  struct WheelRun {
    const char* what;
    std::vector<int> deltas;
    std::vector<int> offsetChanges;  // one per message
  };
  for (const WheelRun& run : {
           WheelRun{"whole notches", {-120, 240, 0}, {10, -20, 0}},
           WheelRun{"quarter notches down", {-30, -30, -30, -30}, {2, 3, 2, 3}},
           WheelRun{"quarter notches up", {30, 30, 30, 30}, {-2, -3, -2, -3}},
           WheelRun{"thirds of a notch", {40, 40, 40}, {-3, -3, -4}},
           WheelRun{"less than a pixel each", {-5, -5, -5}, {0, 0, 1}},
           WheelRun{"a turn back drops the part pixel", {-6, 6, 6}, {0, 0, -1}},
           WheelRun{"a turn back after part notches", {-30, 30, 30}, {2, -2, -3}},
           WheelRun{"a notch and a bit", {-126, -6}, {10, 1}},
           WheelRun{"the largest deltas", {32767, -32768}, {-2730, 2730}},
       }) {
    WheelAccumulator wheel;
    std::vector<int> changes;
    for (const int delta : run.deltas) changes.push_back(wheel.OffsetChange(delta));
    EXPECT_EQ(changes, run.offsetChanges) << run.what;
  }
}

}  // namespace
}  // namespace vantrel
