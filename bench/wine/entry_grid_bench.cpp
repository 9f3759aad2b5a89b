// "Edit All Entries of the List" on a million entries in the real main window,
// pressing OK without changes: the time from the click to the dialog shown
// and painted, and from OK to the list rebuilt and painted; the cells' memory
// against the list's own; and the time to scroll the grid and paint it.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/tform1.h"
#include "bench_program.h"
#include "entries/hosts_text_reader.h"
#include "support/fake_platform.h"
#include "support/hosts_generator.h"
#include "win32/addentries.h"
#include "win32/win32_user_interface.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t entries = argc > 1 ? std::stoul(argv[1]) : 1000000;

  vantrel::testing::FakeFileSystem files;
  vantrel::win32::Win32UserInterface ui;
  vantrel::testing::FakeCollation collation;
  vantrel::bench::BenchProgram program(files, ui, collation);
  vantrel::TForm1& form = program.Form();
  vantrel::win32::MainWindow& window = program.Window();

  const std::size_t beforeList = vantrel::bench::CommittedBytes();
  // The list as reading a generated hosts file leaves it; about one line in
  // twenty is a comment or blank, and the rows past the wanted count go.
  {
    vantrel::UpdateBracket bracket(form.Entries());
    vantrel::AdoptHostsText(vantrel::bench::HostsGenerator().Generate(entries + entries / 10),
                            form.Entries());
    if (form.Entries().Count() > entries) {
      form.Entries().SetSelectedRange(entries, form.Entries().Count() - 1, true);
      form.Entries().DeleteSelected();
    }
  }
  form.UpdateEntryCount();
  UpdateWindow(window.lvhosts());
  const std::size_t rows = form.Entries().Count();
  const std::size_t listBytes = vantrel::bench::CommittedBytes() - beforeList;

  Clock::time_point clicked, shown, okPressed;
  std::size_t cellBytes = 0;
  std::size_t beforeClick = 0;
  double scrollMs = 0;
  constexpr int kScrolls = 200;
  ui.SetDialogScript([&](HWND dialog) {
    vantrel::win32::Taddentriesfrm& form = *vantrel::win32::addentriesfrm;
    UpdateWindow(dialog);
    shown = Clock::now();
    cellBytes = vantrel::bench::CommittedBytes() - beforeClick;  // the cells and the dialog's windows

    // Jumps across the whole list, each drawn at once, as dragging the box does.
    HWND grid = form.grid().Handle();
    const Clock::time_point scrollStart = Clock::now();
    for (int i = 0; i < kScrolls; ++i) {
      SendMessageA(grid, WM_VSCROLL, i % 2 == 0 ? SB_BOTTOM : SB_TOP, 0);
      SendMessageA(grid, WM_VSCROLL, SB_PAGEDOWN, 0);
      UpdateWindow(grid);
    }
    scrollMs = Ms(scrollStart, Clock::now()) / (2 * kScrolls);

    okPressed = Clock::now();
    SendMessageA(form.btnclose(), BM_CLICK, 0, 0);
  });

  vantrel::GroupItem& edit = form.RzGroupBar1.Groups()[2].Items()[1];
  beforeClick = vantrel::bench::CommittedBytes();
  clicked = Clock::now();
  form.ClickItem(edit);
  UpdateWindow(window.lvhosts());
  const Clock::time_point rebuilt = Clock::now();

  std::printf("entries: %zu, after OK: %zu\n", rows, form.Entries().Count());
  std::printf("click to dialog shown: %.1f ms (target < 1000 ms)\n", Ms(clicked, shown));
  std::printf("OK to list rebuilt and painted: %.1f ms (target < 1000 ms)\n", Ms(okPressed, rebuilt));
  std::printf("cells: %.1f MB, list: %.1f MB, ratio %.2f (target <= 2)\n", cellBytes / 1e6,
              listBytes / 1e6, static_cast<double>(cellBytes) / static_cast<double>(listBytes));
  std::printf("one scroll and paint of the grid: %.2f ms\n", scrollMs);
  return 0;
}
