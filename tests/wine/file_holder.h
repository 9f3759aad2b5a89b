#pragma once
// Another program that holds a file for a while: this test executable started
// once more, as a process of its own, opening the file with no sharing (as a
// virus scanner might) and closing it after the given time.
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "started_program.h"
#include "win32/handles.h"
#include "win32/wide_text.h"

namespace vantrel::win32::testing {

constexpr const char* kHoldFileSwitch = "--hold-file";

// The holder's side, run from main: opens `path`, keeps it `milliseconds`, exits.
inline int HoldFileThenExit(const std::string& path, const std::string& milliseconds) {
  const UniqueHandle file(CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return 1;
  Sleep(static_cast<DWORD>(std::stoul(milliseconds)));
  return 0;
}

class OtherProcessHold {
 public:
  // Returns once the other process holds the file.
  OtherProcessHold(const std::string& path, std::chrono::milliseconds length)
      : holder_(Start(ThisProgram(), "",
                      {kHoldFileSwitch, path, std::to_string(length.count())})) {
    if (!holder_.process) return;
    // Held once nobody else can open it, whatever sharing they offer.
    for (int i = 0; i < 2000 && !Held(path); ++i) {
      if (WaitForSingleObject(holder_.process.get(), 0) == WAIT_OBJECT_0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(Held(path)) << "the other process does not hold " << path;
  }
  // The holder goes, if it has not closed the file yet.
  ~OtherProcessHold() {
    if (!holder_.process) return;
    TerminateProcess(holder_.process.get(), 0);
    WaitForSingleObject(holder_.process.get(), INFINITE);
  }
  OtherProcessHold(const OtherProcessHold&) = delete;
  OtherProcessHold& operator=(const OtherProcessHold&) = delete;

 private:
  static bool Held(const std::string& path) {
    const UniqueHandle handle(CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
    return handle.get() == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
  }

  Started holder_;
};

}  // namespace vantrel::win32::testing
