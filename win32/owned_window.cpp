/*
 * Ties each window to its C++ object. CreateWindowEx carries the object pointer to WM_NCCREATE,
 * which stores it in GWLP_USERDATA, and WindowProc passes later messages through Answer to the
 * derived HandleMessage. Detach clears that pointer, so messages sent while the object is being
 * torn down fall to DefWindowProc. WM_NCDESTROY nulls the handle before WindowGone runs. Answer
 * and Guarded catch every exception and show at most one error box at a time.
 */
#include "win32/owned_window.h"

#include <stdexcept>

#include "win32/message_box.h"
#include "win32/scoped_value.h"

namespace vantrel::win32 {

OwnedWindow::~OwnedWindow() { DestroyOwned(); }

void OwnedWindow::DestroyOwned() {
  if (hwnd_ == nullptr) return;
  // Detaching first keeps the messages DestroyWindow sends away from a derived object already
  // destroyed.
  Detach();
  const HWND hwnd = hwnd_;
  hwnd_ = nullptr;
  DestroyWindow(hwnd);
}

void OwnedWindow::Detach() {
  if (hwnd_ != nullptr) SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
}

void OwnedWindow::CreateOwned(const WindowClass& windowClass, DWORD exStyle, DWORD style,
                              const RECT& bounds, HWND parent, int id) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(existing);
  // The class is registered only on the first window of that name; later windows reuse it, with
  // the first one's cursor, background and icon.
  if (!GetClassInfoExA(instance, windowClass.name, &existing)) {
    WNDCLASSEXA registered{};
    registered.cbSize = sizeof(registered);
    registered.lpfnWndProc = &OwnedWindow::WindowProc;
    registered.hInstance = instance;
    registered.hCursor = windowClass.cursor;
    registered.hbrBackground = windowClass.background;
    registered.hIcon = windowClass.icon;
    registered.lpszClassName = windowClass.name;
    if (RegisterClassExA(&registered) == 0)
      throw std::runtime_error("Cannot register the window class");
  }
  // A child's menu handle is its control id.
  const HMENU menu =
      (style & WS_CHILD) != 0 ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)) : nullptr;
  // `this` travels as lpCreateParams, read back in WindowProc at WM_NCCREATE.
  const HWND made = CreateWindowExA(exStyle, windowClass.name, "", style, bounds.left, bounds.top,
                                    bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                    menu, instance, this);
  if (made == nullptr) {
    hwnd_ = nullptr;  // set by WM_NCCREATE before the creation failed
    throw std::runtime_error("Cannot create the window");
  }
}

HWND OwnedWindow::CreateChild(const char* className, const char* text, DWORD style,
                              const RECT& bounds, int id, HFONT font, DWORD exStyle) {
  const HWND child = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, bounds.left,
                                     bounds.top, bounds.right - bounds.left,
                                     bounds.bottom - bounds.top, hwnd_,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     GetModuleHandleA(nullptr), nullptr);
  if (child == nullptr) throw std::runtime_error("Cannot create the window");
  // FALSE: the new control is not redrawn for the font.
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

void OwnedWindow::KeepFocusOnActivate(WPARAM wParam, HWND fallback) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    // Only a child of this window is remembered, not a focus in another window.
    if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
  } else if (!HIWORD(wParam)) {  // not while minimized
    const HWND target = FocusToRestore(fallback);
    if (target != nullptr) SetFocus(target);
  }
}

HWND OwnedWindow::FocusToRestore(HWND fallback) const {
  // The remembered control may be gone or moved since, so it is checked again on each use.
  return lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_) ? lastFocus_
                                                                                     : fallback;
}

void OwnedWindow::ReportFailure() noexcept {
  // A failure while the box is up, say in a message its modal loop dispatches, shows no second
  // box.
  if (reporting_) return;
  const ScopedValue reporting(reporting_, true);
  ShowUnexpectedError(hwnd_);
}

LRESULT OwnedWindow::Answer(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  try {
    if (probe_) probe_(message, wParam, lParam);
    return HandleMessage(message, wParam, lParam);
  } catch (...) {
    // What the paint left undone is not asked for again and again.
    if (message == WM_PAINT) ValidateRect(hwnd_, nullptr);
    ReportFailure();
    // -1 from WM_CREATE makes CreateWindowEx return null, which CreateOwned turns into an
    // exception.
    return message == WM_CREATE ? -1 : 0;  // FALSE fails WM_NCCREATE
  }
}

LRESULT CALLBACK OwnedWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* self = static_cast<OwnedWindow*>(create->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<OwnedWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Messages before WM_NCCREATE and every message after Detach find no object.
  if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The pointer and handle are cleared before WindowGone, so it sees Handle() null and no later
    // message reaches the object.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    self->Guarded(0, [self] {
      self->WindowGone();
      return 0;
    });
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  return self->Answer(message, wParam, lParam);
}

}  // namespace vantrel::win32
