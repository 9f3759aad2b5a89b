// The group bar worked with real mouse messages at points of its layout.
#include "group_bar_fixture.h"

#include <commctrl.h>

namespace vantrel::win32::testing {
namespace {

using Kind = PanelHit::Kind;

class GroupBarTest : public GroupBarFixture {};

TEST_F(GroupBarTest, ACaptionClickTogglesOnlyItsGroup) {
  // Closing group 1 leaves its layout entry with no item rectangles, and caption 2 moves up to sit
  // one kGroupSpacing below caption 1. Caption clicks never reach the item callback, so `clicked`
  // stays empty throughout.
  Click(CaptionPoint(1));
  EXPECT_EQ(OpenFlags(), (std::array{true, false, true}));
  EXPECT_TRUE(bar->Layout().Groups()[1].items.empty());
  EXPECT_EQ(bar->Layout().Groups()[2].caption.top,
            bar->Layout().Groups()[1].caption.bottom + kGroupSpacing);

  // CaptionPoint reads the layout again before each click, so once group 0 closes, the next click
  // finds caption 1 where it has moved to.
  Click(CaptionPoint(0));
  EXPECT_EQ(OpenFlags(), (std::array{false, false, true}));
  Click(CaptionPoint(1));
  EXPECT_EQ(OpenFlags(), (std::array{false, true, true}));
  EXPECT_TRUE(clicked.empty());
}

TEST_F(GroupBarTest, AllClosedLeavesThreeCaptionBarsAtTheTop) {
  // Each caption's point is taken after the click before it, so the captions below are hit at
  // their new positions as the groups above close.
  for (std::size_t g = 0; g < 3; ++g) Click(CaptionPoint(g));
  EXPECT_EQ(OpenFlags(), (std::array{false, false, false}));
  const auto& groups = bar->Layout().Groups();
  EXPECT_EQ(groups[0].caption.top, kGroupSpacing);
  EXPECT_EQ(groups[1].caption.top, groups[0].caption.bottom + kGroupSpacing);
  EXPECT_EQ(groups[2].caption.top, groups[1].caption.bottom + kGroupSpacing);
}

// A caption toggles only when the press and the release fall on the same caption. A release on
// another caption, or in the gap, leaves every group open.
TEST_F(GroupBarTest, ACaptionPressReleasedElsewhereChangesNothing) {
  Press(CaptionPoint(0));
  Release(CaptionPoint(1));
  Press(CaptionPoint(2));
  Release(POINT{2, 2});  // the gap above the first group
  EXPECT_EQ(OpenFlags(), (std::array{true, true, true}));
}

TEST_F(GroupBarTest, AnItemClickReachesTheCallbackWithThatItem) {
  // Items are found by their handler through PlaceOf rather than by fixed indices. The callback
  // receives the panel's own GroupItem, so the pointers compare equal to PanelItem's.
  Click(ItemPoint(&TForm1::RemoveDoubleEntries));
  Click(ItemPoint(&TForm1::ProtectHostsFile));
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[0], &vantrel::testing::PanelItem(panel, &TForm1::RemoveDoubleEntries));
  EXPECT_EQ(clicked[1], &vantrel::testing::PanelItem(panel, &TForm1::ProtectHostsFile));
  EXPECT_EQ(clicked[0]->Caption(), "Remove Double Entries from List");
}

TEST_F(GroupBarTest, APressMovedOffTheItemRunsNothing) {
  // The press captures the mouse. A release over another item, outside the panel, or on a caption
  // runs nothing and gives the capture back.
  Press(ItemPoint(1, 0));
  EXPECT_EQ(GetCapture(), bar->Handle());  // follows the pointer outside the panel too
  Send(WM_MOUSEMOVE, ItemPoint(1, 1), MK_LBUTTON);
  Release(ItemPoint(1, 1));  // over another item
  Press(ItemPoint(1, 0));
  Release(POINT{-40, 30});   // outside the panel
  Press(ItemPoint(1, 0));
  Release(CaptionPoint(1));
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(OpenFlags(), (std::array{true, true, true}));
  EXPECT_EQ(GetCapture(), nullptr);
}

// Item 0 of group 0 is the status line: hovering never makes it hot, and clicking it neither
// captures nor calls back. Item 2 of the same group hovers normally.
TEST_F(GroupBarTest, TheStatusLineIgnoresThePointer) {
  Send(WM_MOUSEMOVE, ItemPoint(0, 0));
  EXPECT_EQ(bar->Pointer().hot.kind, Kind::Nothing);
  Click(ItemPoint(0, 0));
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(GetCapture(), nullptr);

  Send(WM_MOUSEMOVE, ItemPoint(0, 2));
  EXPECT_EQ(bar->Pointer().hot, (PanelHit{Kind::Item, 0, 2}));
}

// Clicks on the bar leave the keyboard focus with the host, and the bar has no WS_TABSTOP, so
// tabbing skips it as well.
TEST_F(GroupBarTest, ClicksNeverTakeTheKeyboardFocus) {
  SetForegroundWindow(host);
  SetFocus(host);
  Click(ItemPoint(2, 0));
  Click(CaptionPoint(2));
  EXPECT_NE(GetFocus(), bar->Handle());
  EXPECT_FALSE(GetWindowLongA(bar->Handle(), GWL_STYLE) & WS_TABSTOP);
}

// The text the tooltip asks for when it is about to show.
std::string TooltipTextNow(GroupBar& bar) {
  // Sends the bar the notification the tooltip would send, so the bar fills lpszText from the item
  // hovered at that moment. A null text becomes an empty string.
  NMTTDISPINFOA info{};
  info.hdr.hwndFrom = bar.Tooltip();
  info.hdr.code = TTN_GETDISPINFOA;
  SendMessageA(bar.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  return info.lpszText != nullptr ? info.lpszText : "";
}

RECT ToolRect(GroupBar& bar) {
  // Tool id 1 on the bar is asked for its rectangle, which follows the hovered item's top and
  // bottom and is empty where no hint is shown.
  TTTOOLINFOA tool{};
  tool.cbSize = TTTOOLINFOA_V2_SIZE;
  tool.hwnd = bar.Handle();
  tool.uId = 1;
  SendMessageA(bar.Tooltip(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool));
  return tool.rect;
}

TEST_F(GroupBarTest, TheTooltipShowsTheHoveredItemsHintAsItIsNow) {
  Send(WM_MOUSEMOVE, ItemPoint(1, 2));
  EXPECT_EQ(TooltipTextNow(*bar),
            "Merge entries from a txt file to the current displayed list of hosts file entries.");
  const PanelRect& item = bar->Layout().Groups()[1].items[2];
  const RECT tool = ToolRect(*bar);
  EXPECT_EQ(tool.top, item.top);
  EXPECT_EQ(tool.bottom, item.bottom);

  // The text is asked for on each show, so a changed hint appears without moving the pointer. Only
  // the part before '|' is shown: "Merge|and the long help" gives "Merge".
  Item(1, 2).SetHint("Merge|and the long help");
  EXPECT_EQ(TooltipTextNow(*bar), "Merge");

  // No tooltip over the status line or over an item without a hint.
  for (const std::size_t itemIndex : {0u, 1u}) {
    Send(WM_MOUSEMOVE, ItemPoint(0, itemIndex));
    const RECT none = ToolRect(*bar);
    EXPECT_TRUE(IsRectEmpty(&none)) << "item " << itemIndex;
  }
}

// A wrapping caption makes its item taller, and the next item's top moves down by the same amount.
// For example, if item 1 grows by 15 pixels, item 2's top moves 15 pixels down.
TEST_F(GroupBarTest, ALongerCaptionWrapsAndPushesTheItemsBelowDown) {
  const PanelRect before = bar->Layout().Groups()[0].items[1];
  const int nextTop = bar->Layout().Groups()[0].items[2].top;
  Item(0, 1).SetCaption("A caption far too long to stand on one line of the panel's items");
  const PanelRect after = bar->Layout().Groups()[0].items[1];
  EXPECT_GT(after.Height(), before.Height());
  EXPECT_EQ(bar->Layout().Groups()[0].items[2].top, nextTop + after.Height() - before.Height());
}

// A 200-pixel panel is too short for three open groups, so the bar scrolls.
class ShortGroupBarTest : public GroupBarFixture {
 protected:
  void SetUp() override { Create(200); }
  // Positive notches turn the wheel away from the user.
  void Wheel(int notches) { WheelBy(notches * WHEEL_DELTA); }
  void WheelBy(int delta) {
    // Casting through short keeps a negative delta's two's-complement bits in the high word of
    // wParam; for example, -120 is sent as 0xFF88.
    const auto word = static_cast<WORD>(static_cast<short>(delta));
    SendMessageA(bar->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, word), 0);
  }
};

// The range ends at ContentHeight - 1. The page is 200 minus the one-pixel frame at top and
// bottom. Each notch toward the user scrolls 10 pixels down, and ten notches back stop at 0
// instead of going negative.
TEST_F(ShortGroupBarTest, OverflowingGroupsGetAScrollBarAndTheWheelScrollsTenPixels) {
  EXPECT_TRUE(GetWindowLongA(bar->Handle(), GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(bar->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nMax + 1, bar->Layout().ContentHeight());
  EXPECT_EQ(static_cast<int>(info.nPage), 198);  // inside the one-pixel frame

  Wheel(-1);
  EXPECT_EQ(bar->ScrollOffset(), 10);
  Wheel(-3);
  EXPECT_EQ(bar->ScrollOffset(), 40);
  GetScrollInfo(bar->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nPos, 40);
  Wheel(10);
  EXPECT_EQ(bar->ScrollOffset(), 0);

  // Clicks land on what is shown at the scrolled position.
  SendMessageA(bar->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  // ItemPoint subtracts ScrollOffset, so the click at the bottom position hits the last item of
  // group 2 as drawn.
  EXPECT_EQ(bar->ScrollOffset(), bar->Layout().MaxScroll());
  Click(ItemPoint(2, 6));
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0], &Item(2, 6));
}

TEST_F(ShortGroupBarTest, FractionsOfANotchAddUpToTheSameTenPixels) {
  // Partial deltas accumulate. Four steps of -30 make one notch (10 px), and three of -40 make
  // another (20 px). Then -6 is half a pixel, and +120 leaves a net -126, which is 10.5 px, shown
  // as 10.
  for (int i = 0; i < 4; ++i) WheelBy(-30);
  EXPECT_EQ(bar->ScrollOffset(), 10);
  for (int i = 0; i < 3; ++i) WheelBy(-40);
  EXPECT_EQ(bar->ScrollOffset(), 20);
  WheelBy(-6);  // half a pixel, then back the other way
  for (int i = 0; i < 4; ++i) WheelBy(30);
  EXPECT_EQ(bar->ScrollOffset(), 10);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  GetScrollInfo(bar->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nPos, 10);
}

TEST_F(ShortGroupBarTest, ClosingGroupsUntilTheyFitRemovesTheScrollBar) {
  // The scroll goes back to the top before caption 0 is clicked, so that caption is in view. Once
  // everything fits, the scroll bar goes, the offset resets to 0, and the client area and layout
  // regain the full width inside the frame (231 - 2).
  SendMessageA(bar->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  Click(CaptionPoint(2));
  Click(CaptionPoint(1));
  SendMessageA(bar->Handle(), WM_VSCROLL, SB_TOP, 0);
  Click(CaptionPoint(0));
  EXPECT_EQ(OpenFlags(), (std::array{false, false, false}));
  EXPECT_FALSE(GetWindowLongA(bar->Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(bar->ScrollOffset(), 0);
  RECT client{};
  GetClientRect(bar->Handle(), &client);
  EXPECT_EQ(client.right, kPanelWidth - 2);
  EXPECT_EQ(bar->Layout().LayoutWidth(), kPanelWidth - 2);
}

}  // namespace
}  // namespace vantrel::win32::testing
