// Appends a million rows to the entry list inside one bracket and shows them
// in the real main window's list view; reports the time from the start of the
// append to the end of the first paint, memory per row, and how many messages
// the list view received meanwhile (it must not grow with the row count).
#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/tform1.h"
#include "support/fake_platform.h"
#include "win32/main_window.h"
#include "win32/win32_system_info.h"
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

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::string Address(std::size_t i) {
  return "10." + std::to_string((i >> 16) & 255) + "." + std::to_string((i >> 8) & 255) + "." +
         std::to_string(i & 255);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t rows = argc > 1 ? std::stoul(argv[1]) : 1000000;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);

  vantrel::testing::FakeFileSystem files;
  vantrel::win32::Win32SystemInfo system;
  vantrel::testing::FakeVersionInfo version;
  vantrel::testing::FakeProfile profile;
  vantrel::win32::Win32UserInterface ui;
  vantrel::win32::MainWindow window(ui);
  vantrel::testing::FakeCollation collation;
  vantrel::Platform platform{files, system, version, profile, ui, window, collation};
  vantrel::TForm1 form(platform);
  window.SetQuitOnDestroy(false);
  window.Create(form);
  window.Show(SW_SHOWNORMAL);
  Pump();

  // Row texts are made beforehand, in one exactly sized buffer as the reader has them, so
  // that only the list's own work is timed.
  std::string text;
  std::vector<std::pair<std::size_t, std::size_t>> lengths(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string address = Address(i);
    const std::string domain = "host" + std::to_string(i) + ".ads.example.com";
    text += address;
    text += domain;
    lengths[i] = {address.size(), domain.size()};
  }
  text.shrink_to_fit();

  HWND list = window.lvhosts();
  g_listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  g_listMessages = g_listPaints = 0;

  const auto start = std::chrono::steady_clock::now();
  {
    // As the reader does: the list takes over the text and rows point into it.
    vantrel::UpdateBracket bracket(form.Entries());
    form.Entries().Reserve(rows, 0);
    const char* next = form.Entries().AdoptText(std::move(text)).data();
    for (const auto& [addressLength, domainLength] : lengths) {
      form.Entries().AppendAdopted({next, addressLength}, {next + addressLength, domainLength});
      next += addressLength + domainLength;
    }
  }
  form.UpdateEntryCount();
  const auto appended = std::chrono::steady_clock::now();
  UpdateWindow(list);  // the first paint with the new rows
  const auto painted = std::chrono::steady_clock::now();

  const double appendMs = std::chrono::duration<double, std::milli>(appended - start).count();
  const double totalMs = std::chrono::duration<double, std::milli>(painted - start).count();
  const double overhead =
      static_cast<double>(form.Entries().MemoryBytes() - form.Entries().TextBytes()) /
      static_cast<double>(rows);
  std::printf("rows: %zu (list view reports %d)\n", rows, ListView_GetItemCount(list));
  std::printf("append in one bracket: %.1f ms\n", appendMs);
  std::printf("append to end of first paint: %.1f ms (target < 100 ms)\n", totalMs);
  std::printf("memory per row beyond its text: %.1f bytes (target < 64)\n", overhead);
  std::printf("list view messages meanwhile: %ld, paints: %ld\n", g_listMessages, g_listPaints);
  return 0;
}
