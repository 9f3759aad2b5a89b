#pragma once
// Answers the program's real message boxes in a Wine test, so a test can run
// on through a failure that a window reports itself.
#include <windows.h>

#include <string>
#include <vector>

namespace vantrel::win32::testing {

// Presses OK on each box titled "Vantrel" as it comes up, keeping its text
// and whether its owner was still enabled. A thread timer, so the box's own
// message loop runs it.
class ErrorBoxAnswers {
 public:
  ErrorBoxAnswers() {
    active_ = this;
    timer_ = SetTimer(nullptr, 0, 30, &Tick);
  }
  ~ErrorBoxAnswers() {
    KillTimer(nullptr, timer_);
    active_ = nullptr;
  }
  ErrorBoxAnswers(const ErrorBoxAnswers&) = delete;
  ErrorBoxAnswers& operator=(const ErrorBoxAnswers&) = delete;

  std::vector<std::string> texts;
  std::vector<HWND> owners;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    const HWND box = FindWindowA("#32770", "Vantrel");
    if (box == nullptr || active_ == nullptr || box == active_->answered_) return;
    active_->answered_ = box;
    char text[512] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));  // the box's message
    active_->texts.push_back(text);
    active_->owners.push_back(GetWindow(box, GW_OWNER));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }

  static inline ErrorBoxAnswers* active_ = nullptr;  // the timer has no context of its own
  UINT_PTR timer_ = 0;
  HWND answered_ = nullptr;
};

}  // namespace vantrel::win32::testing
