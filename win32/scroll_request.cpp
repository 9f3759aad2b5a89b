/*
 * Maps a WM_VSCROLL request to the scroll position it asks for.
 */
#include "win32/scroll_request.h"

namespace vantrel::win32 {

std::optional<long long> RequestedScrollPosition(HWND window, int request, long long position,
                                                 const ScrollSteps& steps) {
  switch (request) {
    // Steps are not clamped: position 2 with a page of 10 gives -8 for SB_PAGEUP.
    case SB_LINEUP: return position - steps.line;
    case SB_LINEDOWN: return position + steps.line;
    case SB_PAGEUP: return position - steps.page;
    case SB_PAGEDOWN: return position + steps.page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return steps.last;
    case SB_THUMBTRACK:  // the view follows the box while it is dragged
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      // The tracked position comes from the bar, since WM_VSCROLL's high word holds only 16 bits.
      GetScrollInfo(window, SB_VERT, &info);
      return info.nTrackPos;
    }
    default: return std::nullopt;
  }
}

}  // namespace vantrel::win32
