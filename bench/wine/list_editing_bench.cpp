// The list-editing commands in the real main window with the Windows
// collation, on a generated hosts list: each command is clicked through the
// panel's item and timed until its message box would come up (duplicate
// removal) or until the list has painted the result (the others).
// Usage: list_editing_bench.exe [lines] [selection]   (default 1,000,000;
// "selection" times only the selection commands and gestures)
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "bench_program.h"
#include "entries/byte_key_sort.h"
#include "entries/duplicate_removal.h"
#include "entries/hosts_text_reader.h"
#include "entries/split_work.h"
#include "support/fake_platform.h"
#include "support/hosts_generator.h"
#include "win32/win32_collation.h"
#include "win32/win32_user_interface.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Message boxes answered at once; the time the first one came up is kept.
class TimingUserInterface : public vantrel::win32::Win32UserInterface {
 public:
  Clock::time_point shownAt;
  std::string lastText;
  void ShowInformation(const std::string& text) override {
    shownAt = Clock::now();
    lastText = text;
  }
  bool Confirm(const std::string&) override {
    shownAt = Clock::now();
    return true;
  }
};

using vantrel::bench::ItemOf;

}  // namespace

int main(int argc, char** argv) {
  const std::size_t lines = argc > 1 ? std::stoul(argv[1]) : 1000000;

  vantrel::testing::FakeFileSystem files;
  TimingUserInterface ui;
  vantrel::win32::Win32Collation collation;
  vantrel::bench::BenchProgram program(files, ui, collation);
  vantrel::TForm1& form = program.Form();
  vantrel::win32::MainWindow& window = program.Window();
  HWND list = window.lvhosts();
  vantrel::EntryList& entries = form.Entries();

  const std::string text = vantrel::bench::HostsGenerator().Generate(lines);
  const auto load = [&] {
    {
      vantrel::UpdateBracket bracket(entries);
      entries.Clear();
      vantrel::AppendHostsText(text, entries);
    }
    form.UpdateEntryCount();
    UpdateWindow(list);
    vantrel::bench::PumpMessages();
  };
  // Runs the command of a panel item; the time to the end of the repaint.
  const auto click = [&](vantrel::ItemHandler handler) {
    const auto start = Clock::now();
    form.ClickItem(ItemOf(form, handler));
    UpdateWindow(list);
    return MillisecondsSince(start);
  };

  load();
  std::printf("lines: %zu, rows: %zu\n", lines, entries.Count());
  const bool selectionOnly = argc > 2 && std::string(argv[2]) == "selection";
  for (int run = 0; run < (selectionOnly ? 0 : 3); ++run) {
    if (run > 0) load();
    const auto start = Clock::now();
    form.ClickItem(ItemOf(form, &vantrel::TForm1::RemoveDoubleEntries));
    const double toMessage = MillisecondsSince(start, ui.shownAt);
    UpdateWindow(list);
    std::printf("duplicate removal: %.0f ms to the message (target < 1000), %.0f ms to the repaint; %s %zu rows left\n",
                toMessage, MillisecondsSince(start), ui.lastText.c_str(), entries.Count());
  }
  // Where the time goes: the command's parts on the same list, one by one.
  load();
  if (!selectionOnly) {
    auto start = Clock::now();
    std::vector<std::string> blocks(2);
    vantrel::KeyTable table(entries.Count());
    vantrel::RunInTwoHalves(entries.Count(), collation,
                            [&](int part, const vantrel::Collation& own, std::size_t begin, std::size_t end) {
                              std::string key;
                              unsigned char out[1024];
                              std::size_t row = begin;
                              entries.ForEachRowIn(begin, end, [&](std::string_view ip, std::string_view domain) {
                                key.clear();
                                vantrel::AppendKey(key, ip, domain);
                                const std::size_t length = std::min(own.SortKey(key, out, sizeof out), sizeof out);
                                table.Place(row++, blocks[part].size(), static_cast<std::uint32_t>(length));
                                blocks[part].append(reinterpret_cast<const char*>(out), length);
                              });
                              table.Anchor(begin, end, reinterpret_cast<const unsigned char*>(blocks[part].data()));
                            });
    const double keyPass = MillisecondsSince(start);
    start = Clock::now();
    const vantrel::SortedRows sorted = vantrel::SortRowsAndMarkRepeats(table);
    const double sort = MillisecondsSince(start);
    start = Clock::now();
    vantrel::KeyList kept = vantrel::BuildKeyList(entries, collation);
    const double grouping = MillisecondsSince(start);
    // The same rebuild on a list that no view shows: what the rows cost
    // without the list view taking the new count.
    double detachedRebuild = 0;
    {
      vantrel::EntryList detached;
      vantrel::AppendHostsText(text, detached);
      start = Clock::now();
      vantrel::RebuildFromKeys(detached, kept);
      detachedRebuild = MillisecondsSince(start);
    }
    start = Clock::now();
    vantrel::RebuildFromKeys(entries, kept);
    const double rebuild = MillisecondsSince(start);
    std::printf("parts: sort keys %.0f ms (%.1f bytes a key), byte sort %.0f ms (both: %.0f ms of the key "
                "list's %.0f ms), rebuild %.0f ms (%.0f ms of a list without a view)\n",
                keyPass, static_cast<double>(blocks[0].size() + blocks[1].size()) / static_cast<double>(table.Count()),
                sort, keyPass + sort, grouping, rebuild, detachedRebuild);
    form.UpdateEntryCount();
  }
  std::printf("select all: %.1f ms\n", click(&vantrel::TForm1::btnselallClick));
  std::printf("deselect all: %.1f ms\n", click(&vantrel::TForm1::btnselnoneClick));
  // The user's own gestures in the list: the time from the input message to
  // the end of the repaint, selection bookkeeping included.
  SetFocus(list);
  const auto gesture = [&](UINT message, WPARAM wParam, LPARAM lParam, bool control, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    const auto start = Clock::now();
    SendMessageA(list, message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) SendMessageA(list, WM_LBUTTONUP, wParam & ~MK_LBUTTON, lParam);
    UpdateWindow(list);
    const double elapsed = MillisecondsSince(start);
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    vantrel::bench::PumpMessages();
    return elapsed;
  };
  const auto rowPoint = [&](int row) {
    RECT item{};
    item.left = LVIR_BOUNDS;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    return MAKELPARAM(item.left + 30, (item.top + item.bottom) / 2);
  };
  const double selectAllKeys = gesture(WM_KEYDOWN, 'A', 1, true, false);
  std::printf("Ctrl+A in the list: %.1f ms (%zu selected)\n", selectAllKeys, entries.SelectedCount());
  // Wine's control unselects a row at a time when a click ends a large
  // selection: start the clicks from none.
  click(&vantrel::TForm1::btnselnoneClick);
  std::printf("click on row 3: %.1f ms\n", gesture(WM_LBUTTONDOWN, MK_LBUTTON, rowPoint(3), false, false));
  std::printf("Shift+click on row 20: %.1f ms\n",
              gesture(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, rowPoint(20), false, true));
  std::printf("Ctrl+click on row 25: %.1f ms\n",
              gesture(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, rowPoint(25), true, false));
  std::printf("Ctrl+Down: %.1f ms\n", gesture(WM_KEYDOWN, VK_DOWN, 1, true, false));
  const double extend = gesture(WM_KEYDOWN, VK_DOWN, 1, false, true);
  std::printf("Shift+Down: %.1f ms (%zu selected)\n", extend, entries.SelectedCount());
  click(&vantrel::TForm1::btnselnoneClick);
  const auto selectEvery = [&](std::size_t step, std::size_t limit) {
    vantrel::UpdateBracket bracket(entries);
    for (std::size_t i = 0; i < entries.Count() && i < limit; i += step) entries.SetSelected(i, true);
  };
  // Input as it comes from the message queue, on a selection of a thousand
  // runs (every thousandth row), from the first message posted until the
  // queue is empty and the list painted. The selection is made again,
  // untimed, before each; the keyboard state holds Shift or Ctrl for their
  // gestures, whose own key comes first as it does from a keyboard.
  struct Input {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const auto keyDown = [](WPARAM key) {
    return Input{WM_KEYDOWN, key, static_cast<LPARAM>(1 | (MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC) << 16))};
  };
  const auto keyUp = [](WPARAM key) {
    return Input{WM_KEYUP, key,
                 static_cast<LPARAM>(1 | (MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC) << 16) | (3u << 30))};
  };
  const auto fromQueue = [&](std::initializer_list<Input> inputs, WPARAM modifier) {
    click(&vantrel::TForm1::btnselnoneClick);
    selectEvery(1000, SIZE_MAX);
    SetFocus(list);
    UpdateWindow(list);
    vantrel::bench::PumpMessages();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = (modifier == VK_SHIFT) ? 0x80 : 0;
    keys[VK_CONTROL] = (modifier == VK_CONTROL) ? 0x80 : 0;
    SetKeyboardState(keys);
    const auto start = Clock::now();
    for (const Input& input : inputs) PostMessageA(list, input.message, input.wParam, input.lParam);
    vantrel::bench::PumpMessages();
    UpdateWindow(list);
    const double elapsed = MillisecondsSince(start);
    keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    return elapsed;
  };
  const LPARAM row30 = rowPoint(30);
  // (Wine's control clears a selection one row after another when a click
  // or a key selects anew: that part grows with the rows whatever the
  // program does. Ctrl+Down moves the focus alone.)
  std::printf("on 1000 runs selected: click on row 30: %.1f ms\n",
              fromQueue({{WM_LBUTTONDOWN, MK_LBUTTON, row30}, {WM_LBUTTONUP, 0, row30}}, 0));
  std::printf("on 1000 runs selected: Down: %.1f ms\n", fromQueue({keyDown(VK_DOWN), keyUp(VK_DOWN)}, 0));
  const double shiftDown =
      fromQueue({keyDown(VK_SHIFT), keyDown(VK_DOWN), keyUp(VK_DOWN), keyUp(VK_SHIFT)}, VK_SHIFT);
  std::printf("on 1000 runs selected: Shift+Down: %.1f ms (%zu selected)\n", shiftDown, entries.SelectedCount());
  const double typed = fromQueue({keyDown('A'), keyUp('A')}, 0);
  std::printf("on 1000 runs selected: typed a: %.1f ms (%zu selected)\n", typed, entries.SelectedCount());
  const double controlDown =
      fromQueue({keyDown(VK_CONTROL), keyDown(VK_DOWN), keyUp(VK_DOWN), keyUp(VK_CONTROL)}, VK_CONTROL);
  std::printf("on 1000 runs selected: Ctrl+Down: %.1f ms (%zu selected)\n", controlDown, entries.SelectedCount());
  click(&vantrel::TForm1::btnselnoneClick);
  selectEvery(1000, SIZE_MAX);
  std::printf("invert of every thousandth row selected: %.1f ms\n", click(&vantrel::TForm1::btninvertClick));
  std::printf("invert back: %.1f ms\n", click(&vantrel::TForm1::btninvertClick));
  click(&vantrel::TForm1::btnselnoneClick);
  // A selection of many single rows costs the list view a message per row,
  // which Wine takes more than linear time over: every second row only
  // within the first 100,000.
  selectEvery(2, 100000);
  const std::size_t before = entries.Count();
  const double removal = click(&vantrel::TForm1::btnremoveClick);
  std::printf("removal of every second row of the first 100000: %.1f ms (%zu -> %zu rows)\n", removal,
              before, entries.Count());
  return 0;
}
