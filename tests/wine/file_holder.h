#pragma once
// Another program that holds a file for a while: this test executable started
// once more, as a process of its own, opening the file with no sharing (as a
// virus scanner might) and closing it after the given time.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "win32/handles.h"

namespace vantrel::win32::testing {

constexpr const char* kHoldFileSwitch = "--hold-file";

// The holder's side, run from main: opens `path`, keeps it `milliseconds`, exits.
inline int HoldFileThenExit(const char* path, const char* milliseconds) {
  const UniqueHandle file(CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return 1;
  Sleep(static_cast<DWORD>(std::stoul(milliseconds)));
  return 0;
}

class OtherProcessHold {
 public:
  // Returns once the other process holds the file.
  OtherProcessHold(const std::string& path, std::chrono::milliseconds length) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = "\"" + std::string(self) + "\" " + kHoldFileSwitch + " \"" + path +
                          "\" " + std::to_string(length.count());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
      ADD_FAILURE() << "the holder did not start: " << GetLastError();
      return;
    }
    CloseHandle(started.hThread);
    process_.reset(started.hProcess);
    // Held once nobody else can open it, whatever sharing they offer.
    for (int i = 0; i < 2000 && !Held(path); ++i) {
      if (WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(Held(path)) << "the other process does not hold " << path;
  }
  // The holder goes, if it has not closed the file yet.
  ~OtherProcessHold() {
    if (!process_) return;
    TerminateProcess(process_.get(), 0);
    WaitForSingleObject(process_.get(), INFINITE);
  }
  OtherProcessHold(const OtherProcessHold&) = delete;
  OtherProcessHold& operator=(const OtherProcessHold&) = delete;

 private:
  static bool Held(const std::string& path) {
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
      return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
  }

  UniqueHandle process_;
};

}  // namespace vantrel::win32::testing
