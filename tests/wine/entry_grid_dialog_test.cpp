// The real entry grid dialog over the real main window, driven with key
// messages that go through the dialog's own message handling.
#include "win32/addentries.h"

#include "grid_dialog_keys.h"
#include "main_window_fixture.h"
#include "support/panel_items.h"

namespace vantrel::win32::testing {
namespace {

// The mouse, as the pointing device would move and press it (screen pixels).
void MouseAt(int x, int y, DWORD buttonFlags = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // SendInput takes absolute positions scaled to 0..65535 across the screen, so MulDiv maps pixels
  // onto that range: on a screen 1024 pixels wide, x 0 gives 0 and x 1023 gives 65535.
  input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  // Every event both moves and carries the button flags, so a press or release happens exactly at
  // the point just given.
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
  SendInput(1, &input, sizeof(input));
}

// Records the grid's top row each time the scroll bar reports the box moved
// while it is being dragged.
std::vector<std::size_t>* g_trackedTopRows = nullptr;
// Globals because a window procedure gets no context pointer; the test sets all three before it
// swaps in RecordingGridProc and puts the old procedure back afterwards.
StringGrid* g_trackedGrid = nullptr;
WNDPROC g_gridProc = nullptr;

LRESULT CALLBACK RecordingGridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The grid's own procedure runs first, so the top row recorded is the one after the grid has
  // handled the scroll.
  const LRESULT result = CallWindowProcA(g_gridProc, hwnd, message, wParam, lParam);
  if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK)
    g_trackedTopRows->push_back(g_trackedGrid->TopRow());
  return result;
}

// `cells` is the EntryGrid each dialog is built over, so the tests read what typing stored
// straight from it.
class EntryGridDialogTest : public RunningMainWindowTest {
 protected:
  // A dialog as the add command makes it, shown without its modal loop.
  std::unique_ptr<Taddentriesfrm> ShowDialog(int mode) {
    auto dialog = std::make_unique<Taddentriesfrm>(window.Handle(), cells);
    // FormCreate comes before Forminit(mode), then Show; PumpDialog lets the dialog handle its
    // pending creation and paint messages before any test checks it.
    dialog->FormCreate();
    dialog->Forminit(mode);
    dialog->Show();
    PumpDialog(*dialog);
    return dialog;
  }

  EntryGrid cells;
};

TEST_F(EntryGridDialogTest, IsAFixedToolWindowCentredOverTheMainWindowWithItsControls) {
  // Partly off the screen: the dialog follows it there.
  SetWindowPos(window.Handle(), nullptr, -300, -40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  auto dialog = ShowDialog(0);
  RECT main{}, own{}, client{};
  GetWindowRect(window.Handle(), &main);
  GetWindowRect(dialog->Handle(), &own);
  GetClientRect(dialog->Handle(), &client);
  EXPECT_EQ(client.right, 512);
  EXPECT_EQ(client.bottom, 508);
  const LONG width = own.right - own.left, height = own.bottom - own.top;
  // Centring: left is main.left plus half the width left over, and top works the same way with the
  // heights.
  EXPECT_EQ(own.left, main.left + (main.right - main.left - width) / 2);
  EXPECT_EQ(own.top, main.top + (main.bottom - main.top - height) / 2);
  EXPECT_LT(own.left, 0);

  const LONG style = GetWindowLongA(dialog->Handle(), GWL_STYLE);
  EXPECT_TRUE(GetWindowLongA(dialog->Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), window.Handle());

  struct Expected {
    HWND control;
    LONG left, top, width, height;
    const char* text;
  };
  // Positions are in dialog client pixels. The grid spans 8 + 496 + 8 = 512, the client width. OK
  // ends at 429 + 75 = 504, the same 8-pixel margin, and Cancel ends at 348 + 75 = 423, six pixels
  // before OK.
  for (const Expected& e : {Expected{dialog->grid().Handle(), 8, 8, 496, 461, ""},
                            Expected{dialog->btnclose(), 429, 475, 75, 25, "OK"},
                            Expected{dialog->btncancel(), 348, 475, 75, 25, "Cancel"},
                            Expected{dialog->lblinfo(), 8, 475, 282, 15,
                                     "To delete an entry, just delete the content of the row."}}) {
    const RECT r = ChildRect(e.control);
    EXPECT_EQ(r.left, e.left) << e.text;
    EXPECT_EQ(r.top, e.top) << e.text;
    EXPECT_EQ(r.right - r.left, e.width) << e.text;
    EXPECT_EQ(r.bottom - r.top, e.height) << e.text;
    EXPECT_EQ(WindowText(e.control), e.text);
  }
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog->btnclose(), WM_GETFONT, 0, 0)),
             sizeof(font), &font);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  // A negative LOGFONT height is a character height, here 12 pixels.
  EXPECT_EQ(font.lfHeight, -12);
  // The global addentriesfrm points at the live dialog and goes back to null once the dialog is
  // destroyed.
  EXPECT_EQ(addentriesfrm, dialog.get());
  dialog.reset();
  EXPECT_EQ(addentriesfrm, nullptr);
}

