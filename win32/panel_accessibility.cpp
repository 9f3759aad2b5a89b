#include "win32/panel_accessibility.h"

namespace vantrel::win32 {
namespace {

// A default action's click, posted to the panel. The panel's window class is
// the program's own, so a message of the application range is its alone.
constexpr UINT kClickMessage = WM_APP + 1;

// No two commands may overlap: while a message box or the grid dialog is up,
// the main window is disabled and the panel takes no clicks.
bool MainWindowTakesInput(HWND panel) {
  const HWND main = GetAncestor(panel, GA_ROOT);
  return main != nullptr && IsWindowEnabled(main);
}

WPARAM Pack(const PanelHit& hit) {
  return static_cast<WPARAM>(hit.kind == PanelHit::Kind::Caption ? 0 : 1);
}

}  // namespace

PanelAccessibility::PanelAccessibility(const CommandPanel& panel, const PanelLayout& layout,
                                       const int& scroll, Click click)
    : panel_(panel),
      tree_(panel, layout, scroll),
      click_(std::move(click)),
      server_(tree_, [this](const AccessiblePath& path) { return StartDefaultAction(path); }) {}

bool PanelAccessibility::StartDefaultAction(const AccessiblePath& path) {
  const std::optional<PanelHit> target = tree_.DefaultActionTarget(path);
  if (!target || hwnd_ == nullptr || !MainWindowTakesInput(hwnd_)) return false;
  // Posted: the screen reader's call returns at once, whatever the command
  // then shows.
  return PostMessageA(hwnd_, kClickMessage, Pack(*target),
                      static_cast<LPARAM>(target->group << 8 | target->item)) != FALSE;
}

bool PanelAccessibility::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT& result) {
  hwnd_ = hwnd;
  if (message == WM_GETOBJECT) return server_.Answer(hwnd, wParam, lParam, result);
  if (message != kClickMessage) return false;
  result = 0;
  // Checked again: a box may have come up since the click was posted.
  if (!MainWindowTakesInput(hwnd)) return true;
  const auto packed = static_cast<std::size_t>(lParam);
  const PanelHit hit{wParam == 0 ? PanelHit::Kind::Caption : PanelHit::Kind::Item, packed >> 8,
                     packed & 0xFF};
  const AccessiblePath path = hit.kind == PanelHit::Kind::Caption
                                  ? AccessiblePath{1, hit.group, 0}
                                  : AccessiblePath{2, hit.group, hit.item};
  // The panel may have changed since: only what is still clickable is clicked.
  if (tree_.DefaultActionTarget(path) == hit) click_(hit);
  return true;
}

void PanelAccessibility::TellChanges(HWND hwnd) noexcept {
  hwnd_ = hwnd;
  ForEachAccessibleChange(panel_, [hwnd](const PanelAccessibleChange& change) {
    switch (change.kind) {
      case PanelAccessibleChange::Kind::Name:
        NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE, hwnd, change.path);
        break;
      case PanelAccessibleChange::Kind::Description:
        NotifyAccessibleEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd, change.path);
        break;
      case PanelAccessibleChange::Kind::State:
        NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE, hwnd, change.path);
        break;
    }
  });
}

}  // namespace vantrel::win32
