#pragma once
// Runs the thread's pending messages, so that posted work and paints happen
// before a test looks or a benchmark stops its clock.
#include <windows.h>

namespace vantrel::win32 {

inline void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace vantrel::win32
