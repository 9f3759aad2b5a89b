#pragma once
// The user's mouse and keys in a list view, sent as Windows delivers them
// to the control, and the two records of the selection: the control's own
// and the entry list's flags.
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

inline void PressListKey(HWND list, WORD key, bool control, bool shift) {
  SetModifiers(control, shift);
  SendMessageA(list, WM_KEYDOWN, key, 1);
  SendMessageA(list, WM_KEYUP, key, 1 | (3u << 30));
  SetModifiers(false, false);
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
