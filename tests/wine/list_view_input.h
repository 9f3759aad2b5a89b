#pragma once
// The user's mouse and keys in a list view, delivered as Windows delivers
// them to the control, and the two records of the selection: the control's
// own and the entry list's flags.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "entries/entry_list.h"
#include "pump_messages.h"

namespace vantrel::win32::testing {

// Holds Ctrl and Shift down as far as the list view's key-state checks go.
inline void SetModifiers(bool control, bool shift) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = control ? 0x80 : 0;
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
}

// A left click at `point` with MK_CONTROL and MK_SHIFT of `keys` held.
inline void ClickListAt(HWND list, POINT point, WPARAM keys = 0) {
  SetModifiers((keys & MK_CONTROL) != 0, (keys & MK_SHIFT) != 0);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(point.x, point.y));
  SendMessageA(list, WM_LBUTTONUP, keys, MAKELPARAM(point.x, point.y));
  SetModifiers(false, false);
  PumpMessages();
}

// A key as the keyboard delivers it to the list: posted, with the key state
// of the moment it is read, Ctrl and Shift going down first and up last, and
// the character the key types made from it by TranslateMessage (as the
// message loop does), WM_CHAR before WM_KEYUP.
inline void PostListKey(HWND list, UINT message, WORD key) {
  LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC) << 16);
  if (message == WM_KEYUP) data |= static_cast<LPARAM>(3u << 30);
  PostMessageA(list, message, key, data);
  PumpMessages();
}

inline void PressListKey(HWND list, WORD key, bool control, bool shift) {
  if (control) {
    SetModifiers(true, false);
    PostListKey(list, WM_KEYDOWN, VK_CONTROL);
  }
  if (shift) {
    SetModifiers(control, true);
    PostListKey(list, WM_KEYDOWN, VK_SHIFT);
  }
  PostListKey(list, WM_KEYDOWN, key);
  PostListKey(list, WM_KEYUP, key);
  if (shift) {
    SetModifiers(control, false);
    PostListKey(list, WM_KEYUP, VK_SHIFT);
  }
  if (control) {
    SetModifiers(false, false);
    PostListKey(list, WM_KEYUP, VK_CONTROL);
  }
}

// Types `character` with the key (and Shift) that makes it on the keyboard.
inline void TypeListCharacter(HWND list, char character) {
  const SHORT key = VkKeyScanA(character);
  PressListKey(list, LOBYTE(key), false, (HIBYTE(key) & 1) != 0);
}

// The right button: the control runs its own loop until the button is up.
inline void RightClickListAt(HWND list, POINT point) {
  SetModifiers(false, false);
  PostMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
  PumpMessages();
}

// Two clicks in the double-click time, as Windows delivers them to a class
// that asks for double clicks.
inline void DoubleClickListAt(HWND list, POINT point) {
  SetModifiers(false, false);
  const LPARAM at = MAKELPARAM(point.x, point.y);
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageA(list, WM_LBUTTONUP, 0, at);
  PumpMessages();
}

// The left button held from `from` to `to` in small steps. The moves and the
// release wait in the queue, where a control that tracks the drag in a loop
// of its own inside the button-down message finds them.
inline void DragInList(HWND list, POINT from, POINT to) {
  SetModifiers(false, false);
  for (int step = 1; step <= 8; ++step) {
    const int x = from.x + (to.x - from.x) * step / 8, y = from.y + (to.y - from.y) * step / 8;
    PostMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  }
  PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  PumpMessages();
}

// The control's own record, read the way it answers its owner.
inline std::vector<int> ListViewSelection(HWND list) {
  std::vector<int> rows;
  for (int i = -1; (i = ListView_GetNextItem(list, i, LVNI_SELECTED)) != -1;) rows.push_back(i);
  return rows;
}

inline std::vector<int> SelectedFlags(const EntryList& entries) {
  std::vector<int> rows;
  for (std::size_t i = 0; i < entries.Count(); ++i)
    if (entries.IsSelected(i)) rows.push_back(static_cast<int>(i));
  return rows;
}

}  // namespace vantrel::win32::testing
