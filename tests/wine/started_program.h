#pragma once
// Starting another program under Wine and waiting for its main window or its
// end, for tests that look at Vantrel.exe from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win32/handles.h"
#include "win32/wide_text.h"

namespace vantrel::win32 {

// Wine shows the Unix root as drive Z:.
inline std::string WinePath(std::string unixPath) {
  for (char& c : unixPath) {
    if (c == '/') c = '\\';
  }
  return "Z:" + unixPath;
}

struct Started {
  UniqueHandle process;
  DWORD id = 0;
};

// The paths are UTF-8, so the program may lie in a folder of any name.
inline Started Start(const std::string& exe, const std::string& folder) {
  const std::wstring wideExe = WideFromUtf8(exe);
  std::wstring commandLine = L"\"" + wideExe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(wideExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      WideFromUtf8(folder).c_str(), &startup, &info)) {
    ADD_FAILURE() << "cannot start " << exe << ", error " << GetLastError();
    return {};
  }
  const UniqueHandle thread(info.hThread);
  return {UniqueHandle(info.hProcess), info.dwProcessId};
}

struct WindowSearch {
  DWORD processId;
  HWND found = nullptr;
};

inline BOOL CALLBACK FindMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char title[64] = {};
  GetWindowTextA(window, title, sizeof(title));
  if (owner == search->processId && strncmp(title, "Vantrel V", 9) == 0) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Polls for the main window until it shows, the process ends or time runs out.
inline HWND WaitForMainWindow(const Started& app, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
    WindowSearch search{app.id};
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (WaitForSingleObject(app.process.get(), 100) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

inline bool WaitForExit(const Started& app, DWORD timeoutMs) {
  if (WaitForSingleObject(app.process.get(), timeoutMs) == WAIT_OBJECT_0) return true;
  TerminateProcess(app.process.get(), 1);
  WaitForSingleObject(app.process.get(), 5000);
  return false;
}

}  // namespace vantrel::win32
