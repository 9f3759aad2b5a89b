// Program entry: harden the DLL search, build the main window, run the loop.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "app/tform1.h"
#include "win32/main_window.h"
#include "win32/message_box.h"
#include "win32/win32_collation.h"
#include "win32/win32_file_system.h"
#include "win32/win32_profile.h"
#include "win32/win32_resolver_cache.h"
#include "win32/win32_system_info.h"
#include "win32/win32_user_interface.h"
#include "win32/win32_version_info.h"

namespace {

// The program runs elevated, often from a Downloads folder: from here on,
// DLLs load only from the system folder, never from the executable's folder.
// Looked up by name because Windows 7 without its loader update lacks it.
void RestrictDllSearchToSystemFolder() {
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault != nullptr) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryA("");  // also drops the current folder from the search
}

// The window thread's COM apartment: the accessible objects a screen reader
// asks for are handed out and called on this thread, and the file dialogs'
// shell parts expect one too. Left after every window is gone.
class OleApartment {
 public:
  OleApartment() : entered_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleApartment() {
    if (entered_) OleUninitialize();
  }
  OleApartment(const OleApartment&) = delete;
  OleApartment& operator=(const OleApartment&) = delete;

 private:
  bool entered_;
};

int RunMessageLoop(vantrel::win32::MainWindow& window) {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (window.TakeWheelMessage(message)) continue;
    if (IsDialogMessageA(window.Handle(), &message)) continue;  // Tab between the controls
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
  RestrictDllSearchToSystemFolder();
  const OleApartment apartment;

  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  vantrel::win32::Win32FileSystem files;
  vantrel::win32::Win32SystemInfo system;
  vantrel::win32::Win32VersionInfo version;
  vantrel::win32::Win32Profile profile;
  vantrel::win32::Win32UserInterface ui;
  vantrel::win32::MainWindow window(ui);
  vantrel::win32::Win32Collation collation;
  vantrel::win32::Win32ResolverCache resolverCache;
  vantrel::Platform platform{files, system, version, profile, ui, window, collation, resolverCache};
  vantrel::TForm1 form(platform);

  try {
    window.Create(form);
    window.Show(showCommand);
  } catch (...) {
    vantrel::win32::ShowUnexpectedError(nullptr);  // no window to run
    return 1;
  }
  return RunMessageLoop(window);
}
