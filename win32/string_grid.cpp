#include "win32/string_grid.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "win32/dc_scopes.h"
#include "win32/window_routing.h"

namespace vantrel::win32 {
namespace {

constexpr char kWindowClass[] = "VantrelStringGrid";
constexpr int kTextInset = 2;        // text starts this far inside its cell
constexpr int kMaxDrawnChars = 1024;  // more would never fit a cell anyway

bool KeyDown(int key) { return GetKeyState(key) < 0; }

void FillSolid(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT area{left, top, right, bottom};
  FillRect(dc, &area, GetSysColorBrush(colour));
}

}  // namespace

StringGrid::StringGrid(HWND parent, const RECT& bounds, int id, EntryGrid& cells, HFONT font)
    : cells_(cells), font_(font) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // No brush: every pixel is painted off-screen.
  RegisterOwnedWindowClass<StringGrid>(kWindowClass, LoadCursorA(nullptr, IDC_ARROW), nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, kWindowClass, "",
                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_CLIPCHILDREN, bounds.left,
                  bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
  if (hwnd_ == nullptr) throw std::runtime_error("Cannot create the entry grid");
  try {
    CreateEditor(instance);
  } catch (...) {
    DestroyWindow(hwnd_);  // the destructor will not run: the window must not outlive this
    throw;
  }
}

void StringGrid::CreateEditor(HINSTANCE instance) {
  editor_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0,
                            hwnd_, nullptr, instance, nullptr);
  if (editor_ == nullptr) throw std::runtime_error("Cannot create the entry grid");
  SendMessageA(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  SendMessageA(editor_, EM_SETLIMITTEXT, 0, 0);  // as long as the cell's text
  SendMessageA(editor_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
  SetWindowSubclass(editor_, &StringGrid::EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
  UpdateScrollBar();
  PlaceEditor();
  LoadEditor();  // at its width, so the start of the text is in view
}

StringGrid::~StringGrid() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::size_t StringGrid::VisibleRows() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int below = client.bottom - kRowPitch;
  return below > kRowPitch ? static_cast<std::size_t>(below / kRowPitch) : 1;
}

std::size_t StringGrid::MaxTopRow() const {
  const std::size_t rows = LastRow();
  const std::size_t visible = VisibleRows();
  return rows > visible ? rows - visible + 1 : 1;
}

int StringGrid::ColumnLeft(std::size_t column) const {
  return column == 0 ? 0 : EntryGrid::kColumnWidths[0] + kLineWidth;
}

void StringGrid::MoveTo(std::size_t row, std::size_t column) {
  row_ = std::clamp<std::size_t>(row, 1, LastRow());
  column_ = std::min<std::size_t>(column, EntryGrid::kColumns - 1);
  ScrollIntoView();
  PlaceEditor();
  LoadEditor();
  InvalidateRect(hwnd_, nullptr, FALSE);
  accessibility_.CurrentCellMoved(hwnd_, row_, column_);
}

void StringGrid::ScrollTo(std::size_t topRow) {
  topRow = std::clamp<std::size_t>(topRow, 1, MaxTopRow());
  if (topRow == topRow_) return;
  topRow_ = topRow;
  UpdateScrollBar();
  PlaceEditor();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void StringGrid::ScrollIntoView() {
  if (row_ < topRow_) {
    ScrollTo(row_);
  } else if (row_ >= topRow_ + VisibleRows()) {
    ScrollTo(row_ - VisibleRows() + 1);
  }
}

void StringGrid::UpdateScrollBar() {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = static_cast<int>(LastRow()) - 1;
  info.nPage = static_cast<UINT>(VisibleRows());
  info.nPos = static_cast<int>(topRow_ - 1);
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
}

void StringGrid::PlaceEditor() {
  if (editor_ == nullptr) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Out of view the editor keeps the focus but stands outside the client
  // area, which hides it; the next key brings the cell back into view.
  constexpr int kAway = -10000;
  int left = kAway, top = kAway;
  if (row_ >= topRow_ && row_ - topRow_ < VisibleRows() + 1) {
    left = ColumnLeft(column_);
    top = static_cast<int>(row_ - topRow_ + 1) * kRowPitch;
  }
  if (top >= client.bottom) left = top = kAway;
  SetWindowPos(editor_, nullptr, left, top, EntryGrid::kColumnWidths[column_], kRowHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void StringGrid::LoadEditor() {
  loadingEditor_ = true;
  SetWindowTextA(editor_, std::string(cells_.Cell(row_, column_)).c_str());
  loadingEditor_ = false;
  SendMessageA(editor_, EM_SETSEL, 0, -1);
}

void StringGrid::TakeEditorText() {
  if (loadingEditor_) return;
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(editor_)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(editor_, text.data(), static_cast<int>(text.size()))));
  cells_.SetCell(row_, column_, text);
  accessibility_.CellTextChanged(hwnd_, row_, column_);
}

void StringGrid::Paint() {
  const PaintScope paint(hwnd_);
  RECT client{};
  GetClientRect(hwnd_, &client);
  const OffscreenCanvas canvas(paint.Dc(), client.right, client.bottom);
  const HDC dc = canvas.Dc();
  FillSolid(dc, 0, 0, client.right, client.bottom, COLOR_BTNFACE);
  const SelectedObject font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));

  const int right = ColumnLeft(1) + EntryGrid::kColumnWidths[1];
  std::size_t painted = 0;
  int top = 0;
  // The header, then the entry rows from the top row on, until the bottom.
  for (std::size_t row = 0; row <= LastRow() && top < client.bottom;
       row = row == 0 ? topRow_ : row + 1) {
    const bool fixed = row == 0;
    for (std::size_t column = 0; column < EntryGrid::kColumns; ++column) {
      const int left = ColumnLeft(column);
      RECT cell{left, top, left + EntryGrid::kColumnWidths[column], top + kRowHeight};
      FillRect(dc, &cell, GetSysColorBrush(fixed ? COLOR_BTNFACE : COLOR_WINDOW));
      const std::string_view text = cells_.Cell(row, column);
      ExtTextOutA(dc, cell.left + kTextInset, cell.top + kTextInset, ETO_CLIPPED, &cell,
                  text.data(), static_cast<UINT>(std::min<std::size_t>(text.size(), kMaxDrawnChars)),
                  nullptr);
      // The line right of the cell and the one below it.
      const int line = fixed ? COLOR_BTNSHADOW : COLOR_BTNFACE;
      FillSolid(dc, cell.right, top, cell.right + kLineWidth, top + kRowPitch, line);
      FillSolid(dc, left, cell.bottom, cell.right, cell.bottom + kLineWidth, line);
    }
    top += kRowPitch;
    ++painted;
  }
  // The header stands out from the rows below it.
  FillSolid(dc, 0, kRowHeight, right, kRowPitch, COLOR_BTNSHADOW);
  lastPaintedRows_ = painted;
  canvas.CopyTo(paint.Dc());
}

void StringGrid::OnVScroll(int request) {
  const std::size_t page = VisibleRows();
  switch (request) {
    case SB_LINEUP:
      ScrollTo(topRow_ > 1 ? topRow_ - 1 : 1);
      break;
    case SB_LINEDOWN:
      ScrollTo(topRow_ + 1);
      break;
    case SB_PAGEUP:
      ScrollTo(topRow_ > page ? topRow_ - page : 1);
      break;
    case SB_PAGEDOWN:
      ScrollTo(topRow_ + page);
      break;
    case SB_TOP:
      ScrollTo(1);
      break;
    case SB_BOTTOM:
      ScrollTo(MaxTopRow());
      break;
    case SB_THUMBTRACK:  // the rows follow the box while it is dragged
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd_, SB_VERT, &info);
      ScrollTo(static_cast<std::size_t>(std::max(info.nTrackPos, 0)) + 1);
      break;
    }
    default:
      break;
  }
}

