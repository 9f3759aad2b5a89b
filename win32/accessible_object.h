#pragma once
// Hands an AccessibleTree to screen readers: answers WM_GETOBJECT with
// IAccessible objects made on demand, and raises their events.
#include <windows.h>

#include <functional>
#include <memory>

#include "app/accessible_tree.h"

namespace vantrel::win32 {

// What the objects given out reach their window through. The window's side
// cuts it when the window goes, so an object a screen reader still holds
// answers "disconnected" instead of reading freed memory.
struct AccessibleLink {
  HWND hwnd = nullptr;
  const AccessibleTree* tree = nullptr;
  // Starts a part's default action; false when it is refused.
  std::function<bool(const AccessiblePath&)> defaultAction;
};

// The window's side of the link: one per window that answers WM_GETOBJECT.
class AccessibleServer {
 public:
  AccessibleServer(const AccessibleTree& tree,
                   std::function<bool(const AccessiblePath&)> defaultAction);
  ~AccessibleServer();
  AccessibleServer(const AccessibleServer&) = delete;
  AccessibleServer& operator=(const AccessibleServer&) = delete;

  // For WM_GETOBJECT: true, with the reference in `result`, when it asks for
  // the client area's object; false leaves the message to DefWindowProc.
  bool Answer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT& result) noexcept;

 private:
  std::shared_ptr<AccessibleLink> link_;
};

// Tells screen readers that `event` happened to a part of the window's tree.
void NotifyAccessibleEvent(DWORD event, HWND hwnd, const AccessiblePath& path);

}  // namespace vantrel::win32