TEST_F(EntryGridDialogTest, TypedKeysFillTheCellsAndTabWrapsFromRow99ToRow1) {
  auto dialog = ShowDialog(0);
  StringGrid& grid = dialog->grid();
  EXPECT_EQ(GetFocus(), grid.Editor());
  TypeText(*dialog, "10.0.0.1");
  // Tab goes from column 0 to column 1, then on to column 0 of the next row, so two Tabs after two
  // texts leave row 2, column 0.
  PressKey(*dialog, VK_TAB);
  TypeText(*dialog, "Ads.Example");
  PressKey(*dialog, VK_TAB);
  EXPECT_EQ(cells.Cell(1, 0), "10.0.0.1");
  EXPECT_EQ(cells.Cell(1, 1), "Ads.Example");
  EXPECT_EQ(grid.Row(), 2u);
  EXPECT_EQ(grid.Column(), 0u);

  PressKey(*dialog, VK_END, false, true);  // Ctrl+End: the last row
  PressKey(*dialog, VK_TAB);
  // Ctrl+End leaves row 99 in column 0 and Tab moves it to column 1. The grid has scrolled, so the
  // top row is no longer 1.
  EXPECT_EQ(grid.Row(), 99u);
  EXPECT_EQ(grid.Column(), 1u);
  EXPECT_GT(grid.TopRow(), 1u);
  TypeText(*dialog, "last");
  PressKey(*dialog, VK_TAB);
  // Tab from the last cell wraps to row 1, column 0 and scrolls back to the top without adding a
  // row.
  EXPECT_EQ(grid.Row(), 1u);
  EXPECT_EQ(grid.Column(), 0u);
  EXPECT_EQ(grid.TopRow(), 1u);
  EXPECT_EQ(cells.RowCount(), 100u);  // no row 100
  EXPECT_EQ(cells.Cell(99, 1), "last");
  // Tab replaces the whole text it lands on; Shift+Tab goes back round.
  EXPECT_EQ(WindowText(grid.Editor()), "10.0.0.1");
  // Shift+Tab from row 1, column 0 wraps back to the last cell.
  PressKey(*dialog, VK_TAB, true);
  EXPECT_EQ(grid.Row(), 99u);
  EXPECT_EQ(grid.Column(), 1u);
  EXPECT_FALSE(dialog->Closed());
}

TEST_F(EntryGridDialogTest, ArrowKeysMoveBetweenCellsAndStopAtTheEdges) {
  auto dialog = ShowDialog(0);
  StringGrid& grid = dialog->grid();
  struct Step {
    UINT key;
    std::size_t row, column;
  };
  // In order: Up at row 1 and Left at column 0 stay put, Right reaches column 1, a second Right
  // stays there, Down keeps the column, and Left returns to column 0.
  for (const Step& step : {Step{VK_UP, 1, 0}, Step{VK_LEFT, 1, 0}, Step{VK_RIGHT, 1, 1},
                           Step{VK_RIGHT, 1, 1}, Step{VK_DOWN, 2, 1}, Step{VK_LEFT, 2, 0}}) {
    PressKey(*dialog, step.key);
    EXPECT_EQ(grid.Row(), step.row) << step.key;
    EXPECT_EQ(grid.Column(), step.column) << step.key;
  }
  grid.MoveTo(99, 0);
  PressKey(*dialog, VK_DOWN);
  EXPECT_EQ(grid.Row(), 99u);
  // Inside a text the arrows move the caret, not the cell.
  grid.MoveTo(5, 0);
  TypeText(*dialog, "abc");
  // After typing, the caret is at the end. Left moves it inside the text, so the next Right only
  // brings it back; only a Right at the end of the text leaves the cell.
  PressKey(*dialog, VK_LEFT);
  PressKey(*dialog, VK_RIGHT);
  EXPECT_EQ(grid.Column(), 0u);
  PressKey(*dialog, VK_RIGHT);
  EXPECT_EQ(grid.Column(), 1u);
}

