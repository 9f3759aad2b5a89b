#include "win32/main_window.h"

#include <commctrl.h>

#include "win32/dc_scopes.h"

namespace vantrel::win32 {
namespace {

constexpr char kWindowClass[] = "TForm1";
// Fixed single border, system menu and minimize box; no resizing, no maximize.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_CLIPCHILDREN;

}  // namespace

MainWindow::MainWindow(Win32UserInterface& ui) : ui_(ui) {}

MainWindow::~MainWindow() {
  // No message reaches this object from here on; the controls' objects go
  // first, then the window.
  Detach();
  groupBar_.reset();
  listView_.reset();
}

void MainWindow::Create(TForm1& form) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  OffsetRect(&frame, -frame.left, -frame.top);
  CreateOwned(WindowClass{kWindowClass, LoadCursorA(nullptr, IDC_ARROW),
                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                          LoadIconA(instance, "MAINICON")},
              0, kWindowStyle, frame, nullptr, 0);
  SetWindowTextA(Handle(), "Form1");
  Complete([&] { CreateControls(form); });
  form_ = &form;
  ui_.SetOwner(Handle());

  // Start-up runs like a command: an error it lets escape reaches the box.
  form.Dispatch([&form] { form.FormCreate(); });
}

void MainWindow::CreateControls(TForm1& form) {
  font_ = MakeArial(-12, false);
  boldFont_ = MakeArial(-12, true);
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

  // Labels of fixed size: one line, clipped, never wrapped (see DrawLabel).
  label1_ = CreateChild("STATIC", "Hosts file entries:", SS_OWNERDRAW, RECT{8, 8, 8 + 99, 8 + 15},
                        kLabel1Id, boldFont_.get());
  lblcount_ = CreateChild("STATIC", "lblcount", SS_OWNERDRAW, RECT{407, 8, 407 + 95, 8 + 15},
                          kCountLabelId, boldFont_.get());
  listView_ = std::make_unique<EntryListView>(
      CreateChild(WC_LISTVIEWA, "", EntryListView::kStyle, RECT{8, 29, 8 + 494, 29 + 500},
                  kListViewId, font_.get(), EntryListView::kExStyle),
      form.Entries(), *this);
  groupBar_ = std::make_unique<GroupBar>(Handle(), RECT{509, 29, 509 + 231, 29 + 500},
                                         form.RzGroupBar1,
                                         [this](GroupItem& item) { form_->ClickItem(item); });
  btnexit_ = CreateChild("BUTTON", "Exit", BS_PUSHBUTTON | WS_TABSTOP,
                         RECT{659, 497, 659 + 75, 497 + 25}, kExitButtonId, font_.get());
  // The Exit button lies over the panel's lower right corner: keep the panel
  // below it, so the button is drawn and clicked on top.
  SetWindowPos(groupBar_->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::WindowGone() {
  // The controls went with the window: their objects keep no handle.
  if (listView_) listView_->ParentGone();
  label1_ = lblcount_ = btnexit_ = nullptr;
  ui_.SetOwner(nullptr);
}

void MainWindow::Show(int showCommand) {
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
  SetFocus(listView_->Handle());
}

void MainWindow::DrawLabel(const DRAWITEMSTRUCT& draw, UINT alignment) {
  char text[256] = {};
  GetWindowTextA(draw.hwndItem, text, sizeof(text));
  RECT bounds = draw.rcItem;
  FillRect(draw.hDC, &bounds, GetSysColorBrush(COLOR_BTNFACE));
  const SelectedObject font(draw.hDC, boldFont_.get());
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextA(draw.hDC, text, -1, &bounds, alignment | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

WindowSize MainWindow::OuterSize() {
  RECT bounds{};
  GetWindowRect(Handle(), &bounds);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void MainWindow::SetPosition(int left, int top) {
  SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetCaption(const std::string& caption) { SetWindowTextA(Handle(), caption.c_str()); }

void MainWindow::SetCountText(const char* text) noexcept {
  SetWindowTextA(lblcount_, text);
  InvalidateRect(lblcount_, nullptr, FALSE);  // owner-drawn: repaint with the new text
}

void MainWindow::EntriesChanged() {
  if (listView_) listView_->Refresh();
}

void MainWindow::PanelChanged() noexcept {
  if (groupBar_) groupBar_->Refresh();
}

void MainWindow::Close() { PostMessageA(Handle(), WM_CLOSE, 0, 0); }

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (form_ != nullptr && LOWORD(wParam) == kExitButtonId && HIWORD(wParam) == BN_CLICKED) form_->ClickExit();
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (listView_ && header->hwndFrom == listView_->Handle()) return listView_->OnNotify(header);
      break;
    }
    case WM_SETCURSOR:
      if (ui_.ApplyBusyCursor()) return TRUE;
      if (reinterpret_cast<HWND>(wParam) == btnexit_ && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlType != ODT_STATIC) break;
      DrawLabel(*draw, draw->CtlID == kCountLabelId ? DT_RIGHT : DT_LEFT);
      return TRUE;
    }
    case WM_ACTIVATE:
      // After a message box, say, the list gets the focus back, so its
      // selection stays visible.
      KeepFocusOnActivate(wParam, lvhosts());
      return 0;
    case WM_SETFOCUS:
      if (lvhosts() != nullptr) SetFocus(FocusToRestore(lvhosts()));
      return 0;
    case WM_CLOSE:
      if (form_ == nullptr || form_->FormCloseQuery()) DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      if (quitOnDestroy_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefaultAnswer(message, wParam, lParam);
}

}  // namespace vantrel::win32
