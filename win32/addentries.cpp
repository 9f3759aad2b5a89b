#include "win32/addentries.h"

#include "entries/entry_grid.h"

namespace vantrel::win32 {

Taddentriesfrm* addentriesfrm = nullptr;

namespace {

constexpr char kWindowClass[] = "Taddentriesfrm";
// Tool window: thin caption with only a close box, fixed size.
constexpr DWORD kWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_TOOLWINDOW;
constexpr UINT kShownMessage = WM_APP + 1;  // posted once the dialog is up

}  // namespace

Taddentriesfrm::Taddentriesfrm(HWND owner, GridCells& cells) : cells_(cells), owner_(owner) {
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  OffsetRect(&frame, -frame.left, -frame.top);
  CreateOwned(WindowClass{kWindowClass, LoadCursorA(nullptr, IDC_ARROW),
                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)},
              kWindowExStyle, kWindowStyle, frame, owner, 0);
  Complete([this] { CreateControls(); });
  addentriesfrm = this;
}

void Taddentriesfrm::CreateControls() {
  // Not rescaled for other screen resolutions.
  font_ = MakeArial(-12, false);
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  // In tab order: the grid, OK, Cancel; then the label.
  grid_ = std::make_unique<StringGrid>(Handle(), RECT{8, 8, 8 + 496, 8 + 461}, kGridId, cells_,
                                       font_.get());
  btnclose_ = CreateChild("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP,
                          RECT{429, 475, 429 + 75, 475 + 25}, kOkId, font_.get());
  btncancel_ = CreateChild("BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP,
                           RECT{348, 475, 348 + 75, 475 + 25}, kCancelId, font_.get());
  lblinfo_ = CreateChild("STATIC", EntryGrid::kInfoText, SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                         RECT{8, 475, 8 + 282, 475 + 15}, kInfoId, font_.get());
}

Taddentriesfrm::~Taddentriesfrm() {
  Detach();
  grid_.reset();
  if (addentriesfrm == this) addentriesfrm = nullptr;
}

void Taddentriesfrm::FormCreate() {
  RECT own{}, main{};
  GetWindowRect(Handle(), &own);
  if (owner_ != nullptr) GetWindowRect(owner_, &main);
  const int left = CentredOverOwner(main.left, main.right - main.left, own.right - own.left);
  const int top = CentredOverOwner(main.top, main.bottom - main.top, own.bottom - own.top);
  SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  cells_.SetEntriesAccepted(false);
}

void Taddentriesfrm::Forminit(int mode) {
  cells_.Forminit(mode);
  SetWindowTextA(Handle(), cells_.Caption().c_str());
  ShowWindow(lblinfo_, cells_.InfoShown() ? SW_SHOWNA : SW_HIDE);
}

void Taddentriesfrm::Show() {
  ShowWindow(Handle(), SW_SHOWNORMAL);
  UpdateWindow(Handle());
  SetFocus(grid_->Handle());
}

void Taddentriesfrm::ShowModal(const std::function<void(HWND)>& onShown) {
  onShown_ = onShown;
  if (owner_ != nullptr) EnableWindow(owner_, FALSE);
  // A failed loop shows its box and ends the dialog as Cancel; either way
  // the owner comes back before the dialog goes, so it keeps the activation.
  const bool ran = Guarded(false, [this] {
    RunModalLoop();
    return true;
  });
  if (!ran) cells_.SetEntriesAccepted(false);
  closed_ = true;
  if (owner_ != nullptr) {
    EnableWindow(owner_, TRUE);
    SetActiveWindow(owner_);
  }
  ShowWindow(Handle(), SW_HIDE);
}

void Taddentriesfrm::RunModalLoop() {
  Show();
  if (onShown_) PostMessageA(Handle(), kShownMessage, 0, 0);
  MSG message{};
  while (!closed_) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
      return;
    }
    DispatchDialogMessage(message);
  }
}

void Taddentriesfrm::DispatchDialogMessage(MSG& message) {
  // The dialog manager moves between the buttons and the grid; the grid's
  // editor asks for every key itself.
  if (Handle() != nullptr && IsDialogMessageA(Handle(), &message)) return;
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
      if (grid_) KeepFocusOnActivate(wParam, grid_->Handle());
      return 0;
    case kShownMessage:
      if (onShown_) onShown_(Handle());
      return 0;
    default:
      break;
  }
  return DefaultAnswer(message, wParam, lParam);
}

}  // namespace vantrel::win32