void StringGrid::OnWheel(int delta) {
  wheelRest_ += delta;
  const int notches = wheelRest_ / WHEEL_DELTA;
  if (notches == 0) return;
  wheelRest_ -= notches * WHEEL_DELTA;
  const long long target = static_cast<long long>(topRow_) - static_cast<long long>(notches) * kWheelRows;
  ScrollTo(static_cast<std::size_t>(std::max(1LL, target)));
}

void StringGrid::OnClick(int x, int y) {
  if (y < kRowPitch || x >= ColumnLeft(1) + EntryGrid::kColumnWidths[1]) return;  // header, margin
  const std::size_t row = topRow_ + static_cast<std::size_t>(y / kRowPitch) - 1;
  if (row > LastRow()) return;
  MoveTo(row, x < ColumnLeft(1) ? 0 : 1);
  SetFocus(editor_);
}

bool StringGrid::OnEditorKey(WPARAM key) {
  const std::size_t last = LastRow();
  const std::size_t page = VisibleRows();
  DWORD start = 0, end = 0;
  SendMessageA(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const DWORD length = static_cast<DWORD>(GetWindowTextLengthA(editor_));
  const bool wholeOrNone = start == end || (start == 0 && end == length);
  switch (key) {
    case VK_TAB:
      // Row by row, and round from the last cell to the first and back.
      if (KeyDown(VK_SHIFT)) {
        if (column_ > 0) MoveTo(row_, column_ - 1);
        else MoveTo(row_ > 1 ? row_ - 1 : last, EntryGrid::kColumns - 1);
      } else {
        if (column_ + 1 < EntryGrid::kColumns) MoveTo(row_, column_ + 1);
        else MoveTo(row_ < last ? row_ + 1 : 1, 0);
      }
      return true;
    case VK_UP:
      MoveTo(row_ > 1 ? row_ - 1 : 1, column_);
      return true;
    case VK_DOWN:
      MoveTo(row_ + 1, column_);
      return true;
    case VK_PRIOR:
      MoveTo(row_ > page ? row_ - page : 1, column_);
      return true;
    case VK_NEXT:
      MoveTo(row_ + page, column_);
      return true;
    case VK_HOME:
    case VK_END:
      if (!KeyDown(VK_CONTROL)) return false;  // within the text
      MoveTo(key == VK_HOME ? 1 : last, column_);
      return true;
    case VK_LEFT:
      // Past the start of the text into the cell on the left; never past the edge.
      if (start != 0 || !wholeOrNone) return false;
      if (column_ > 0) MoveTo(row_, column_ - 1);
      return true;
    case VK_RIGHT:
      if (end != length || !wholeOrNone) return false;
      if (column_ + 1 < EntryGrid::kColumns) MoveTo(row_, column_ + 1);
      return true;
    case VK_RETURN:
    case VK_ESCAPE:
      return true;  // neither button is the dialog's default or cancel button
    default:
      return false;
  }
}

LRESULT CALLBACK StringGrid::EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
  auto* grid = reinterpret_cast<StringGrid*>(self);
  switch (message) {
    case WM_GETDLGCODE:
      // Every key, Tab, Enter and Escape included, is the grid's.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      grid->ScrollIntoView();
      if (grid->OnEditorKey(wParam)) return 0;
      break;
    case WM_CHAR:
      if (wParam == '\t' || wParam == '\r' || wParam == '\n' || wParam == 27) return 0;  // no beep
      grid->ScrollIntoView();
      break;
    case WM_MOUSEWHEEL:
      grid->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &StringGrid::EditorProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT StringGrid::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; accessibility_.HandleMessage(hwnd_, message, wParam, lParam, answer))
    return answer;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_SIZE:
      UpdateScrollBar();
      PlaceEditor();
      return 0;
    case WM_SETFOCUS:
      // The cell editor is where typing goes.
      if (editor_ != nullptr) {
        ScrollIntoView();
        SetFocus(editor_);
      }
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
      OnVScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      OnClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == editor_ && HIWORD(wParam) == EN_CHANGE) TakeEditorText();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

}  // namespace vantrel::win32
