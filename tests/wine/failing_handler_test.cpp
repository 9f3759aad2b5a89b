// A handler that fails inside a function Windows calls (a paint, a list view
// notice, the grid editor's change) shows the unexpected-error box once; the
// program keeps running and the main window works afterwards.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "error_box_answers.h"
#include "main_window_fixture.h"
#include "support/panel_items.h"
#include "win32/addentries.h"

namespace vantrel::win32::testing {
namespace {

class FailingHandlerTest : public RunningMainWindowTest {
 protected:
  void SetUp() override { StartWithRows(5); }

  // Throws `failure` the first time `fails` says so, then never again.
  template <class Failure>
  static OwnedWindow::MessageProbe FailOnce(std::function<bool(UINT, WPARAM, LPARAM)> fails,
                                           Failure failure) {
    auto done = std::make_shared<bool>(false);
    return [=](UINT message, WPARAM wParam, LPARAM lParam) {
      if (*done || !fails(message, wParam, lParam)) return;
      *done = true;
      throw failure;
    };
  }

  // Clicks the command's item of the panel as the user would, scrolled into view.
  void ClickPanelItem(ItemHandler command) {
    GroupBar& bar = *window.PanelWindow();
    const vantrel::testing::ItemPlace place = vantrel::testing::PlaceOf(form.RzGroupBar1, command);
    const auto point = [&] {
      const PanelRect& rect = bar.Layout().Groups()[place.group].items.at(place.item);
      return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 - bar.ScrollOffset()};
    };
    RECT client{};
    GetClientRect(bar.Handle(), &client);
    if (point().y >= client.bottom) SendMessageA(bar.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    const POINT at = point();
    ASSERT_LT(at.y, client.bottom);
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
      SendMessageA(bar.Handle(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                   MAKELPARAM(at.x, at.y));
    PumpMessages();
  }

  // The window takes input and runs a command from the panel: Select All.
  void ExpectTheWindowWorks() {
    EXPECT_TRUE(IsWindow(window.Handle()));
    EXPECT_TRUE(IsWindowEnabled(window.Handle()));
    ClickPanelItem(&TForm1::btnselallClick);
    EXPECT_EQ(form.Entries().SelectedCount(), form.Entries().Count());
    EXPECT_EQ(ListView_GetSelectedCount(window.lvhosts()), 5u);
    EXPECT_TRUE(ui.messages.empty());  // nothing went through the commands' own box
  }

  ErrorBoxAnswers boxes;
};

TEST_F(FailingHandlerTest, AFailedPaintShowsTheBoxOnce) {
  GroupBar& bar = *window.PanelWindow();
  bar.SetMessageProbe(FailOnce([](UINT message, WPARAM, LPARAM) { return message == WM_PAINT; },
                               std::runtime_error("Paint failed")));
  InvalidateRect(bar.Handle(), nullptr, FALSE);
  UpdateWindow(bar.Handle());
  PumpMessages();
  ASSERT_EQ(boxes.texts, std::vector<std::string>{"Paint failed."});
  EXPECT_EQ(boxes.owners[0], window.Handle());
  ExpectTheWindowWorks();
}

TEST_F(FailingHandlerTest, AFailedSelectionNoticeShowsOutOfMemoryOnce) {
  window.SetMessageProbe(FailOnce(
      [](UINT message, WPARAM, LPARAM lParam) {
        return message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_ITEMCHANGED;
      },
      std::bad_alloc()));
  ListView_SetItemState(window.lvhosts(), 1, LVIS_SELECTED, LVIS_SELECTED);
  PumpMessages();
  ASSERT_EQ(boxes.texts, std::vector<std::string>{"Out of memory."});
  ExpectTheWindowWorks();
}

TEST_F(FailingHandlerTest, AFailedGridEditorChangeShowsTheBoxAndTheDialogStaysOpen) {
  bool openAfterTheBox = false;
  ui.SetDialogScript([&](HWND dialogWindow) {
    Taddentriesfrm& dialog = *addentriesfrm;
    dialog.grid().SetMessageProbe(FailOnce(
        [](UINT message, WPARAM wParam, LPARAM) {
          return message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE;
        },
        std::runtime_error("Cell failed")));
    SendMessageA(dialog.grid().Editor(), WM_CHAR, 'x', 1);
    openAfterTheBox = IsWindowVisible(dialogWindow) && !dialog.Closed() &&
                      IsWindowEnabled(dialogWindow) && !IsWindowEnabled(window.Handle());
    SendMessageA(dialog.btncancel(), BM_CLICK, 0, 0);
  });
  ClickPanelItem(&TForm1::AddNewEntries);
  ui.SetDialogScript(nullptr);
  ASSERT_EQ(boxes.texts, std::vector<std::string>{"Cell failed."});
  EXPECT_NE(boxes.owners[0], window.Handle());  // over the dialog
  EXPECT_TRUE(openAfterTheBox);
  EXPECT_EQ(addentriesfrm, nullptr);
  EXPECT_EQ(form.Entries().Count(), 5u);  // cancelled
  ExpectTheWindowWorks();
}

}  // namespace
}  // namespace vantrel::win32::testing
