#pragma once
// The command panel's window: a custom-drawn group bar over CommandPanel.
// Mouse only: it never takes the keyboard focus.
#include <windows.h>

#include <functional>
#include <optional>

#include "app/command_panel.h"
#include "app/panel_layout.h"
#include "win32/group_bar_painter.h"
#include "win32/group_bar_tooltip.h"
#include "win32/owned_window.h"
#include "win32/panel_accessibility.h"

namespace vantrel::win32 {

class GroupBar : public OwnedWindow {
 public:
  using ItemClick = std::function<void(GroupItem&)>;

  GroupBar(HWND parent, const RECT& bounds, CommandPanel& panel, ItemClick onItemClick);
  ~GroupBar() override;
  GroupBar(const GroupBar&) = delete;
  GroupBar& operator=(const GroupBar&) = delete;

  // Shows what changed in the model since the last refresh: a new caption,
  // colour or open state lays the panel out again and repaints it, then
  // screen readers hear of every change. Cannot fail: a layout that still
  // fails is done again by the next paint.
  void Refresh() noexcept;

  // The wheel message goes to the window with the focus, which the panel
  // never has: a message loop hands it over here. True when the pointer was
  // over the panel and the message is handled.
  bool TakeWheelMessage(const MSG& message);

  // For tests and the window around it: geometry as laid out now.
  const PanelLayout& Layout() const { return layout_; }
  int ScrollOffset() const { return scroll_; }
  const PointerState& Pointer() const { return pointer_; }
  HWND Tooltip() const { return tooltip_ ? tooltip_->Handle() : nullptr; }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void Relayout();
  // Relayout, or on failure the mark that the next paint must lay out.
  void RelayoutOrMarkStale() noexcept;
  void Paint();
  void PaintFrame();
  void ScrollTo(int offset);
  void OnVScroll(int request);
  void OnMouseMove(int x, int y);
  void OnMouseLeave();
  void OnButtonDown(int x, int y);
  void OnButtonUp(int x, int y);
  // What a click on that caption or item does (the mouse's and a screen reader's).
  void Activate(const PanelHit& hit);
  bool OnSetCursor(WPARAM wParam, LPARAM lParam);
  LRESULT OnNotify(NMHDR& header);

  PanelHit HitAt(int x, int y) const;
  // Captions, and items with a handler: what the pointer can work.
  bool IsActive(const PanelHit& hit) const;
  GroupItem* ItemAt(const PanelHit& hit) const;
  void SetHot(const PanelHit& hit);
  void UpdateTooltipTool();
  void UpdateHotFromCursor();

  CommandPanel& panel_;
  ItemClick onItemClick_;
  GroupBarPainter painter_;
  PanelLayout layout_;
  bool layoutStale_ = false;
  HDC measuringDc_ = nullptr;  // while a layout measures the items
  MeasureLines measure_;       // made once: a layout makes nothing
  int scroll_ = 0;
  WheelAccumulator wheel_;
  PointerState pointer_;
  bool trackingLeave_ = false;
  bool relayingOut_ = false;
  std::optional<GroupBarTooltip> tooltip_;  // made once the window exists
  // Screen readers: last, so it is cut off first when the panel goes.
  PanelAccessibility accessibility_{panel_, layout_, scroll_,
                                    [this](const PanelHit& hit) { Activate(hit); }};
};

}  // namespace vantrel::win32
