#include "win32/group_bar.h"

#include <commctrl.h>

#include <array>
#include <memory>
#include <type_traits>
#include <utility>

#include "app/item_tooltip.h"
#include "win32/dc_scopes.h"
#include "win32/scoped_value.h"
#include "win32/scroll_request.h"

namespace vantrel::win32 {
namespace {

constexpr char kWindowClass[] = "VantrelGroupBar";
constexpr int kLineScrollPixels = 2 * kWheelStepPixels;

int SignedLow(LPARAM value) { return static_cast<short>(LOWORD(value)); }
int SignedHigh(LPARAM value) { return static_cast<short>(HIWORD(value)); }

// The panel's shape as a layout takes it; the groups are fixed, so this
// needs no memory.
using PanelGroups = std::remove_cvref_t<decltype(std::declval<const CommandPanel&>().Groups())>;
using PanelShapes = std::array<GroupShape, std::tuple_size_v<PanelGroups>>;
PanelShapes ShapesOf(const CommandPanel& panel, bool allOpen) {
  PanelShapes shapes{};
  for (std::size_t g = 0; g < shapes.size(); ++g) {
    const CommandGroup& group = panel.Groups()[g];
    shapes[g] = {allOpen || group.Opened(), group.Items().size()};
  }
  return shapes;
}

}  // namespace

GroupBar::GroupBar(HWND parent, const RECT& bounds, CommandPanel& panel, ItemClick onItemClick)
    : panel_(panel), onItemClick_(std::move(onItemClick)) {
  // The panel has a fixed number of groups and items: the room for their
  // places is made here, once.
  layout_.Reserve(ShapesOf(panel_, true));
  measure_ = [this](std::size_t g, std::size_t i, int width) {
    return painter_.MeasureLines(measuringDc_, panel_.Groups()[g].Items()[i], width);
  };
  // What the model noted before the panel was shown is no news to anyone.
  panel_.ClearChanges();
  // No class cursor: WM_SETCURSOR picks the arrow or the hand per spot; no
  // brush: every pixel is painted off-screen. WS_CLIPSIBLINGS: the Exit
  // button lies over the panel's corner and must not be painted over.
  CreateOwned(WindowClass{kWindowClass}, 0,
              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL, bounds, parent, 0);
  Complete([&] {
    tooltip_.emplace(Handle());
    Relayout();
  });
}

GroupBar::~GroupBar() {
  Detach();
  tooltip_.reset();
}

void GroupBar::Refresh() noexcept {
  if (Handle() == nullptr) return;
  if ((panel_.Changes() & kShownChanges) != 0) {
    RelayoutOrMarkStale();
    // Painted now, not when the message loop next runs: a command may go on
    // to a message box or long work first. The paint goes through an
    // off-screen canvas, so the panel does not flicker.
    InvalidateRect(Handle(), nullptr, FALSE);
    UpdateWindow(Handle());
  }
  // Once the panel shows the changes, a screen reader asking for them gets
  // the new state.
  accessibility_.TellChanges(Handle());
  panel_.ClearChanges();
}

void GroupBar::RelayoutOrMarkStale() noexcept {
  try {
    Relayout();
    layoutStale_ = false;
  } catch (...) {
    layoutStale_ = true;
  }
}

bool GroupBar::TakeWheelMessage(const MSG& message) {
  if (message.message != WM_MOUSEWHEEL || Handle() == nullptr) return false;
  const POINT screen{SignedLow(message.lParam), SignedHigh(message.lParam)};
  if (WindowFromPoint(screen) != Handle()) return false;
  SendMessageA(Handle(), WM_MOUSEWHEEL, message.wParam, message.lParam);
  return true;
}

LRESULT GroupBar::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; accessibility_.HandleMessage(Handle(), message, wParam, lParam, answer))
    return answer;
  switch (message) {
    case WM_SETFOCUS:
      // Mouse only: should the keyboard ever move here, hand the focus back.
      if (wParam != 0 && IsWindow(reinterpret_cast<HWND>(wParam)))
        SetFocus(reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_NCPAINT:
      DefaultAnswer(message, wParam, lParam);
      PaintFrame();
      return 0;
    case WM_SIZE:
      RelayoutOrMarkStale();
      return 0;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      ScrollTo(scroll_ + wheel_.OffsetChange(GET_WHEEL_DELTA_WPARAM(wParam)));
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      const int x = SignedLow(lParam);
      const int y = SignedHigh(lParam);
      if (message == WM_MOUSEMOVE) OnMouseMove(x, y);
      if (message == WM_LBUTTONDOWN) OnButtonDown(x, y);
      // The tooltip learns of the pointer after the tool rectangle follows it.
      if (tooltip_) tooltip_->Relay(message, wParam, lParam, POINT{x, y});
      // Last: the click may run a command that shows dialogs.
      if (message == WM_LBUTTONUP) OnButtonUp(x, y);
      return 0;
    }
    case WM_MOUSELEAVE:
      OnMouseLeave();
      return 0;
    case WM_CAPTURECHANGED:
      // Capture taken away mid-press (a dialog, another window): no click.
      if (pointer_.pressed.kind != PanelHit::Kind::Nothing) {
        pointer_.pressed = {};
        InvalidateRect(Handle(), nullptr, FALSE);
      }
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor(wParam, lParam)) return TRUE;
      break;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<NMHDR*>(lParam));
    default:
      break;
  }
  // Activation on a click is the default one: the top-level window comes to
  // the front, and the panel itself never asks for the keyboard focus.
  return DefaultAnswer(message, wParam, lParam);
}

