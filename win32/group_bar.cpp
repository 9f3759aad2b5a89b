// Placeholder until the custom group bar lands: a plain framed static.
#include "win32/group_bar.h"

namespace vantrel::win32 {

GroupBar::GroupBar(HWND parent, const RECT& bounds, CommandPanel& panel, ItemClick onItemClick)
    : panel_(panel), onItemClick_(std::move(onItemClick)) {
  hwnd_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, bounds.left,
                          bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                          parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

GroupBar::~GroupBar() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void GroupBar::Refresh() { InvalidateRect(hwnd_, nullptr, TRUE); }

}  // namespace vantrel::win32
