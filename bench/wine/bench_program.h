#pragma once
// What the Wine benchmarks share: the real main window over seams that each
// benchmark picks (file system, user interface, collation), the others fixed,
// and the process measures they report.
#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "app/tform1.h"
#include "support/fake_platform.h"
#include "wine/pump_messages.h"
#include "win32/main_window.h"
#include "win32/win32_system_info.h"
#include "win32/win32_user_interface.h"

namespace vantrel::bench {

using win32::PumpMessages;

// The process's committed memory (the commit charge: Wine leaves
// PrivateUsage at 0).
inline std::size_t CommittedBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof(counters);
  K32GetProcessMemoryInfo(GetCurrentProcess(),
                          reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
  return counters.PagefileUsage;
}

// The panel item whose click runs `handler`.
inline GroupItem& ItemOf(TForm1& form, ItemHandler handler) {
  for (auto& group : form.RzGroupBar1.Groups())
    for (auto& item : group.Items())
      if (item.OnClick() == handler) return item;
  std::fprintf(stderr, "no such item\n");
  std::exit(1);
}

// The program as it runs, shown and with its start-up done.
class BenchProgram {
 public:
  BenchProgram(FileSystem& files, win32::Win32UserInterface& ui, Collation& collation)
      : window_(ui), platform_(fakes_.PlatformWith(files, system_, ui, window_, collation)), form_(platform_) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    window_.SetQuitOnDestroy(false);
    window_.Create(form_);
    window_.Show(SW_SHOWNORMAL);
    PumpMessages();
  }

  TForm1& Form() { return form_; }
  win32::MainWindow& Window() { return window_; }

 private:
  testing::FakePlatform fakes_;  // the version strings and the settings file
  win32::Win32SystemInfo system_;
  win32::MainWindow window_;
  Platform platform_;
  TForm1 form_;
};

}  // namespace vantrel::bench
