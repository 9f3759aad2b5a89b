// One selection shared by the program and the list view: what a command
// selects, the control's own record of selected rows follows, and what the
// user selects with mouse and keys reaches the entry list.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "list_view_input.h"
#include "main_window_fixture.h"

namespace vantrel::win32::testing {
namespace {

// The user's gestures in the list view, sent as Windows delivers them, and
// the two records of the selection.
class ListGestureTest : public RunningMainWindowTest {
 protected:
  void TearDown() override { SetModifiers(false, false); }

  // Rows 10.0.0.i host<i> read from a file, as an import does; the list has
  // the keyboard focus but was never clicked.
  void ImportRows(int rows) {
    std::string text;
    for (int i = 0; i < rows; ++i) text += "10.0.0." + std::to_string(i) + " host" + std::to_string(i) + "\r\n";
    files.files["C:\\lists\\list.txt"] = vantrel::testing::FakeFile{text};
    form.LoadHostsFile("C:\\lists\\list.txt", false);
    SetForegroundWindow(window.Handle());
    SetFocus(window.lvhosts());
    PumpMessages();
  }

  POINT RowPoint(int row) {
    RECT item{};
    item.left = LVIR_BOUNDS;
    SendMessageA(window.lvhosts(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    return POINT{item.left + 30, (item.top + item.bottom) / 2};
  }
  // Below the last row, where no row is.
  POINT EmptyPoint() {
    POINT point = RowPoint(ListView_GetItemCount(window.lvhosts()) - 1);
    point.y += 100;
    return point;
  }
  void ClickAt(POINT point, WPARAM keys = 0) { ClickListAt(window.lvhosts(), point, keys); }
  void ClickRow(int row, WPARAM keys = 0) { ClickAt(RowPoint(row), keys); }
  // The right button: the control runs its own loop until the button is up.
  void RightClickRow(int row) {
    const POINT point = RowPoint(row);
    PostMessageA(window.lvhosts(), WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    SendMessageA(window.lvhosts(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    PumpMessages();
  }
  // The left button held from `from` to `to`, in small steps.
  void Drag(POINT from, POINT to) {
    SendMessageA(window.lvhosts(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    for (int step = 1; step <= 8; ++step) {
      const int x = from.x + (to.x - from.x) * step / 8, y = from.y + (to.y - from.y) * step / 8;
      SendMessageA(window.lvhosts(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
      PumpMessages();
    }
    SendMessageA(window.lvhosts(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    PumpMessages();
  }
  void PressKey(WORD key, bool control, bool shift) { PressListKey(window.lvhosts(), key, control, shift); }
  // A key typed as the message queue delivers it: key-down and key-up
  // posted (Shift's own first when held), and the character that
  // TranslateMessage makes of them on the way.
  void TypeKey(WORD key, bool shift) {
    const auto post = [this](UINT message, WORD vk) {
      LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC) << 16);
      if (message == WM_KEYUP) data |= static_cast<LPARAM>(3u << 30);
      PostMessageA(window.lvhosts(), message, vk, data);
    };
    SetModifiers(false, shift);
    if (shift) post(WM_KEYDOWN, VK_SHIFT);
    post(WM_KEYDOWN, key);
    post(WM_KEYUP, key);
    if (shift) post(WM_KEYUP, VK_SHIFT);
    PumpMessages();
    SetModifiers(false, false);
  }
  struct Anchor {
    int mark;
    int focused;
  };
  Anchor ControlAnchor() {
    return {ListView_GetSelectionMark(window.lvhosts()), ListView_GetNextItem(window.lvhosts(), -1, LVNI_FOCUSED)};
  }

  std::vector<int> ModelSelection() { return SelectedFlags(form.Entries()); }
  std::vector<int> ControlSelection() {
    const std::vector<int> rows = ListViewSelection(window.lvhosts());
    EXPECT_EQ(static_cast<std::size_t>(ListView_GetSelectedCount(window.lvhosts())), rows.size());
    return rows;
  }
  // Remove Selected, its question answered Yes.
  void RemoveSelectedAnsweringYes() {
    ui.confirmAnswers = {true};
    form.btnremoveClick(nullptr);
    PumpMessages();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Are you sure you want to remove the selected entries?");
  }
  void ExpectSelection(const std::vector<int>& rows) {
    EXPECT_EQ(ModelSelection(), rows);
    EXPECT_EQ(ControlSelection(), rows);
  }
};

class ListSelectionTest : public ListGestureTest {
 protected:
  void SetUp() override {
    Start();
    for (int i = 0; i < 10; ++i) form.Entries().Append("10.0.0." + std::to_string(i), "host" + std::to_string(i));
    form.UpdateEntryCount();
    SetForegroundWindow(window.Handle());
    SetFocus(window.lvhosts());
    PumpMessages();
  }
};

// Rows imported into a list never clicked: the control has no selection mark
// yet, and a Shift+click selects the clicked row alone without telling its
// owner. The commands must still work on the row the user sees selected.
class FreshListTest : public ListGestureTest {
 protected:
  void SetUp() override {
    Start();
    ImportRows(8);
    ClickRow(5, MK_SHIFT);
    ASSERT_EQ(ControlSelection(), std::vector<int>{5});
  }
};

TEST_F(FreshListTest, InvertSelectsTheOtherRows) {
  form.btninvertClick(nullptr);
  ExpectSelection({0, 1, 2, 3, 4, 6, 7});
}

TEST_F(FreshListTest, RemoveSelectedAsksAndRemovesTheShownRow) {
  RemoveSelectedAnsweringYes();
  ASSERT_EQ(form.Entries().Count(), 7u);
  EXPECT_EQ(form.Entries().SourceDomain(5), "host6");
  EXPECT_EQ(WindowText(window.lblcount()), "7 entries");
}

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
  RemoveSelectedAnsweringYes();
  ASSERT_EQ(form.Entries().Count(), 7u);
  EXPECT_EQ(form.Entries().SourceDomain(1), "host2");
  EXPECT_EQ(form.Entries().SourceDomain(2), "host4");
  EXPECT_EQ(form.Entries().SourceDomain(6), "host9");
  EXPECT_EQ(ListView_GetItemCount(window.lvhosts()), 7);
  EXPECT_EQ(WindowText(window.lblcount()), "7 entries");
  ExpectSelection({});
  // The mark stood on row 8, now beyond the rows: it went with them, so
  // Shift selects the clicked row alone.
  ClickRow(5, MK_SHIFT);
  ExpectSelection({5});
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

// Every gesture of the list, alone and after the others: after each one the
// entry list's flags are the rows the control shows selected, whatever it
// told its owner (Wine's control reports a Shift range, but not one of one row).
struct Gesture {
  enum Kind { kClick, kClickEmpty, kRightClick, kDrag, kDragFromEmpty, kKey, kSelectAll, kSelectNone, kInvert };
  Kind kind;
  int target = 0;  // the row, or the key
  WPARAM modifiers = 0;
  int to = 0;      // where a drag ends
};
Gesture Click(int row, WPARAM modifiers = 0) { return {Gesture::kClick, row, modifiers}; }
Gesture Key(WORD key, WPARAM modifiers = 0) { return {Gesture::kKey, key, modifiers}; }
const Gesture kClickEmpty{Gesture::kClickEmpty};
const Gesture kSelectAllCommand{Gesture::kSelectAll};
const Gesture kSelectNoneCommand{Gesture::kSelectNone};
const Gesture kInvertCommand{Gesture::kInvert};
constexpr WPARAM kCtrl = MK_CONTROL;
constexpr WPARAM kShift = MK_SHIFT;

struct GestureSequence {
  const char* name;
  std::vector<Gesture> gestures;
  std::vector<int> shownAtTheEnd;
};

void PrintTo(const GestureSequence& sequence, std::ostream* out) { *out << sequence.name; }

class GestureTableTest : public ListSelectionTest, public ::testing::WithParamInterface<GestureSequence> {
 protected:
  void Make(const Gesture& gesture) {
    const bool control = (gesture.modifiers & MK_CONTROL) != 0, shift = (gesture.modifiers & MK_SHIFT) != 0;
    switch (gesture.kind) {
      case Gesture::kClick: return ClickRow(gesture.target, gesture.modifiers);
      case Gesture::kClickEmpty: return ClickAt(EmptyPoint(), gesture.modifiers);
      case Gesture::kRightClick: return RightClickRow(gesture.target);
      case Gesture::kDrag: return Drag(RowPoint(gesture.target), RowPoint(gesture.to));
      case Gesture::kDragFromEmpty: return Drag(EmptyPoint(), RowPoint(gesture.to));
      case Gesture::kKey: return PressKey(static_cast<WORD>(gesture.target), control, shift);
      case Gesture::kSelectAll: return form.btnselallClick(nullptr);
      case Gesture::kSelectNone: return form.btnselnoneClick(nullptr);
      case Gesture::kInvert: return form.btninvertClick(nullptr);
    }
  }
  // The sequence's gestures, comparing the flags with the control after each.
  void MakeAndCompare() {
  const GestureSequence& sequence = GetParam();
  for (std::size_t step = 0; step < sequence.gestures.size(); ++step) {
    Make(sequence.gestures[step]);
    ASSERT_EQ(ModelSelection(), ControlSelection()) << "after gesture " << step + 1;
  }
  EXPECT_EQ(ControlSelection(), sequence.shownAtTheEnd);
  }
};

TEST_P(GestureTableTest, TheFlagsFollowWhatTheListShows) { MakeAndCompare(); }

// The same gestures from a control that tells its owner nothing of what they
// select.
LRESULT CALLBACK WithoutSelectionNotices(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR) {
  if (message == WM_NOTIFY) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (code == LVN_ITEMCHANGED || code == LVN_ODSTATECHANGED) return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

class SilentControlGestureTableTest : public GestureTableTest {
 protected:
  void SetUp() override {
    GestureTableTest::SetUp();
    SetWindowSubclass(window.Handle(), &WithoutSelectionNotices, 1, 0);
  }
  void TearDown() override {
    RemoveWindowSubclass(window.Handle(), &WithoutSelectionNotices, 1);
    GestureTableTest::TearDown();
  }
};

TEST_P(SilentControlGestureTableTest, TheFlagsFollowWhatTheListShows) { MakeAndCompare(); }

const std::vector<GestureSequence> kGestureSequences{
    GestureSequence{"Click", {Click(3)}, {3}},
    GestureSequence{"CtrlClick", {Click(2), Click(5, kCtrl), Click(7, kCtrl), Click(5, kCtrl)}, {2, 7}},
    GestureSequence{"ShiftClickWithoutAnchor", {Click(5, kShift)}, {5}},
    GestureSequence{"ShiftClickWithAnchor", {Click(2), Click(6, kShift), Click(0, kShift)}, {0, 1, 2}},
    GestureSequence{"ShiftClickAfterCommands", {Click(2), kInvertCommand, Click(4, kShift), kSelectAllCommand,
                                                Click(6, kShift)}, {2, 3, 4, 5, 6}},
    // Clearing the control's selection keeps its mark, where Shift extends from.
    GestureSequence{"ShiftClickAfterSelectNone", {Click(2), kSelectNoneCommand, Click(5, kShift)}, {2, 3, 4, 5}},
    GestureSequence{"ShiftArrowAfterSelectNone", {Click(3), Click(6, kCtrl), kSelectNoneCommand, Key(VK_UP, kShift)},
                    {5, 6}},
    GestureSequence{"CtrlShiftClickWithoutAnchor", {Click(4, kCtrl | kShift)}, {4}},
    GestureSequence{"CtrlShiftClickWithAnchor", {Click(1), Click(3, kCtrl), Click(6, kCtrl | kShift)},
                    {1, 3, 4, 5, 6}},
    GestureSequence{"ClickOnEmptySpace", {Click(2), Click(4, kCtrl), kClickEmpty}, {}},
    GestureSequence{"CtrlClickOnEmptySpace", {Click(2), Click(4, kCtrl), {kClickEmpty.kind, 0, kCtrl}}, {2, 4}},
    GestureSequence{"RightClick", {Click(1), Click(3, kCtrl), {Gesture::kRightClick, 5}}, {5}},
    GestureSequence{"DragOverRows", {{Gesture::kDrag, 1, 0, 5}}, {1}},
    GestureSequence{"DragFromEmptySpace", {Click(1), {Gesture::kDragFromEmpty, 0, 0, 2}}, {2, 3, 4, 5, 6, 7, 8, 9}},
    GestureSequence{"Arrows", {Key(VK_DOWN), Key(VK_DOWN), Key(VK_UP), Click(2), Key(VK_DOWN)}, {3}},
    GestureSequence{"ShiftArrowsWithoutAnchor", {Key(VK_DOWN, kShift), Key(VK_DOWN, kShift)}, {0, 1}},
    GestureSequence{"ShiftArrowsWithAnchor",
                    {Click(2), Key(VK_DOWN, kShift), Key(VK_DOWN, kShift), Key(VK_UP, kShift)}, {2, 3}},
    GestureSequence{"ShiftHomeAndEnd", {Click(4), Key(VK_END, kShift), Key(VK_HOME, kShift)}, {0, 1, 2, 3, 4}},
    GestureSequence{"ShiftPageKeys", {Click(4), Key(VK_NEXT, kShift), Key(VK_PRIOR, kShift)}, {0, 1, 2, 3, 4}},
    GestureSequence{"CtrlSpace", {Click(2), Key(VK_DOWN, kCtrl), Key(VK_DOWN, kCtrl), Key(VK_SPACE, kCtrl),
                                  Key(VK_DOWN, kCtrl), Key(VK_SPACE, kCtrl), Key(VK_SPACE, kCtrl)}, {2, 4}},
    GestureSequence{"Space", {Click(2), Key(VK_DOWN, kCtrl), Key(VK_SPACE)}, {3}},
    GestureSequence{"CtrlA", {Click(2), Key('A', kCtrl), Click(4, kCtrl)}, {0, 1, 2, 3, 5, 6, 7, 8, 9}}};
const auto kSequenceName = [](const ::testing::TestParamInfo<GestureSequence>& info) {
  return std::string(info.param.name);
};
INSTANTIATE_TEST_SUITE_P(Gestures, GestureTableTest, ::testing::ValuesIn(kGestureSequences), kSequenceName);
INSTANTIATE_TEST_SUITE_P(Gestures, SilentControlGestureTableTest, ::testing::ValuesIn(kGestureSequences),
                         kSequenceName);

// When the rows are replaced as a whole, or some are taken out, the
// control's selection mark and focused row go, as in a freshly filled list:
// a Shift+click selects the clicked row alone. Rows added after the others
// keep them.
struct RowChange {
  const char* name;
  void (*change)(ListGestureTest& test, TForm1& form);
  bool keepsTheAnchor;
};

void PrintTo(const RowChange& change, std::ostream* out) { *out << change.name; }

class AnchorTest : public ListGestureTest, public ::testing::WithParamInterface<RowChange> {
 public:
  void Import(int rows) { ImportRows(rows); }
  void Merge(const std::string& text) {
    files.files["C:\\lists\\more.txt"] = vantrel::testing::FakeFile{text};
    form.LoadHostsFile("C:\\lists\\more.txt", true);
  }
  // Removes a row after the mark, whose own row stays where it was.
  void RemoveRow(std::size_t row) {
    form.btnselnoneClick(nullptr);
    form.Entries().SetSelected(row, true);
    RemoveSelectedAnsweringYes();
  }
};

TEST_P(AnchorTest, ShiftClickAfterTheRowsChanged) {
  ImportRows(8);
  ClickRow(2);
  GetParam().change(*this, form);
  PumpMessages();
  ASSERT_GE(form.Entries().Count(), 7u);
  ClickRow(5, MK_SHIFT);
  ExpectSelection(GetParam().keepsTheAnchor ? std::vector<int>{2, 3, 4, 5} : std::vector<int>{5});
}

INSTANTIATE_TEST_SUITE_P(
    RowChanges, AnchorTest,
    ::testing::Values(
        RowChange{"ImportedOrRead", [](ListGestureTest& test, TForm1&) { static_cast<AnchorTest&>(test).Import(8); },
                  false},
        RowChange{"EditedInTheGrid",
                  [](ListGestureTest&, TForm1& form) {
                    UpdateBracket bracket(form.Entries());
                    EntryList rows;
                    for (int i = 0; i < 8; ++i) rows.Append("10.1.0." + std::to_string(i), "edited" + std::to_string(i));
                    form.Entries().ReplaceRows(std::move(rows));
                  },
                  false},
        RowChange{"DuplicatesRemoved",
                  [](ListGestureTest&, TForm1& form) {
                    form.Entries().Append("10.0.0.0", "HOST0");
                    form.RemoveDoubleEntries(nullptr);
                  },
                  false},
        RowChange{"SelectedRowsRemoved",
                  [](ListGestureTest& test, TForm1&) { static_cast<AnchorTest&>(test).RemoveRow(6); }, false},
        RowChange{"Merged",
                  [](ListGestureTest& test, TForm1&) {
                    static_cast<AnchorTest&>(test).Merge("10.2.0.1 merged\r\n");
                  },
                  true},
        RowChange{"Added",
                  [](ListGestureTest&, TForm1& form) {
                    UpdateBracket bracket(form.Entries());
                    EntryList rows;
                    rows.Append("10.3.0.1", "added");
                    form.Entries().AppendRows(std::move(rows));
                  },
                  true}),
    [](const ::testing::TestParamInfo<RowChange>& info) { return std::string(info.param.name); });

// Typing into the list selects nothing: there is no type-ahead, whatever the
// character, Shift or the selection mark, and what the control shows stays
// what the entry list holds.
struct Typing {
  const char* name;
  int rows;
  std::vector<int> clicks;  // rows clicked first, all but the first with Ctrl
  WORD key;
  bool shift;
};

void PrintTo(const Typing& typing, std::ostream* out) { *out << typing.name; }

class TypingTest : public ListGestureTest, public ::testing::WithParamInterface<Typing> {
 protected:
  void SetUp() override {
    Start();
    ImportRows(GetParam().rows);
    for (std::size_t i = 0; i < GetParam().clicks.size(); ++i) ClickRow(GetParam().clicks[i], i == 0 ? 0 : MK_CONTROL);
  }
};

TEST_P(TypingTest, ChangesNeitherTheSelectionNorTheAnchor) {
  const std::vector<int> before = ControlSelection();
  const Anchor anchor = ControlAnchor();
  TypeKey(GetParam().key, GetParam().shift);
  ExpectSelection(before);
  EXPECT_EQ(ControlAnchor().mark, anchor.mark);
  EXPECT_EQ(ControlAnchor().focused, anchor.focused);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypingTest,
    ::testing::Values(Typing{"LetterInAFreshList", 8, {}, 'H', false}, Typing{"DigitInAFreshList", 8, {}, '1', false},
                      Typing{"ShiftLetterInAFreshList", 8, {}, 'A', true},
                      Typing{"ShiftDigitInATwoRowList", 2, {}, '1', true},
                      Typing{"ShiftLetterWithTheMarkOnRowZero", 2, {0}, 'A', true},
                      Typing{"DigitAfterCtrlClicks", 8, {2, 5}, '1', false},
                      Typing{"ShiftLetterAfterCtrlClicks", 8, {2, 5}, 'A', true}),
    [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

class TypedListTest : public ListGestureTest {
 protected:
  void SetUp() override {
    Start();
    ImportRows(8);
  }
};

// Rows imported, the list never clicked, Shift+A typed: no row shows
// selected, so Remove Selected has nothing to ask about and Invert selects
// every row, in the list as in the entry list.
TEST_F(TypedListTest, ShiftLetterLeavesNothingSelectedForTheCommands) {
  TypeKey('A', true);
  ExpectSelection({});
  form.btnremoveClick(nullptr);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(form.Entries().Count(), 8u);
  form.btninvertClick(nullptr);
  ExpectSelection({0, 1, 2, 3, 4, 5, 6, 7});
}

// A parent that answered the control's search (a type-ahead) would have a
// typed character select the row found, with Shift without a word to the
// owner under Wine: the flags follow it as after a key.
LRESULT CALLBACK FindingRowZero(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_NOTIFY) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    if (code == LVN_ODFINDITEMA || code == LVN_ODFINDITEMW) return 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(TypedListTest, ARowFoundByATypedCharacterIsTheSelectionTheCommandsUse) {
  SetWindowSubclass(window.Handle(), &FindingRowZero, 1, 0);
  TypeKey('A', true);
  RemoveWindowSubclass(window.Handle(), &FindingRowZero, 1);
  ExpectSelection({0});
  form.btninvertClick(nullptr);
  ExpectSelection({1, 2, 3, 4, 5, 6, 7});
}

// The control's window procedure is wide: a character outside every ANSI
// code page (Armenian) reaches its search whole, not as "?".
std::wstring g_searched;
LRESULT CALLBACK RecordingSearches(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ODFINDITEMW) {
    const auto* find = reinterpret_cast<const NMLVFINDITEMW*>(lParam);
    g_searched = find->lvfi.psz != nullptr ? find->lvfi.psz : L"(none)";
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(TypedListTest, ACharacterOutsideTheCodePageReachesTheControlWhole) {
  g_searched.clear();
  SetWindowSubclass(window.Handle(), &RecordingSearches, 1, 0);
  SendMessageW(window.lvhosts(), WM_CHAR, 0x0561, 1);
  RemoveWindowSubclass(window.Handle(), &RecordingSearches, 1);
  EXPECT_EQ(g_searched, std::wstring(1, wchar_t{0x0561}));
  ExpectSelection({});
}

// Changes from outside a gesture: another program's messages, sent from a
// thread of its own as they arrive, and notices as Windows may word them
// (for all rows, the old state tells nothing), the control's own record
// changed first without a word, as the notice then says. A range reversed
// or outside the rows changes nothing.
void SetControlState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

struct OutsideList {
  HWND list;
  HWND parent;
  void FromAnotherThread(int row, UINT state, UINT mask) const {
    std::atomic<bool> done{false};
    std::thread other([&] {
      SetControlState(list, row, state, mask);
      done = true;
    });
    while (!done) {
      PumpMessages();
      Sleep(1);
    }
    other.join();
  }
  void Silently(int row, UINT state, UINT mask) const {
    SetWindowSubclass(parent, &WithoutSelectionNotices, 1, 0);
    SetControlState(list, row, state, mask);
    RemoveWindowSubclass(parent, &WithoutSelectionNotices, 1);
  }
  void Notify(NMHDR& header, UINT code) const {
    header.hwndFrom = list;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(list));
    header.code = code;
    SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }
  void ItemChanged(int row, UINT newState, UINT oldState) const {
    NMLISTVIEW change{};
    change.iItem = row;
    change.uChanged = LVIF_STATE;
    change.uNewState = newState;
    change.uOldState = oldState;
    Notify(change.hdr, LVN_ITEMCHANGED);
  }
  void RangeChanged(int from, int to, UINT newState) const {
    NMLVODSTATECHANGE change{};
    change.iFrom = from;
    change.iTo = to;
    change.uNewState = newState;
    Notify(change.hdr, LVN_ODSTATECHANGED);
  }
};

struct OutsideChange {
  const char* name;
  void (*make)(const OutsideList& list);
  std::vector<int> shownAfter;
};

void PrintTo(const OutsideChange& change, std::ostream* out) { *out << change.name; }

class OutsideChangeTest : public ListSelectionTest, public ::testing::WithParamInterface<OutsideChange> {};

TEST_P(OutsideChangeTest, TheFlagsFollowTheControl) {
  ClickRow(2);
  ClickRow(5, MK_CONTROL);
  GetParam().make(OutsideList{window.lvhosts(), window.Handle()});
  PumpMessages();
  ExpectSelection(GetParam().shownAfter);
}

constexpr UINT kSelected = LVIS_SELECTED;
INSTANTIATE_TEST_SUITE_P(
    Changes, OutsideChangeTest,
    ::testing::Values(
        OutsideChange{"AnotherProgramSelectsARow",
                      [](const OutsideList& l) { l.FromAnotherThread(3, kSelected, kSelected); }, {2, 3, 5}},
        OutsideChange{"AnotherProgramDeselectsARow", [](const OutsideList& l) { l.FromAnotherThread(5, 0, kSelected); },
                      {2}},
        OutsideChange{"AnotherProgramSelectsEveryRow",
                      [](const OutsideList& l) { l.FromAnotherThread(-1, kSelected, kSelected); },
                      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        OutsideChange{"AnotherProgramDeselectsEveryRow",
                      [](const OutsideList& l) { l.FromAnotherThread(-1, 0, kSelected); }, {}},
        OutsideChange{"AnotherProgramTakesTheFocusFromEveryRow",
                      [](const OutsideList& l) { l.FromAnotherThread(-1, 0, LVIS_FOCUSED); }, {2, 5}},
        OutsideChange{"EveryRowDeselectedWithoutAnOldState",
                      [](const OutsideList& l) {
                        l.Silently(-1, 0, kSelected);
                        l.ItemChanged(-1, 0, 0);
                      },
                      {}},
        OutsideChange{"EveryRowSelectedWithAnOldStateSelected",
                      [](const OutsideList& l) {
                        l.Silently(-1, kSelected, kSelected);
                        l.ItemChanged(-1, kSelected, kSelected);
                      },
                      {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        OutsideChange{"EveryRowChangedOtherwise", [](const OutsideList& l) { l.ItemChanged(-1, 0, 0); }, {2, 5}},
        OutsideChange{"ReversedRange", [](const OutsideList& l) { l.RangeChanged(7, 3, kSelected); }, {2, 5}},
        OutsideChange{"RangeAfterTheRows", [](const OutsideList& l) { l.RangeChanged(10, 14, kSelected); }, {2, 5}},
        OutsideChange{"RangeBeforeTheRows", [](const OutsideList& l) { l.RangeChanged(-5, -2, kSelected); }, {2, 5}},
        OutsideChange{"RangeRunningPastTheRows",
                      [](const OutsideList& l) {
                        l.Silently(8, kSelected, kSelected);
                        l.Silently(9, kSelected, kSelected);
                        l.RangeChanged(8, 12, kSelected);
                      },
                      {2, 5, 8, 9}}),
    [](const ::testing::TestParamInfo<OutsideChange>& info) { return std::string(info.param.name); });

// More than a few rows selected in many runs: each gesture's outcome is
// confirmed run by run, and also when the control says nothing of it.
TEST_F(ListSelectionTest, GesturesOnAScatteredSelectionOfManyRows) {
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "without notices" : "with notices");
    {
      UpdateBracket bracket(form.Entries());
      form.Entries().Clear();
      for (int i = 0; i < 3000; ++i) form.Entries().Append("10.1.0.1", "many" + std::to_string(i));
      for (std::size_t i = 0; i < form.Entries().Count(); i += 10) form.Entries().SetSelected(i, true);
    }
    PumpMessages();
    if (silent) SetWindowSubclass(window.Handle(), &WithoutSelectionNotices, 1, 0);
    std::vector<int> expected = ModelSelection();
    ASSERT_EQ(expected.size(), 300u);
    ClickRow(3, MK_CONTROL);
    expected.insert(expected.begin() + 1, 3);
    ExpectSelection(expected);
    PressKey(VK_DOWN, true, false);
    PressKey(VK_SPACE, true, false);
    expected.insert(expected.begin() + 2, 4);
    ExpectSelection(expected);
    TypeKey('1', false);
    TypeKey('A', true);
    ExpectSelection(expected);
    ClickRow(7, MK_SHIFT | MK_CONTROL);  // from the mark on row 4
    expected.insert(expected.begin() + 3, {5, 6, 7});
    ExpectSelection(expected);
    ClickRow(9, MK_SHIFT);  // from the mark, now on row 7
    ExpectSelection({7, 8, 9});
    if (silent) RemoveWindowSubclass(window.Handle(), &WithoutSelectionNotices, 1);
  }
}

}  // namespace
}  // namespace vantrel::win32::testing
