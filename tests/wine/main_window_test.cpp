/*
 * Drives the real main window from the running-window fixture and checks what a user would see and
 * do: layout, fonts, caption, the list view's style and columns, model rows and selection shown in
 * the list, errors reaching the recorded error box, and closing. MainWindowTest fills the fake
 * version strings before starting the window. MainWindowSelectionTest then appends ten rows and
 * gives the list the focus before each selection test. Every interaction is sent or posted as a
 * window message and followed by a message pump, so later checks see the settled state.
 */
#include <memory>

#include "app/app_error.h"

#include "main_window_fixture.h"

namespace vantrel::win32::testing {
namespace {

class MainWindowTest : public RunningMainWindowTest {
 protected:
  void SetUp() override {
    version.strings = {{"ProductName", "Vantrel"},
                       {"FileVersion", "1.0.0.0"},
                       {"LegalCopyright", "(c) V"},
                       {"Website", "w"}};
    Start();
  }
};

TEST_F(MainWindowTest, ControlsStandWhereTheDesignPutsThem) {
  RECT client{};
  GetClientRect(window.Handle(), &client);
  EXPECT_EQ(client.right, 748);
  EXPECT_EQ(client.bottom, 539);

  struct Expected {
    HWND control;
    LONG left, top, width, height;
  };
  // Positions are in the main window's client coordinates. The list spans x 8 to 502, and the
  // count label ends at 407 + 95 = 502, so the two share a right edge. The group bar ends at 509 +
  // 231 = 740, which leaves 8 pixels inside the 748-pixel client.
  for (const Expected& e : {Expected{window.Label1(), 8, 8, 99, 15},
                            Expected{window.lblcount(), 407, 8, 95, 15},
                            Expected{window.lvhosts(), 8, 29, 494, 500},
                            Expected{window.RzGroupBar1(), 509, 29, 231, 500},
                            Expected{window.btnexit(), 659, 497, 75, 25}}) {
    const RECT r = ChildRect(e.control);
    EXPECT_EQ(r.left, e.left);
    EXPECT_EQ(r.top, e.top);
    EXPECT_EQ(r.right - r.left, e.width);
    EXPECT_EQ(r.bottom - r.top, e.height);
  }
  EXPECT_EQ(WindowText(window.Label1()), "Hosts file entries:");
  EXPECT_EQ(WindowText(window.btnexit()), "Exit");

  // The Exit button lies over the panel and takes the clicks there.
  EXPECT_EQ(ChildWindowFromPointEx(window.Handle(), POINT{690, 510}, CWP_SKIPINVISIBLE),
            window.btnexit());

  // A minimize box and system menu but no maximize box or sizing frame keep the window at its
  // designed size.
  const LONG style = GetWindowLongA(window.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
}

// Asks the control for its font handle with WM_GETFONT and reads that font's description.
LOGFONTA FontOf(HWND control) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

TEST_F(MainWindowTest, ControlsUseArialTwelvePixelsAndTheLabelsBold) {
  for (HWND control : {window.Label1(), window.lblcount(), window.lvhosts(),
                       window.btnexit()}) {
    const LOGFONTA font = FontOf(control);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    // A negative height is the character height in pixels, so -12 means 12-pixel characters.
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    const bool label = control == window.Label1() || control == window.lblcount();
    EXPECT_EQ(font.lfWeight, label ? FW_BOLD : FW_NORMAL);
  }
}

TEST_F(MainWindowTest, StartsCentredWithCaptionAndNoEntries) {
  EXPECT_EQ(WindowText(window.Handle()), "Vantrel V1.0.0.0, (c) V - w");
  EXPECT_EQ(WindowText(window.lblcount()), "0 entries");
  EXPECT_EQ(ListView_GetItemCount(window.lvhosts()), 0);

  RECT area{}, frame{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  GetWindowRect(window.Handle(), &frame);
  // Centred means half the leftover width on each side. For example, a 1024-wide work area and a
  // 764-wide frame put the left edge at 130.
  EXPECT_EQ(frame.left, area.left + (area.right - area.left - (frame.right - frame.left)) / 2);
  EXPECT_EQ(frame.top, area.top + (area.bottom - area.top - (frame.bottom - frame.top)) / 2);
}

TEST_F(MainWindowTest, ListViewIsAVirtualReportWithTheTwoColumns) {
  HWND list = window.lvhosts();
  const LONG style = GetWindowLongA(list, GWL_STYLE);
  // An owner-data list holds only a row count and asks its owner for each cell's text.
  EXPECT_TRUE(style & LVS_OWNERDATA);
  EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
  EXPECT_FALSE(style & LVS_SHOWSELALWAYS);
  EXPECT_FALSE(style & LVS_EDITLABELS);
  const DWORD extended = ListView_GetExtendedListViewStyle(list);
  EXPECT_TRUE(extended & LVS_EX_GRIDLINES);
  EXPECT_TRUE(extended & LVS_EX_FULLROWSELECT);

  char header[64] = {};
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = header;
  // The same buffer serves both column queries, so the second read overwrites the first header.
  column.cchTextMax = sizeof(header);
  ASSERT_TRUE(ListView_GetColumn(list, 0, &column));
  EXPECT_STREQ(header, "Target IP");
  // 120 + 352 = 472 pixels of columns fit inside the 494-pixel list.
  EXPECT_EQ(column.cx, 120);
  ASSERT_TRUE(ListView_GetColumn(list, 1, &column));
  EXPECT_STREQ(header, "Source Domain");
  EXPECT_EQ(column.cx, 352);
}

TEST_F(MainWindowTest, ShowsModelRowsInOneRedrawPerBracket) {
  {
    // Rows appended inside the bracket stay out of the view until the bracket's scope ends.
    UpdateBracket bracket(form.Entries());
    form.Entries().Append("127.0.0.1", "localhost");
    form.Entries().Append("", "no-target");
    form.Entries().Append("0.0.0.0", "ads.example");
    EXPECT_EQ(ListView_GetItemCount(window.lvhosts()), 0);  // not before the bracket closes
  }
  // Refreshes the "N entries" label. The empty target in row 1 shows as an empty cell.
  form.UpdateEntryCount();
  HWND list = window.lvhosts();
  ASSERT_EQ(ListView_GetItemCount(list), 3);
  char text[256];
  ListView_GetItemText(list, 0, 0, text, sizeof(text));
  EXPECT_STREQ(text, "127.0.0.1");
  ListView_GetItemText(list, 1, 0, text, sizeof(text));
  EXPECT_STREQ(text, "");
  ListView_GetItemText(list, 2, 1, text, sizeof(text));
  EXPECT_STREQ(text, "ads.example");
  EXPECT_EQ(WindowText(window.lblcount()), "3 entries");
}

class MainWindowSelectionTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Appended one at a time, outside any bracket. Focus on the list is the precondition the focus
    // test asserts.
    for (int i = 0; i < 10; ++i) form.Entries().Append("10.0.0." + std::to_string(i), "host");
    SetFocus(window.lvhosts());
    PumpMessages();
  }
  void ClickRow(int row, WPARAM keys = 0) {
    RECT item{};
    // LVM_GETITEMRECT reads the wanted rectangle kind from the left field. The click lands 30
    // pixels into the row, inside the 120-pixel first column, at mid-height.
    item.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageA(window.lvhosts(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item)));
    const LPARAM point = MAKELPARAM(item.left + 30, (item.top + item.bottom) / 2);
    // Modifiers travel only in wParam here. Unlike the helpers in list_view_input.h, this does not
    // set the keyboard state.
    SendMessageA(window.lvhosts(), WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
    SendMessageA(window.lvhosts(), WM_LBUTTONUP, keys, point);
    PumpMessages();
  }
  bool ViewSelected(int row) {
    return ListView_GetItemState(window.lvhosts(), row, LVIS_SELECTED) & LVIS_SELECTED;
  }
};

TEST_F(MainWindowSelectionTest, ClicksSelectRowsInTheModel) {
  ClickRow(2);
  EXPECT_TRUE(form.Entries().IsSelected(2));
  EXPECT_EQ(form.Entries().SelectedCount(), 1u);

  ClickRow(5, MK_CONTROL);  // adds one row
  EXPECT_TRUE(form.Entries().IsSelected(2));
  EXPECT_TRUE(form.Entries().IsSelected(5));
  EXPECT_EQ(form.Entries().SelectedCount(), 2u);

  ClickRow(7);  // a plain click starts over
  EXPECT_EQ(form.Entries().SelectedCount(), 1u);
  EXPECT_TRUE(form.Entries().IsSelected(7));

  // Shift-click extends from the anchor row 7 to row 9, giving rows 7, 8 and 9, so three rows are
  // selected.
  ClickRow(9, MK_SHIFT);  // extends a range
  EXPECT_EQ(form.Entries().SelectedCount(), 3u);
  EXPECT_TRUE(form.Entries().IsSelected(8));
}

// A timer procedure: stdcall in the i686 edition, which a lambda cannot be.
void CALLBACK CloseTheVantrelBox(HWND, UINT, UINT_PTR id, DWORD) {
  // Killing the timer first makes this run once. It finds the dialog by its class and title and
  // posts OK to it.
  KillTimer(nullptr, id);
  if (HWND box = FindWindowA("#32770", "Vantrel")) PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(MainWindowSelectionTest, TheListGetsTheFocusBackAfterAMessageBox) {
  ASSERT_EQ(GetFocus(), window.lvhosts());
  // A real message box takes the activation; closing it gives it back.
  SetTimer(window.Handle(), 1, 50, CloseTheVantrelBox);
  MessageBoxA(window.Handle(), "Box", "Vantrel", MB_OK);
  PumpMessages();
  EXPECT_EQ(GetFocus(), window.lvhosts());
}

TEST_F(MainWindowSelectionTest, TheViewShowsTheModelsSelection) {
  // The view reflects model flags at once, with no pump in between.
  form.Entries().SetSelected(3, true);
  EXPECT_TRUE(ViewSelected(3));
  EXPECT_FALSE(ViewSelected(4));
  form.Entries().SelectAll();
  EXPECT_TRUE(ViewSelected(9));
}

TEST_F(MainWindowTest, AnEscapingErrorReachesTheErrorBoxWithItsExactText) {
  form.Dispatch([] { throw AppError("Cannot open file \"C:\\x\". Access is denied."); });
  form.Dispatch([] { throw AppError("Unable to write to C:\\a.ini"); });
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].kind, "error");
  EXPECT_EQ(ui.messages[0].text, "Cannot open file \"C:\\x\". Access is denied.");
  // A text that lacks a closing full stop gets one. The first text already ends in one and stays
  // as written.
  EXPECT_EQ(ui.messages[1].text, "Unable to write to C:\\a.ini.");
  EXPECT_FALSE(ui.Busy());
  EXPECT_TRUE(IsWindow(window.Handle()));
}

TEST_F(MainWindowTest, CloseBoxClosesWithoutStoringAnything) {
  // The fixture turned off quit-on-destroy, so destroying the window posts no quit message into
  // later pumps.
  SendMessageA(window.Handle(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window.Handle()));
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(MainWindowTest, ExitButtonClosesTheWindow) {
  // The button passes the click to its parent; the pump lets the close finish before the check.
  SendMessageA(window.btnexit(), BM_CLICK, 0, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindow(window.Handle()));
}

}  // namespace
}  // namespace vantrel::win32::testing
