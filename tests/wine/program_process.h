#pragma once
// The built Vantrel.exe run as a process of its own, as a user starts it:
// start it from a folder, find its main window, wait for it to end. Paths
// are UTF-8.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "win32/handles.h"
#include "win32/wide_text.h"

namespace vantrel::win32::testing {

// Wine shows the Unix root as drive Z:.
inline std::string WinePath(std::string unixPath) {
  for (char& c : unixPath) {
    if (c == '/') c = '\\';
  }
  return "Z:" + unixPath;
}

struct StartedProgram {
  UniqueHandle process;
  DWORD id = 0;
};

inline StartedProgram StartProgram(const std::string& exe, const std::string& folder) {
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

struct MainWindowSearch {
  DWORD processId;
  HWND found = nullptr;
};

inline BOOL CALLBACK FindMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<MainWindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  if (owner == search->processId && std::wstring_view(title).substr(0, 9) == L"Vantrel V") {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Polls for the main window (its caption begins "Vantrel V") until it shows,
// the process ends or time runs out.
inline HWND WaitForMainWindow(const StartedProgram& app, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
    MainWindowSearch search{app.id};
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr) return search.found;
    if (WaitForSingleObject(app.process.get(), 100) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

// False, with the process ended by force, when it outlives the timeout.
inline bool WaitForExit(const StartedProgram& app, DWORD timeoutMs) {
  if (WaitForSingleObject(app.process.get(), timeoutMs) == WAIT_OBJECT_0) return true;
  TerminateProcess(app.process.get(), 1);
  WaitForSingleObject(app.process.get(), 5000);
  return false;
}

}  // namespace vantrel::win32::testing
