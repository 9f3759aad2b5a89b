// Reads a million rows into the entry list inside one bracket and shows them
// in the real main window's list view; reports the time from the start of the
// append to the end of the first paint, memory per row, and how many messages
// the list view received meanwhile (it must not grow with the row count).
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/tform1.h"
#include "bench_program.h"
#include "entries/hosts_text_reader.h"
#include "support/fake_platform.h"
#include "win32/win32_user_interface.h"

namespace {

long g_listMessages = 0;
long g_listPaints = 0;
WNDPROC g_listProc = nullptr;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ++g_listMessages;
  if (message == WM_PAINT) ++g_listPaints;
  return CallWindowProcA(g_listProc, hwnd, message, wParam, lParam);
}

std::string Address(std::size_t i) {
  return "10." + std::to_string((i >> 16) & 255) + "." + std::to_string((i >> 8) & 255) + "." +
         std::to_string(i & 255);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t rows = argc > 1 ? std::stoul(argv[1]) : 1000000;

  vantrel::testing::FakeFileSystem files;
  vantrel::win32::Win32UserInterface ui;
  vantrel::testing::FakeCollation collation;
  vantrel::bench::BenchProgram program(files, ui, collation);
  vantrel::TForm1& form = program.Form();
  vantrel::win32::MainWindow& window = program.Window();

  // The hosts text is made beforehand, in one exactly sized buffer as a file
  // read has it, so that only the reading into the list is timed.
  std::string text;
  for (std::size_t i = 0; i < rows; ++i) {
    text += Address(i);
    text += ' ';
    text += "host" + std::to_string(i) + ".ads.example.com\n";
  }
  text.shrink_to_fit();
  const std::size_t textBytes = text.size();
  const std::size_t privateBefore = vantrel::bench::CommittedBytes();

  HWND list = window.lvhosts();
  g_listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  g_listMessages = g_listPaints = 0;

  const auto start = std::chrono::steady_clock::now();
  {
    // As a file read does: the list takes over the text and rows point into it.
    vantrel::UpdateBracket bracket(form.Entries());
    vantrel::AdoptHostsText(std::move(text), form.Entries());
  }
  form.UpdateEntryCount();
  const auto appended = std::chrono::steady_clock::now();
  UpdateWindow(list);  // the first paint with the new rows
  const auto painted = std::chrono::steady_clock::now();

  const double appendMs = std::chrono::duration<double, std::milli>(appended - start).count();
  const double totalMs = std::chrono::duration<double, std::milli>(painted - start).count();
  // The text was already counted before: what grew is the rows' own cost.
  const double overhead =
      static_cast<double>(vantrel::bench::CommittedBytes() - privateBefore) / static_cast<double>(rows);
  std::printf("rows: %zu (list view reports %d), text %zu kB\n", rows, ListView_GetItemCount(list),
              textBytes / 1024);
  std::printf("append in one bracket: %.1f ms\n", appendMs);
  std::printf("append to end of first paint: %.1f ms (target < 100 ms)\n", totalMs);
  std::printf("memory per row beyond its text: %.1f bytes (target < 64)\n", overhead);
  std::printf("list view messages meanwhile: %ld, paints: %ld\n", g_listMessages, g_listPaints);
  return 0;
}
