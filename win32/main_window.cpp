#include "win32/main_window.h"

#include <commctrl.h>

namespace vantrel::win32 {
namespace {

constexpr char kWindowClass[] = "TForm1";
// Fixed single border, system menu and minimize box; no resizing, no maximize.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                               WS_CLIPCHILDREN;

}  // namespace

void MainWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass{};
  if (GetClassInfoExA(instance, kWindowClass, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &MainWindow::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.hIcon = LoadIconA(instance, "MAINICON");
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExA(&windowClass);
}

MainWindow::MainWindow(Win32UserInterface& ui) : ui_(ui) {}

MainWindow::~MainWindow() {
  // Controls first: their destructors destroy their windows.
  groupBar_.reset();
  listView_.reset();
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    quitOnDestroy_ = false;
    DestroyWindow(hwnd_);
  }
}

HWND MainWindow::CreateChild(const char* className, const char* text, DWORD style, int left,
                             int top, int width, int height, int id, HFONT font) {
  HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width,
                               height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

void MainWindow::Create(TForm1& form) {
  form_ = &form;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterWindowClass(instance);

  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, 0);
  hwnd_ = CreateWindowExA(0, kWindowClass, "Form1", kWindowStyle, 0, 0, frame.right - frame.left,
                          frame.bottom - frame.top, nullptr, nullptr, instance, this);
  ui_.SetOwner(hwnd_);

  font_ = MakeArial(-12, false);
  boldFont_ = MakeArial(-12, true);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

  // Labels of fixed size: one line, clipped, never wrapped (see DrawLabel).
  label1_ = CreateChild("STATIC", "Hosts file entries:", SS_OWNERDRAW, 8, 8, 99, 15, kLabel1Id,
                        boldFont_.get());
  lblcount_ = CreateChild("STATIC", "lblcount", SS_OWNERDRAW, 407, 8, 95, 15, kCountLabelId,
                          boldFont_.get());
  listView_ = std::make_unique<EntryListView>(hwnd_, RECT{8, 29, 8 + 494, 29 + 500}, kListViewId,
                                              form.Entries());
  SendMessageA(listView_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  groupBar_ = std::make_unique<GroupBar>(hwnd_, RECT{509, 29, 509 + 231, 29 + 500},
                                         form.RzGroupBar1,
                                         [this](GroupItem& item) { form_->ClickItem(item); });
  btnexit_ = CreateChild("BUTTON", "Exit", BS_PUSHBUTTON | WS_TABSTOP, 659, 497, 75, 25,
                         kExitButtonId, font_.get());
  // The Exit button lies over the panel's lower right corner: keep the panel
  // below it, so the button is drawn and clicked on top.
  SetWindowPos(groupBar_->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // Start-up runs like a command: an error it lets escape reaches the box.
  form.Dispatch([&form] { form.FormCreate(); });
}

void MainWindow::Show(int showCommand) {
  ShowWindow(hwnd_, showCommand);
  UpdateWindow(hwnd_);
  SetFocus(listView_->Handle());
}

void MainWindow::DrawLabel(const DRAWITEMSTRUCT& draw, UINT alignment) {
  char text[256] = {};
  GetWindowTextA(draw.hwndItem, text, sizeof(text));
  RECT bounds = draw.rcItem;
  FillRect(draw.hDC, &bounds, GetSysColorBrush(COLOR_BTNFACE));
  const HGDIOBJ oldFont = SelectObject(draw.hDC, boldFont_.get());
  SetBkMode(draw.hDC, TRANSPARENT);
  SetTextColor(draw.hDC, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextA(draw.hDC, text, -1, &bounds, alignment | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(draw.hDC, oldFont);
}

WindowSize MainWindow::OuterSize() {
  RECT bounds{};
  GetWindowRect(hwnd_, &bounds);
  return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void MainWindow::SetPosition(int left, int top) {
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::SetCaption(const std::string& caption) { SetWindowTextA(hwnd_, caption.c_str()); }

void MainWindow::SetCountText(const std::string& text) {
  SetWindowTextA(lblcount_, text.c_str());
  InvalidateRect(lblcount_, nullptr, FALSE);  // owner-drawn: repaint with the new text
}

void MainWindow::EntriesChanged() {
  if (listView_) listView_->Refresh();
}

void MainWindow::PanelChanged() {
  if (groupBar_) groupBar_->Refresh();
}

void MainWindow::Close() { PostMessageA(hwnd_, WM_CLOSE, 0, 0); }

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<MainWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (window == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  return window->HandleMessage(message, wParam, lParam);
}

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
      // Like a dialog: the control that had the focus gets it back when the
      // window is activated again (after a message box, say), so the list's
      // selection stays visible.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam)) {
        HWND target = lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : lvhosts();
        if (target != nullptr) SetFocus(target);
      }
      return 0;
    case WM_SETFOCUS:
      if (lvhosts() != nullptr) SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : lvhosts());
      return 0;
    case WM_CLOSE:
      if (form_ == nullptr || form_->FormCloseQuery()) DestroyWindow(hwnd_);
      return 0;
    case WM_DESTROY:
      if (quitOnDestroy_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      HWND hwnd = hwnd_;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace vantrel::win32
