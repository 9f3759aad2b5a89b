#include "win32/addentries.h"

#include "win32/window_routing.h"

#include <stdexcept>

namespace vantrel::win32 {

Taddentriesfrm* addentriesfrm = nullptr;

namespace {

constexpr char kWindowClass[] = "Taddentriesfrm";
// Tool window: thin caption with only a close box, fixed size.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_TOOLWINDOW;
constexpr UINT kShownMessage = WM_APP + 1;  // posted once the dialog is up

}  // namespace

Taddentriesfrm::Taddentriesfrm(HWND owner, EntryGrid& cells) : cells_(cells), owner_(owner) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  RegisterOwnedWindowClass<Taddentriesfrm>(kWindowClass, LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  CreateWindowExA(kWindowExStyle, kWindowClass, "", kWindowStyle, 0, 0, frame.right - frame.left,
                  frame.bottom - frame.top, owner, nullptr, instance, this);
  if (hwnd_ == nullptr) throw std::runtime_error("Cannot create the entry grid dialog");
  try {
    CreateControls();
  } catch (...) {
    // The destructor will not run: the window must not outlive this object.
    grid_.reset();
    DestroyWindow(hwnd_);
    throw;
  }
  addentriesfrm = this;
}

void Taddentriesfrm::CreateControls() {
  // Not rescaled for other screen resolutions.
  font_ = MakeArial(-12, false);
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  // In tab order: the grid, OK, Cancel; then the label.
  grid_ = std::make_unique<StringGrid>(hwnd_, RECT{8, 8, 8 + 496, 8 + 461}, kGridId, cells_,
                                       font_.get());
  btnclose_ = CreateChild("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, 429, 475, 75, 25, kOkId);
  btncancel_ =
      CreateChild("BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 348, 475, 75, 25, kCancelId);
  lblinfo_ = CreateChild("STATIC", EntryGrid::kInfoText, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 8, 475,
                         282, 15, kInfoId);
}

Taddentriesfrm::~Taddentriesfrm() {
  grid_.reset();
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  if (addentriesfrm == this) addentriesfrm = nullptr;
}

HWND Taddentriesfrm::CreateChild(const char* className, const char* text, DWORD style, int left,
                                 int top, int width, int height, int id) {
  HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, left, top, width,
                               height, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleA(nullptr), nullptr);
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  return child;
}

void Taddentriesfrm::FormCreate() {
  RECT own{}, main{};
  GetWindowRect(hwnd_, &own);
  if (owner_ != nullptr) GetWindowRect(owner_, &main);
  const int left = CentredOverOwner(main.left, main.right - main.left, own.right - own.left);
  const int top = CentredOverOwner(main.top, main.bottom - main.top, own.bottom - own.top);
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  cells_.SetEntriesAccepted(false);
}

void Taddentriesfrm::Forminit(int mode) {
  cells_.Forminit(mode);
  SetWindowTextA(hwnd_, cells_.Caption().c_str());
  ShowWindow(lblinfo_, cells_.InfoShown() ? SW_SHOWNA : SW_HIDE);
}

void Taddentriesfrm::Show() {
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  UpdateWindow(hwnd_);
  SetFocus(grid_->Handle());
}

void Taddentriesfrm::ShowModal(const std::function<void(HWND)>& onShown) {
  onShown_ = onShown;
  if (owner_ != nullptr) EnableWindow(owner_, FALSE);
  Show();
  if (onShown_) PostMessageA(hwnd_, kShownMessage, 0, 0);
  MSG message{};
  bool quit = false;
  while (!closed_) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    DispatchDialogMessage(message);
  }
  // The owner comes back before the dialog goes, so it keeps the activation.
  if (owner_ != nullptr) {
    EnableWindow(owner_, TRUE);
    SetActiveWindow(owner_);
  }
  ShowWindow(hwnd_, SW_HIDE);
  if (quit) PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
}

void Taddentriesfrm::DispatchDialogMessage(MSG& message) {
  // The dialog manager moves between the buttons and the grid; the grid's
  // editor asks for every key itself.
  if (hwnd_ != nullptr && IsDialogMessageA(hwnd_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void Taddentriesfrm::btncloseClick() {
  cells_.SetEntriesAccepted(true);
  closed_ = true;
}

void Taddentriesfrm::btncancelClick() { closed_ = true; }

void Taddentriesfrm::OnCommand(int id, int code) {
  switch (id) {
    case kOkId:
      if (code == BN_CLICKED) btncloseClick();
      break;
    case kCancelId:
      if (code == BN_CLICKED) btncancelClick();
      break;
    case IDOK:
      // Enter, which the dialog manager sends as IDOK when no control takes
      // it: it presses a button only when that button has the focus.
      if (GetFocus() == btnclose_) btncloseClick();
      if (GetFocus() == btncancel_) btncancelClick();
      break;
    default:
      break;  // IDCANCEL (Escape) presses nothing
  }
}

LRESULT Taddentriesfrm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:  // the close box counts as Cancel
      btncancelClick();
      return 0;
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
      const HWND over = reinterpret_cast<HWND>(wParam);
      if ((over == btnclose_ || over == btncancel_) && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      // Like a dialog: the control that had the focus gets it back when the
      // dialog is activated again.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam) && grid_) {
        SetFocus(lastFocus_ != nullptr && IsWindow(lastFocus_) ? lastFocus_ : grid_->Handle());
      }
      return 0;
    case kShownMessage:
      if (onShown_) onShown_(hwnd_);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace vantrel::win32
