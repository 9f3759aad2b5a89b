#pragma once
// The window procedure of a window that a C++ object owns: the object comes
// with WM_NCCREATE as the creation parameter, stays in the window's user data
// and gets every message, until WM_NCDESTROY tells it the window is gone.
#include <windows.h>

namespace vantrel::win32 {

// Owner needs WindowAttached(HWND), WindowGone() and
// HandleMessage(UINT, WPARAM, LPARAM); befriend this template to keep them private.
template <class Owner>
LRESULT CALLBACK RouteToOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    owner->WindowAttached(hwnd);
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (owner == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    owner->WindowGone();
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  return owner->HandleMessage(message, wParam, lParam);
}

// Registers, once per process, the window class whose messages go to Owner.
// A null cursor leaves it to WM_SETCURSOR; a null brush means every pixel is
// painted by the owner.
template <class Owner>
void RegisterOwnedWindowClass(const char* className, HCURSOR cursor, HBRUSH background) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  if (GetClassInfoExA(instance, className, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &RouteToOwner<Owner>;
  windowClass.hInstance = instance;
  windowClass.hCursor = cursor;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  RegisterClassExA(&windowClass);
}

}  // namespace vantrel::win32