void GroupBar::Relayout() {
  if (Handle() == nullptr || relayingOut_) return;
  // Showing or hiding the scroll bar below resizes the client area and sends
  // WM_SIZE again; the layout already allows for the bar.
  {
    // Cleared however the layout ends: a failed one must not stop the next.
    const ScopedValue relayingOut(relayingOut_, true);
    RECT client{};
    GetClientRect(Handle(), &client);
    const bool barShown = (GetWindowLongA(Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
    const int fullWidth = client.right + (barShown ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    {
      const ClientDc dc(Handle());
      const ScopedValue measuring(measuringDc_, dc.Get());
      layout_.Arrange(painter_.Metrics(dc.Get(), fullWidth, client.bottom),
                      ShapesOf(panel_, false), measure_);
    }
    scroll_ = layout_.ClampScroll(scroll_);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = layout_.ContentHeight() - 1;
    info.nPage = static_cast<UINT>(client.bottom);
    info.nPos = scroll_;
    SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
  }
  UpdateHotFromCursor();
  UpdateTooltipTool();
}

void GroupBar::Paint() {
  if (layoutStale_) RelayoutOrMarkStale();
  const PaintScope paint(Handle());
  RECT client{};
  GetClientRect(Handle(), &client);
  const OffscreenCanvas canvas(paint.Dc(), client.right, client.bottom);
  painter_.Paint(canvas.Dc(), client, panel_, layout_, scroll_, pointer_);
  canvas.CopyTo(paint.Dc());
}

// The one-pixel black frame around the panel, over the WS_BORDER edge.
void GroupBar::PaintFrame() {
  const WindowDc dc(Handle());
  RECT bounds{};
  GetWindowRect(Handle(), &bounds);
  const RECT frame{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
  FrameRect(dc.Get(), &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void GroupBar::ScrollTo(int offset) {
  offset = layout_.ClampScroll(offset);
  if (offset == scroll_) return;
  scroll_ = offset;
  SetScrollPos(Handle(), SB_VERT, scroll_, TRUE);
  UpdateHotFromCursor();
  UpdateTooltipTool();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void GroupBar::OnVScroll(int request) {
  RECT client{};
  GetClientRect(Handle(), &client);
  const std::optional<long long> target = RequestedScrollPosition(
      Handle(), request, scroll_, {kLineScrollPixels, client.bottom, layout_.MaxScroll()});
  if (target) ScrollTo(static_cast<int>(*target));
}

PanelHit GroupBar::HitAt(int x, int y) const { return layout_.HitTest(x, y, scroll_); }

bool GroupBar::IsActive(const PanelHit& hit) const {
  if (hit.kind == PanelHit::Kind::Caption) return true;
  const GroupItem* item = ItemAt(hit);
  return item != nullptr && item->OnClick() != nullptr;
}

GroupItem* GroupBar::ItemAt(const PanelHit& hit) const {
  if (hit.kind != PanelHit::Kind::Item || hit.group >= panel_.Groups().size()) return nullptr;
  auto& items = panel_.Groups()[hit.group].Items();
  return hit.item < items.size() ? &items[hit.item] : nullptr;
}

void GroupBar::SetHot(const PanelHit& hit) {
  if (hit == pointer_.hot) return;
  pointer_.hot = hit;
  UpdateTooltipTool();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void GroupBar::OnMouseMove(int x, int y) {
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle(), 0};
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
  const PanelHit hit = HitAt(x, y);
  // While the button is down only the pressed spot lights up, and only
  // while the pointer is over it.
  if (pointer_.pressed.kind != PanelHit::Kind::Nothing) {
    SetHot(hit == pointer_.pressed ? hit : PanelHit{});
  } else {
    SetHot(IsActive(hit) ? hit : PanelHit{});
  }
}

void GroupBar::OnMouseLeave() {
  trackingLeave_ = false;
  if (pointer_.pressed.kind == PanelHit::Kind::Nothing) SetHot({});
}

void GroupBar::UpdateHotFromCursor() {
  if (Handle() == nullptr) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  if (WindowFromPoint(cursor) != Handle() && GetCapture() != Handle()) {
    SetHot({});
    return;
  }
  ScreenToClient(Handle(), &cursor);
  OnMouseMove(cursor.x, cursor.y);
}

void GroupBar::OnButtonDown(int x, int y) {
  const PanelHit hit = HitAt(x, y);
  if (!IsActive(hit)) return;  // static text and gaps ignore the button
  pointer_.pressed = hit;
  pointer_.hot = hit;
  SetCapture(Handle());
  InvalidateRect(Handle(), nullptr, FALSE);
}

void GroupBar::OnButtonUp(int x, int y) {
  const PanelHit pressed = pointer_.pressed;
  if (pressed.kind == PanelHit::Kind::Nothing) return;
  pointer_.pressed = {};
  ReleaseCapture();
  const PanelHit hit = HitAt(x, y);
  SetHot(IsActive(hit) ? hit : PanelHit{});
  InvalidateRect(Handle(), nullptr, FALSE);
  if (hit != pressed) return;  // released somewhere else: nothing happens
  Activate(hit);
}

void GroupBar::Activate(const PanelHit& hit) {
  if (hit.kind == PanelHit::Kind::Caption) {
    CommandGroup& group = panel_.Groups()[hit.group];
    group.SetOpened(!group.Opened());
    Refresh();  // nothing left to do when the model's own notice refreshed the panel
    return;
  }
  if (GroupItem* item = ItemAt(hit); item != nullptr && onItemClick_) onItemClick_(*item);
}

bool GroupBar::OnSetCursor(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT) return false;
  // The window around the panel goes first: it shows the busy cursor.
  if (SendMessageA(GetParent(Handle()), WM_SETCURSOR, wParam, lParam)) return true;
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(Handle(), &cursor);
  const bool active = IsActive(HitAt(cursor.x, cursor.y));
  SetCursor(LoadCursorA(nullptr, active ? IDC_HAND : IDC_ARROW));
  return true;
}

void GroupBar::UpdateTooltipTool() {
  if (!tooltip_) return;
  RECT place{};  // empty: nothing here shows a tooltip
  const GroupItem* item = ItemAt(pointer_.hot);
  if (item != nullptr && !ItemTooltip(*item).empty() &&
      pointer_.pressed.kind == PanelHit::Kind::Nothing) {
    const PanelRect& bounds = layout_.Groups()[pointer_.hot.group].items[pointer_.hot.item];
    place = RECT{bounds.left, bounds.top - scroll_, bounds.right, bounds.bottom - scroll_};
  }
  tooltip_->SetToolRect(place);
}

LRESULT GroupBar::OnNotify(NMHDR& header) {
  if (!tooltip_) return 0;
  // Read from the model now: the hint may have changed since the last hover.
  const GroupItem* item = ItemAt(pointer_.hot);
  tooltip_->AnswerTextRequest(header, item != nullptr ? ItemTooltip(*item) : std::string_view());
  return 0;
}

}  // namespace vantrel::win32
