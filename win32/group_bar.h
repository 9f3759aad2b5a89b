#pragma once
// The command panel's window: a custom-drawn group bar over CommandPanel.
#include <windows.h>

#include <functional>

#include "app/command_panel.h"

namespace vantrel::win32 {

class GroupBar {
 public:
  using ItemClick = std::function<void(GroupItem&)>;

  GroupBar(HWND parent, const RECT& bounds, CommandPanel& panel, ItemClick onItemClick);
  ~GroupBar();
  GroupBar(const GroupBar&) = delete;
  GroupBar& operator=(const GroupBar&) = delete;

  HWND Handle() const { return hwnd_; }
  // The model changed: lay out again and repaint.
  void Refresh();

 private:
  HWND hwnd_ = nullptr;
  CommandPanel& panel_;
  ItemClick onItemClick_;
};

}  // namespace vantrel::win32