TEST_F(EntryGridDialogTest, EnterAndEscapeInTheGridPressNeitherButton) {
  auto dialog = ShowDialog(0);
  TypeText(*dialog, "1.2.3.4");
  // With the grid's editor focused, neither Enter nor Escape reaches the buttons. The typed text
  // stays in its cell and nothing is accepted.
  PressKey(*dialog, VK_RETURN);
  PressKey(*dialog, VK_ESCAPE);
  EXPECT_FALSE(dialog->Closed());
  EXPECT_FALSE(dialog->EntriesAccepted());
  EXPECT_EQ(cells.Cell(1, 0), "1.2.3.4");

  // A button with the focus is pressed by Enter, as usual.
  SetFocus(dialog->btnclose());
  // Escape does nothing even with OK focused; only Enter presses the focused button, closing and
  // accepting.
  PressKey(*dialog, VK_ESCAPE);
  EXPECT_FALSE(dialog->Closed());
  PressKey(*dialog, VK_RETURN);
  EXPECT_TRUE(dialog->Closed());
  EXPECT_TRUE(dialog->EntriesAccepted());
}

TEST_F(EntryGridDialogTest, AddTakesWhatIsBeingTypedWhenOkIsPressed) {
  form.Entries().Append("1.1.1.1", "kept");
  form.Entries().SetSelected(0, true);
  HWND mainWhileShown = nullptr;
  // The script runs while the dialog's modal loop is up. The main window is disabled then, and the
  // add dialog hides the hint.
  ui.SetDialogScript([&](HWND dialogWindow) {
    Taddentriesfrm& dialog = *addentriesfrm;
    EXPECT_EQ(dialog.Handle(), dialogWindow);
    EXPECT_EQ(WindowText(dialogWindow), "Add Entries to List");
    EXPECT_FALSE(IsWindowVisible(dialog.lblinfo()));
    mainWhileShown = IsWindowEnabled(window.Handle()) ? window.Handle() : nullptr;
    dialog.grid().MoveTo(3, 0);
    TypeText(dialog, "2.2.2.2");
    PressKey(dialog, VK_TAB);
    // This text has not been committed by Tab, yet OK still stores it. The empty rows 1 and 2 add
    // nothing, so only one entry is appended after the kept one.
    TypeText(dialog, "typed.example");  // still in the editor
    // Posted rather than sent, so the click is handled in the dialog's own loop after the script
    // returns.
    PostMessageA(dialog.btnclose(), BM_CLICK, 0, 0);
  });
  vantrel::testing::ClickCommand(form, &TForm1::AddNewEntries);
  EXPECT_EQ(mainWhileShown, nullptr);  // the main window took no input
  EXPECT_TRUE(IsWindowEnabled(window.Handle()));
  EXPECT_EQ(addentriesfrm, nullptr);
  ASSERT_EQ(form.Entries().Count(), 2u);
  EXPECT_EQ(form.Entries().Row(1), (HostsEntry{"2.2.2.2", "typed.example"}));
  EXPECT_TRUE(form.Entries().IsSelected(0));
  EXPECT_EQ(WindowText(window.lblcount()), "2 entries");
  // No message box was shown through the recording UI.
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(EntryGridDialogTest, EditShowsTheHintAndTheCloseBoxCancels) {
  form.Entries().Append("1.1.1.1", "a");
  form.Entries().Append("2.2.2.2", "b");
  form.UpdateEntryCount();
  ui.SetDialogScript([&](HWND dialogWindow) {
    Taddentriesfrm& dialog = *addentriesfrm;
    EXPECT_EQ(WindowText(dialogWindow), "Edit Entries");
    EXPECT_TRUE(IsWindowVisible(dialog.lblinfo()));
    // Editing opens on the first entry's address with its text selected, so typing one character
    // replaces it.
    EXPECT_EQ(WindowText(dialog.grid().Editor()), "1.1.1.1");
    TypeText(dialog, "x");  // replaces the selected text
    EXPECT_EQ(WindowText(dialog.grid().Editor()), "x");
    // The close box discards the edit, so the entries stay as they were.
    PostMessageA(dialogWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  vantrel::testing::ClickCommand(form, &TForm1::EditEntries);
  ASSERT_EQ(form.Entries().Count(), 2u);
  EXPECT_EQ(form.Entries().Row(0), (HostsEntry{"1.1.1.1", "a"}));
  EXPECT_EQ(WindowText(window.lblcount()), "2 entries");
}

TEST_F(EntryGridDialogTest, ALongListDrawsOnlyTheRowsInView) {
  EntryList list;
  for (int i = 0; i < 200000; ++i) list.Append("10.0.0.1", "host" + std::to_string(i));
  cells.FillFrom(list);
  auto dialog = ShowDialog(1);
  StringGrid& grid = dialog->grid();
  UpdateWindow(grid.Handle());
  const std::size_t inView = grid.VisibleRows();
  EXPECT_EQ(inView, 23u);  // 457 client pixels: the header and 23 rows of 19
  // Partly shown rows at the top and bottom allow up to two rows beyond those in view.
  EXPECT_LE(grid.LastPaintedRows(), inView + 2);

  SendMessageA(grid.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(grid.Handle());
  // SB_BOTTOM puts the last row at the bottom: 200000 - 23 + 1 = 199978 on top.
  EXPECT_EQ(grid.TopRow(), 200000u - inView + 1);
  EXPECT_LE(grid.LastPaintedRows(), inView + 2);
  // Typing brings the current cell back into view.
  TypeText(*dialog, "9");
  // Typing scrolls back so the current cell, row 1, is in view again.
  EXPECT_EQ(grid.TopRow(), 1u);
  EXPECT_EQ(cells.Cell(1, 0), "9");
}

TEST_F(EntryGridDialogTest, TheScrollBarStepsByLinesAndPagesAndAClickTakesTheCellUnderIt) {
  EntryList list;
  for (int i = 0; i < 100; ++i) list.Append("10.0.0." + std::to_string(i + 1), "host" + std::to_string(i + 1));
  cells.FillFrom(list);
  auto dialog = ShowDialog(1);
  StringGrid& grid = dialog->grid();
  ASSERT_EQ(grid.VisibleRows(), 23u);
  const auto scroll = [&](int request) {
    SendMessageA(grid.Handle(), WM_VSCROLL, static_cast<WPARAM>(request), 0);
    return grid.TopRow();
  };
  EXPECT_EQ(scroll(SB_LINEUP), 1u);  // stays at the top
  EXPECT_EQ(scroll(SB_LINEDOWN), 2u);
  // A page is the 23 rows in view, so 2 + 23 = 25; paging up from 2 stops at 1.
  EXPECT_EQ(scroll(SB_PAGEDOWN), 25u);
  EXPECT_EQ(scroll(SB_PAGEUP), 2u);
  EXPECT_EQ(scroll(SB_PAGEUP), 1u);
  // 100 rows with 23 in view put 100 - 23 + 1 = 78 on top. Further steps down stay there.
  EXPECT_EQ(scroll(SB_BOTTOM), 78u);  // the last row at the bottom
  EXPECT_EQ(scroll(SB_PAGEDOWN), 78u);
  EXPECT_EQ(scroll(SB_LINEDOWN), 78u);
  EXPECT_EQ(scroll(SB_LINEUP), 77u);
  EXPECT_EQ(scroll(SB_TOP), 1u);
  // This leaves row 24 on top.
  scroll(SB_PAGEDOWN);

  // The second row below the header, scrolled to row 24 on top.
  const auto click = [&](int x, int y) {
    SendMessageA(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    return std::pair{grid.Row(), grid.Column()};
  };
  // The header takes the first pitch of pixels, so y = 2 * pitch + 5 falls in the second row below
  // it: row 25 with 24 on top.
  const int second = 2 * GridGeometry::kRowPitch + 5;
  EXPECT_EQ(click(GridGeometry::ColumnLeft(1) + 5, second), (std::pair<std::size_t, std::size_t>{25, 1}));
  EXPECT_EQ(GetFocus(), grid.Editor());
  // One pixel left of column 1 is still column 0. y = 5 * pitch is the top edge of the fifth row
  // below the header, which is 24 + 4 = 28.
  EXPECT_EQ(click(GridGeometry::ColumnLeft(1) - 1, 5 * GridGeometry::kRowPitch),  // the line between
            (std::pair<std::size_t, std::size_t>{28, 0}));
  EXPECT_EQ(click(10, 5), (std::pair<std::size_t, std::size_t>{28, 0}));  // the header: nothing
  EXPECT_EQ(click(GridGeometry::CellsRight() + 2, second),                // right of the cells: nothing
            (std::pair<std::size_t, std::size_t>{28, 0}));
  // None of the clicks scrolled the grid.
  EXPECT_EQ(grid.TopRow(), 24u);
  RECT editor{};
  GetWindowRect(grid.Editor(), &editor);
  // This turns the editor's screen rectangle into grid client coordinates, so it can be compared
  // with the clicked cell at row 28, column 0.
  MapWindowPoints(nullptr, grid.Handle(), reinterpret_cast<POINT*>(&editor), 2);
  EXPECT_EQ(editor.left, 0);
  EXPECT_EQ(editor.top, 5 * GridGeometry::kRowPitch);
}

TEST_F(EntryGridDialogTest, TheRowsFollowTheScrollBoxWhileItIsDragged) {
  EntryList list;
  for (int i = 0; i < 10000; ++i) list.Append("10.0.0.1", "host" + std::to_string(i));
  cells.FillFrom(list);
  auto dialog = ShowDialog(1);
  StringGrid& grid = dialog->grid();
  // The dialog is brought to the foreground so that the synthesized mouse input goes to it.
  SetForegroundWindow(dialog->Handle());
  PumpDialog(*dialog);

  std::vector<std::size_t> tracked;
  g_trackedTopRows = &tracked;
  g_trackedGrid = &grid;
  g_gridProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      grid.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingGridProc)));

  SCROLLBARINFO bar{};
  bar.cbSize = sizeof(bar);
  ASSERT_TRUE(GetScrollBarInfo(grid.Handle(), OBJID_VSCROLL, &bar));
  const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
  // xyThumbTop and xyThumbBottom are offsets from the bar's top, so adding rcScrollBar.top gives
  // the scroll box's centre in screen pixels.
  const int y = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
  MouseAt(x, y);
  MouseAt(x, y, MOUSEEVENTF_LEFTDOWN);
  // Real mouse input lets the system run its own scroll-box drag, which sends SB_THUMBTRACK; the
  // move happens in two steps of 100 pixels.
  MouseAt(x, y + 100);
  MouseAt(x, y + 200);
  MouseAt(x, y + 200, MOUSEEVENTF_LEFTUP);
  PumpDialog(*dialog);
  // The grid gets its own procedure back before `tracked` goes out of scope.
  SetWindowLongPtrA(grid.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_gridProc));

  // The rows had moved while the button was still down (moves may come
  // together into one report).
  ASSERT_FALSE(tracked.empty());
  // With 10000 rows, a 200-pixel drag is expected to carry the view past row 1000.
  EXPECT_GT(tracked.back(), 1000u) << ::testing::PrintToString(tracked);
  EXPECT_EQ(grid.TopRow(), tracked.back());
  EXPECT_EQ(grid.Row(), 1u);  // dragging moves the view, not the current cell
}

}  // namespace
}  // namespace vantrel::win32::testing
