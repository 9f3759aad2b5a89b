#pragma once
// A GroupBar over the program's real panel content, in a top-level window of
// its own, worked with real mouse messages at points taken from its layout.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/tform1.h"
#include "pump_messages.h"
#include "support/panel_items.h"
#include "win32/group_bar.h"

namespace vantrel::win32::testing {

class GroupBarFixture : public ::testing::Test {
 protected:
  static constexpr int kPanelLeft = 509;
  static constexpr int kPanelTop = 29;
  static constexpr int kPanelWidth = 231;
  static constexpr int kPanelHeight = 500;

  GroupBarFixture() { BuildCommandPanel(panel); }

  void SetUp() override { Create(kPanelHeight); }
  void TearDown() override {
    bar.reset();
    if (host != nullptr) DestroyWindow(host);
  }

  // Rebuilds the panel window at another height (a short one overflows).
  void Create(int height) {
    bar.reset();
    if (host != nullptr) DestroyWindow(host);
    // Keep the real pointer away, so hover follows only the test's messages.
    SetCursorPos(0, 0);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "GroupBarTestHost";
    RegisterClassA(&windowClass);
    host = CreateWindowExA(0, "GroupBarTestHost", "Group bar", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                           200, 100, 800, 600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    bar = std::make_unique<GroupBar>(
        host, RECT{kPanelLeft, kPanelTop, kPanelLeft + kPanelWidth, kPanelTop + height}, panel,
        [this](GroupItem& item) { clicked.push_back(&item); });
    panel.SetOnChanged([this] {
      if (bar) bar->Refresh();
    });
    ShowWindow(host, SW_SHOWNOACTIVATE);
    PumpMessages();
  }

  // Middle of a rectangle of the layout, in the panel's client coordinates.
  POINT Center(const PanelRect& rect) const {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 - bar->ScrollOffset()};
  }
  POINT CaptionPoint(std::size_t group) const {
    return Center(bar->Layout().Groups()[group].caption);
  }
  POINT ItemPoint(std::size_t group, std::size_t item) const {
    return Center(bar->Layout().Groups()[group].items.at(item));
  }
  POINT ItemPoint(ItemHandler command) const {
    const vantrel::testing::ItemPlace place = vantrel::testing::PlaceOf(panel, command);
    return ItemPoint(place.group, place.item);
  }

  void Send(UINT message, POINT at, WPARAM keys = 0) {
    SendMessageA(bar->Handle(), message, keys, MAKELPARAM(at.x, at.y));
  }
  void Press(POINT at) { Send(WM_LBUTTONDOWN, at, MK_LBUTTON); }
  void Release(POINT at) { Send(WM_LBUTTONUP, at); }
  void Click(POINT at) {
    Send(WM_MOUSEMOVE, at);
    Press(at);
    Release(at);
  }

  std::array<bool, 3> OpenFlags() const {
    const auto& g = panel.Groups();
    return {g[0].Opened(), g[1].Opened(), g[2].Opened()};
  }
  GroupItem& Item(std::size_t group, std::size_t item) {
    return panel.Groups()[group].Items()[item];
  }

  CommandPanel panel;
  HWND host = nullptr;
  std::unique_ptr<GroupBar> bar;
  std::vector<GroupItem*> clicked;
};

}  // namespace vantrel::win32::testing
