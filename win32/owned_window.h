#pragma once
// The base of every window the program owns: its class is registered once,
// its messages reach the object, the object owns the HWND and destroys it,
// child controls are made in one place, the focused control is remembered
// over deactivation, and no exception gets back into Windows.
#include <windows.h>

#include <functional>
#include <utility>

namespace vantrel::win32 {

// The window class an owned window is made of; registered on first use.
struct WindowClass {
  const char* name;
  HCURSOR cursor = nullptr;      // null: WM_SETCURSOR picks one
  HBRUSH background = nullptr;   // null: the window paints every pixel
  HICON icon = nullptr;
};

class OwnedWindow {
 public:
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;

  HWND Handle() const { return hwnd_; }

  // Runs `work` on behalf of Windows (a callback, a notification, a message
  // loop): a failure shows the unexpected-error box and gives `failed`.
  template <class Work>
  auto Guarded(decltype(std::declval<Work>()()) failed, Work&& work) noexcept {
    try {
      return work();
    } catch (...) {
      ReportFailure();
      return failed;
    }
  }

  // Tests only: runs before the window handles each message, so a test can
  // make a handler fail.
  using MessageProbe = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
  void SetMessageProbe(MessageProbe probe) { probe_ = std::move(probe); }

 protected:
  OwnedWindow() = default;
  // Destroys the window, without its messages reaching the half-gone object.
  virtual ~OwnedWindow();

  // Makes the window; throws, leaving none, when Windows cannot. Called from
  // the derived constructor, whose members the first messages already use.
  void CreateOwned(const WindowClass& windowClass, DWORD exStyle, DWORD style,
                   const RECT& bounds, HWND parent, int id);
  // A child control at `bounds` with this font; throws when it cannot be made.
  HWND CreateChild(const char* className, const char* text, DWORD style, const RECT& bounds,
                   int id, HFONT font, DWORD exStyle = 0);
  // Builds the rest of the window; on failure no window is left, and the
  // object lets go of it first, so its half-built members get no messages.
  // WindowGone then tells it, as any other end of the window does, so that
  // nothing keeps a handle of the controls that went with it.
  template <class Build>
  void Complete(Build&& build) {
    try {
      build();
    } catch (...) {
      DestroyOwned();
      WindowGone();
      throw;
    }
  }
  void DestroyOwned();
  // From here on the window's messages go to DefWindowProc, not the object.
  void Detach();

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  LRESULT DefaultAnswer(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd_, message, wParam, lParam);
  }
  // The window is destroyed (its children already are); Handle() is null.
  virtual void WindowGone() {}

  // WM_ACTIVATE like a dialog's: the control that had the focus when the
  // window was left gets it back (or `fallback` the first time).
  void KeepFocusOnActivate(WPARAM wParam, HWND fallback);
  HWND FocusToRestore(HWND fallback) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Answer(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  void ReportFailure() noexcept;  // from a catch block

  HWND hwnd_ = nullptr;
  HWND lastFocus_ = nullptr;
  bool reporting_ = false;  // a box is up: a failure meanwhile is not shown again
  MessageProbe probe_;
};

}  // namespace vantrel::win32
