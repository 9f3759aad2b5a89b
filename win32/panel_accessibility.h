#pragma once
// The command panel's answer to screen readers: its accessible tree, the
// default actions (posted as clicks) and the events when groups open or
// close and the status items change.
#include <windows.h>

#include <functional>

#include "app/command_panel.h"
#include "app/panel_accessible_tree.h"
#include "app/panel_layout.h"
#include "win32/accessible_object.h"

namespace vantrel::win32 {

class PanelAccessibility {
 public:
  using Click = std::function<void(const PanelHit&)>;

  // `click` does what a mouse click on that caption or item does.
  PanelAccessibility(const CommandPanel& panel, const PanelLayout& layout, const int& scroll,
                     Click click);
  PanelAccessibility(const PanelAccessibility&) = delete;
  PanelAccessibility& operator=(const PanelAccessibility&) = delete;

  // WM_GETOBJECT and the clicks posted by default actions; true when handled.
  bool HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // Tells screen readers of every change the panel noted since its changes
  // were last cleared.
  void TellChanges(HWND hwnd) noexcept;

 private:
  bool StartDefaultAction(const AccessiblePath& path);

  const CommandPanel& panel_;
  PanelAccessibleTree tree_;
  Click click_;
  HWND hwnd_ = nullptr;
  AccessibleServer server_;  // last: cut before the rest goes
};

}  // namespace vantrel::win32
