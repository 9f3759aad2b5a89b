#pragma once
// Another program that holds a file for a while: this test executable started
// once more, as a process of its own, opening the file with no sharing (as a
// virus scanner might). It tells the test through a named event once it
// holds the file, so the test never probes the file itself (a probe's own
// handle would make the holder's exclusive open fail), and lets go after the
// given time or when the test releases it.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "started_program.h"
#include "win32/handles.h"
#include "win32/wide_text.h"

namespace vantrel::win32::testing {

constexpr const char* kHoldFileSwitch = "--hold-file";

// Holds the file until the test's object goes.
constexpr std::chrono::milliseconds kHoldUntilReleased{INFINITE};

inline std::wstring HeldEventName(const std::string& tag) { return WideFromUtf8(tag + "-held"); }
inline std::wstring ReleaseEventName(const std::string& tag) {
  return WideFromUtf8(tag + "-release");
}

// The holder's side, run from main. Another handle on the file (a scanner's,
// Wine's) may still be open for a moment, so a sharing or lock violation is
// waited out, within bounds. The exit status is the error that stopped it,
// 0 after a hold.
inline int HoldFileThenExit(const std::string& path, const std::string& milliseconds,
                            const std::string& tag) {
  const UniqueHandle held(OpenEventW(EVENT_MODIFY_STATE, FALSE, HeldEventName(tag).c_str()));
  const UniqueHandle release(OpenEventW(SYNCHRONIZE, FALSE, ReleaseEventName(tag).c_str()));
  if (!held || !release) return static_cast<int>(GetLastError());
  UniqueHandle file;
  for (int attempt = 0; attempt < 3000; ++attempt) {
    file.reset(CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr));
    if (file.get() != INVALID_HANDLE_VALUE) break;
    const DWORD error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION)
      return static_cast<int>(error);
    Sleep(10);
  }
  if (file.get() == INVALID_HANDLE_VALUE) return static_cast<int>(ERROR_SHARING_VIOLATION);
  SetEvent(held.get());
  WaitForSingleObject(release.get(), static_cast<DWORD>(std::stoul(milliseconds)));
  return 0;
}

class OtherProcessHold {
 public:
  // Returns once the other process holds the file, or with a test failure
  // that says why it could not.
  OtherProcessHold(const std::string& path, std::chrono::milliseconds length)
      : tag_("Local\\vantrel-hold-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this))),
        held_(CreateEventW(nullptr, TRUE, FALSE, HeldEventName(tag_).c_str())),
        release_(CreateEventW(nullptr, TRUE, FALSE, ReleaseEventName(tag_).c_str())) {
    if (!held_ || !release_) {
      ADD_FAILURE() << "cannot make the holder's events, error " << GetLastError();
      return;
    }
    holder_ =
        Start(ThisProgram(), "", {kHoldFileSwitch, path, std::to_string(length.count()), tag_});
    if (!holder_.process) return;
    const HANDLE either[] = {held_.get(), holder_.process.get()};
    // Bounded only so that a broken holder cannot hang the run.
    const DWORD woke = WaitForMultipleObjects(2, either, FALSE, 120000);
    if (woke == WAIT_OBJECT_0) return;
    DWORD status = 0;
    GetExitCodeProcess(holder_.process.get(), &status);
    ADD_FAILURE() << "the other process does not hold " << path
                  << (woke == WAIT_OBJECT_0 + 1 ? ": it ended with error " : ": no word from it, ")
                  << status;
  }
  // The holder lets go and ends.
  ~OtherProcessHold() {
    if (!holder_.process) return;
    SetEvent(release_.get());
    if (WaitForSingleObject(holder_.process.get(), 60000) != WAIT_OBJECT_0) {
      TerminateProcess(holder_.process.get(), 0);
      WaitForSingleObject(holder_.process.get(), INFINITE);
    }
  }
  OtherProcessHold(const OtherProcessHold&) = delete;
  OtherProcessHold& operator=(const OtherProcessHold&) = delete;

 private:
  std::string tag_;
  UniqueHandle held_;
  UniqueHandle release_;
  Started holder_;
};

}  // namespace vantrel::win32::testing
