#pragma once
// Starting another program under Wine and waiting for its main window or its
// end, for tests that look at Vantrel.exe from outside.
#include <windows.h>

#include <gtest/gtest.h>

#include <shellapi.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// One argument as the program's command line parser reads it back: quoted,
// with the backslashes before a quote (its own or the closing one) doubled.
inline std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The paths and arguments are UTF-8, so the program may lie in a folder of
// any name and be handed any path. An empty `folder` keeps this one's.
inline Started Start(const std::string& exe, const std::string& folder,
                     const std::vector<std::string>& arguments = {}) {
  const std::wstring wideExe = WideFromUtf8(exe);
  std::wstring commandLine = Quoted(wideExe);
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(WideFromUtf8(argument));
  const std::wstring wideFolder = WideFromUtf8(folder);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(wideExe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.empty() ? nullptr : wideFolder.c_str(), &startup, &info)) {
    ADD_FAILURE() << "cannot start " << exe << ", error " << GetLastError();
    return {};
  }
  const UniqueHandle thread(info.hThread);
  return {UniqueHandle(info.hProcess), info.dwProcessId};
}

// This program's own path, however long.
inline std::string ThisProgram() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) return Utf8FromWide(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);
  }
}

// This program's arguments in UTF-8, read from its wide command line, so a
// path handed over keeps every character.
inline std::vector<std::string> ProgramArguments() {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> words(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> arguments;
  for (int i = 0; words && i < count; ++i) arguments.push_back(Utf8FromWide(words.get()[i]));
  return arguments;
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
