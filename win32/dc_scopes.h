#pragma once
// Scoped device contexts: every DC the program gets or creates, and every
// object selected into one, is given back when the scope ends.
#include <windows.h>

namespace vantrel::win32 {

// Selects an object into a DC and puts the previous one back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A window's DC from `AcquireDc`, given back with ReleaseDC.
template <HDC(WINAPI* AcquireDc)(HWND)>
class ReleasedDc {
 public:
  explicit ReleasedDc(HWND hwnd) : hwnd_(hwnd), dc_(AcquireDc(hwnd)) {}
  ~ReleasedDc() { ReleaseDC(hwnd_, dc_); }
  ReleasedDc(const ReleasedDc&) = delete;
  ReleasedDc& operator=(const ReleasedDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// The client area only.
using ClientDc = ReleasedDc<&GetDC>;
// The whole window, non-client area included.
using WindowDc = ReleasedDc<&GetWindowDC>;

// BeginPaint / EndPaint.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { BeginPaint(hwnd_, &paint_); }
  ~PaintScope() { EndPaint(hwnd_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC Dc() const { return paint_.hdc; }

 private:
  HWND hwnd_;
  PAINTSTRUCT paint_{};
};

// An off-screen bitmap to draw a whole frame in before it is copied to the
// screen in one go, so nothing flickers.
class OffscreenCanvas {
 public:
  OffscreenCanvas(HDC target, int width, int height)
      : dc_(CreateCompatibleDC(target)),
        bitmap_(CreateCompatibleBitmap(target, width > 0 ? width : 1, height > 0 ? height : 1)),
        previous_(SelectObject(dc_, bitmap_)),
        width_(width),
        height_(height) {}
  ~OffscreenCanvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  HDC Dc() const { return dc_; }
  void CopyTo(HDC target) const { BitBlt(target, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
  int width_;
  int height_;
};

}  // namespace vantrel::win32
