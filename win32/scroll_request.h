#pragma once
// WM_VSCROLL for a window that scrolls itself: where each request of the
// scroll bar asks it to go.
#include <windows.h>

#include <optional>

namespace vantrel::win32 {

// Scroll-bar positions: a line's and a page's step, and the last position.
struct ScrollSteps {
  long long line;
  long long page;
  long long last;
};

// The scroll-bar position that `request` (WM_VSCROLL's low word) asks of
// `window`, now at `position`: a line or a page either way, either end, or
// where the box is dragged to. Steps past either end are left to the window
// to clamp; nothing for a request that moves nothing.
std::optional<long long> RequestedScrollPosition(HWND window, int request, long long position,
                                                 const ScrollSteps& steps);

}  // namespace vantrel::win32
