// One selection shared by the program and the list view: what a command
// selects, the control's own record of selected rows follows, and what the
// user selects with mouse and keys reaches the entry list.
#include <gtest/gtest.h>

#include <vector>

#include "main_window_fixture.h"

namespace vantrel::win32::testing {
namespace {

class ListSelectionTest : public RunningMainWindowTest {
 protected:
  void SetUp() override {
    Start();
    for (int i = 0; i < 10; ++i) form.Entries().Append("10.0.0." + std::to_string(i), "host" + std::to_string(i));
    form.UpdateEntryCount();
    SetForegroundWindow(window.Handle());
    SetFocus(window.lvhosts());
    PumpMessages();
  }
  void TearDown() override { SetModifiers(false, false); }

  // Holds Ctrl and Shift down as far as the list view's key-state checks go.
  static void SetModifiers(bool control, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  POINT RowPoint(int row) {
    RECT item{};
    item.left = LVIR_BOUNDS;
    SendMessageA(window.lvhosts(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    return POINT{item.left + 30, (item.top + item.bottom) / 2};
  }
  void ClickRow(int row, WPARAM keys = 0) {
    SetModifiers((keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
    const POINT point = RowPoint(row);
    SendMessageA(window.lvhosts(), WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
    SendMessageA(window.lvhosts(), WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
    SetModifiers(false, false);
    PumpMessages();
  }
  void PressKey(WORD key, bool control, bool shift) {
    SetModifiers(control, shift);
    SendMessageA(window.lvhosts(), WM_KEYDOWN, key, 1);
    SendMessageA(window.lvhosts(), WM_KEYUP, key, 1 | (3u << 30));
    SetModifiers(false, false);
    PumpMessages();
  }

  std::vector<int> ModelSelection() {
    std::vector<int> rows;
    for (std::size_t i = 0; i < form.Entries().Count(); ++i)
      if (form.Entries().IsSelected(i)) rows.push_back(static_cast<int>(i));
    return rows;
  }
  // The control's own record, read the way it answers its owner.
  std::vector<int> ControlSelection() {
    std::vector<int> rows;
    for (int i = -1; (i = ListView_GetNextItem(window.lvhosts(), i, LVNI_SELECTED)) != -1;) rows.push_back(i);
    EXPECT_EQ(static_cast<std::size_t>(ListView_GetSelectedCount(window.lvhosts())), rows.size());
    return rows;
  }
  void ExpectSelection(const std::vector<int>& rows) {
    EXPECT_EQ(ModelSelection(), rows);
    EXPECT_EQ(ControlSelection(), rows);
  }
};

TEST_F(ListSelectionTest, APlainClickAfterSelectAllSelectsTheClickedRowAlone) {
  form.btnselallClick(nullptr);
  ExpectSelection({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ClickRow(7);
  ExpectSelection({7});
}

TEST_F(ListSelectionTest, CommandsShowInTheControlAtOnce) {
  ClickRow(2);
  ClickRow(4, MK_CONTROL);
  form.btninvertClick(nullptr);
  ExpectSelection({0, 1, 3, 5, 6, 7, 8, 9});
  form.btnselnoneClick(nullptr);
  ExpectSelection({});
  form.Entries().SetSelected(6, true);
  ExpectSelection({6});
}

LONG_PTR g_stateMessages = 0;
WNDPROC g_listProcedure = nullptr;
LRESULT CALLBACK CountingStateMessages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LVM_SETITEMSTATE) ++g_stateMessages;
  return CallWindowProcA(g_listProcedure, hwnd, message, wParam, lParam);
}

// A large list with a scattered selection: adding rows must not push the
// selection into the control again, one message per selected row.
TEST_F(ListSelectionTest, ChangingRowsAloneSendsTheControlNoSelection) {
  {
    UpdateBracket bracket(form.Entries());
    for (int i = 0; i < 20000; ++i) form.Entries().Append("10.1.0.1", "more" + std::to_string(i));
    for (std::size_t i = 0; i < form.Entries().Count(); i += 2) form.Entries().SetSelected(i, true);
  }
  const std::vector<int> before = ModelSelection();
  ASSERT_EQ(ControlSelection(), before);

  g_stateMessages = 0;
  g_listProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
      window.lvhosts(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingStateMessages)));
  {
    UpdateBracket bracket(form.Entries());
    form.Entries().Append("10.2.0.1", "merged");
  }
  SetWindowLongPtrA(window.lvhosts(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProcedure));
  EXPECT_EQ(g_stateMessages, 0);
  EXPECT_EQ(ControlSelection(), before);
}

TEST_F(ListSelectionTest, ShiftClickAfterAProgramSelectionExtendsFromTheAnchor) {
  ClickRow(2);        // the anchor
  form.btninvertClick(nullptr);
  ClickRow(5, MK_SHIFT);
  ExpectSelection({2, 3, 4, 5});
}

TEST_F(ListSelectionTest, CtrlClickAfterAProgramSelectionTogglesOneRow) {
  form.btnselallClick(nullptr);
  ClickRow(3, MK_CONTROL);
  ExpectSelection({0, 1, 2, 4, 5, 6, 7, 8, 9});
  ClickRow(3, MK_CONTROL);
  ExpectSelection({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
}

TEST_F(ListSelectionTest, KeysExtendTheSelectionAndCtrlASelectsEveryRow) {
  ClickRow(1);
  PressKey(VK_DOWN, false, true);
  PressKey(VK_DOWN, false, true);
  ExpectSelection({1, 2, 3});
  PressKey('A', true, false);
  ExpectSelection({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  PressKey('A', false, false);  // without Ctrl it is no command
  EXPECT_EQ(form.Entries().SelectedCount(), 10u);
}

TEST_F(ListSelectionTest, RemovingClickedRowsLeavesNoSelectionAnywhere) {
  ClickRow(1);
  ClickRow(3, MK_CONTROL);
  ClickRow(8, MK_CONTROL);
  ui.confirmAnswers = {true};
  form.btnremoveClick(nullptr);
  PumpMessages();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Are you sure you want to remove the selected entries?");
  ASSERT_EQ(form.Entries().Count(), 7u);
  EXPECT_EQ(form.Entries().SourceDomain(1), "host2");
  EXPECT_EQ(form.Entries().SourceDomain(2), "host4");
  EXPECT_EQ(form.Entries().SourceDomain(6), "host9");
  EXPECT_EQ(ListView_GetItemCount(window.lvhosts()), 7);
  EXPECT_EQ(WindowText(window.lblcount()), "7 entries");
  ExpectSelection({});
  ClickRow(5, MK_SHIFT);  // the control extends from the record the program left it
  EXPECT_EQ(ModelSelection(), ControlSelection());
}

TEST_F(ListSelectionTest, RealMouseClicksSelectRowsThatAreThenRemoved) {
  const auto click = [this](int row, WORD modifier) {
    POINT point = RowPoint(row);
    ClientToScreen(window.lvhosts(), &point);
    SetCursorPos(point.x, point.y);
    std::vector<INPUT> inputs;
    const auto key = [&inputs](WORD vk, DWORD flags) {
      INPUT input{};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = vk;
      input.ki.dwFlags = flags;
      inputs.push_back(input);
    };
    const auto mouse = [&inputs](DWORD flags) {
      INPUT input{};
      input.type = INPUT_MOUSE;
      input.mi.dwFlags = flags;
      inputs.push_back(input);
    };
    if (modifier != 0) key(modifier, 0);
    mouse(MOUSEEVENTF_LEFTDOWN);
    mouse(MOUSEEVENTF_LEFTUP);
    if (modifier != 0) key(modifier, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    for (int i = 0; i < 20; ++i) {
      Sleep(10);
      PumpMessages();
    }
  };
  click(2, 0);
  click(4, VK_SHIFT);
  click(8, VK_CONTROL);
  ExpectSelection({2, 3, 4, 8});
  ui.confirmAnswers = {true};
  form.btnremoveClick(nullptr);
  ASSERT_EQ(form.Entries().Count(), 6u);
  EXPECT_EQ(form.Entries().SourceDomain(2), "host5");
  EXPECT_EQ(form.Entries().SourceDomain(5), "host9");
  ExpectSelection({});
}

TEST_F(ListSelectionTest, DuplicateRemovalThroughTheWindowsCollation) {
  form.Entries().Clear();
  form.Entries().Append("127.0.0.1", "Example.com");
  form.Entries().Append("10.0.0.1", "a.org");
  form.Entries().Append("127.0.0.1", "example.COM");
  form.btnselallClick(nullptr);
  form.RemoveDoubleEntries(nullptr);
  PumpMessages();
  ASSERT_EQ(form.Entries().Count(), 2u);
  EXPECT_EQ(form.Entries().Row(0), (HostsEntry{"10.0.0.1", "a.org"}));
  EXPECT_EQ(form.Entries().Row(1), (HostsEntry{"127.0.0.1", "Example.com"}));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, "information");
  EXPECT_EQ(ui.messages[0].text, "1 double entry removed from list.");
  EXPECT_EQ(WindowText(window.lblcount()), "2 entries");
  EXPECT_EQ(ListView_GetItemCount(window.lvhosts()), 2);
  ExpectSelection({});
}

}  // namespace
}  // namespace vantrel::win32::testing
