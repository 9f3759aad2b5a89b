#pragma once
// Keys for the real entry grid dialog, posted where the keyboard focus is and
// handled as the dialog's modal loop handles them.
#include <windows.h>

#include <string>

#include "win32/addentries.h"

namespace vantrel::win32::testing {

// Everything waiting in the queue, handled as the dialog's modal loop does.
inline void PumpDialog(Taddentriesfrm& dialog) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) dialog.DispatchDialogMessage(message);
}

// One key pressed and released where the keyboard focus is, as the keyboard
// driver would post it; the dialog translates it into characters itself.
inline void PressKey(Taddentriesfrm& dialog, UINT key, bool shift = false, bool control = false) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  state[VK_SHIFT] = shift ? 0x80 : 0;
  state[VK_CONTROL] = control ? 0x80 : 0;
  SetKeyboardState(state);
  HWND focus = GetFocus();
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageA(focus, WM_KEYDOWN, key, scan | 1);
  PumpDialog(dialog);
  PostMessageA(focus, WM_KEYUP, key, scan | 1 | (1LL << 30) | (1LL << 31));
  PumpDialog(dialog);
  state[VK_SHIFT] = state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

inline void TypeText(Taddentriesfrm& dialog, const std::string& text) {
  for (char c : text) {
    const SHORT key = VkKeyScanA(c);
    PressKey(dialog, LOBYTE(key), (HIBYTE(key) & 1) != 0);
  }
}

}  // namespace vantrel::win32::testing
