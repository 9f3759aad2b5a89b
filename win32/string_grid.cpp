#include "win32/string_grid.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "entries/entry_columns.h"
#include "entries/grid_keys.h"
#include "win32/dc_scopes.h"

namespace vantrel::win32 {
namespace {

constexpr char kWindowClass[] = "VantrelStringGrid";
constexpr int kTextInset = 2;        // text starts this far inside its cell
constexpr int kMaxDrawnChars = 1024;  // more would never fit a cell anyway
constexpr std::size_t kColumns = kEntryColumns.size();

bool KeyDown(int key) { return GetKeyState(key) < 0; }

GridKey KeyOf(WPARAM key) {
  switch (key) {
    case VK_TAB: return GridKey::Tab;
    case VK_UP: return GridKey::Up;
    case VK_DOWN: return GridKey::Down;
    case VK_PRIOR: return GridKey::PageUp;
    case VK_NEXT: return GridKey::PageDown;
    case VK_HOME: return GridKey::Home;
    case VK_END: return GridKey::End;
    case VK_LEFT: return GridKey::Left;
    case VK_RIGHT: return GridKey::Right;
    case VK_RETURN: return GridKey::Enter;
    case VK_ESCAPE: return GridKey::Escape;
    default: return GridKey::Other;
  }
}

void FillSolid(HDC dc, int left, int top, int right, int bottom, int colour) {
  const RECT area{left, top, right, bottom};
  FillRect(dc, &area, GetSysColorBrush(colour));
}

}  // namespace

StringGrid::StringGrid(HWND parent, const RECT& bounds, int id, GridCells& cells, HFONT font)
    : cells_(cells), font_(font) {
  // No brush: every pixel is painted off-screen.
  CreateOwned(WindowClass{kWindowClass, LoadCursorA(nullptr, IDC_ARROW)}, WS_EX_CLIENTEDGE,
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_CLIPCHILDREN, bounds, parent, id);
  Complete([this] { CreateEditor(); });
}

void StringGrid::CreateEditor() {
  editor_ = CreateChild("EDIT", "", ES_AUTOHSCROLL, RECT{}, 0, font_);
  SendMessageA(editor_, EM_SETLIMITTEXT, 0, 0);  // as long as the cell's text
  SendMessageA(editor_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
  SetWindowSubclass(editor_, &StringGrid::EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
  UpdateScrollBar();
  PlaceEditor();
  LoadEditor();  // at its width, so the start of the text is in view
}

StringGrid::~StringGrid() {
  Detach();
  if (editor_ != nullptr) RemoveWindowSubclass(editor_, &StringGrid::EditorProc, 0);
}

std::size_t StringGrid::VisibleRows() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  const int below = client.bottom - kRowPitch;
  return below > kRowPitch ? static_cast<std::size_t>(below / kRowPitch) : 1;
}

std::size_t StringGrid::MaxTopRow() const {
  const std::size_t rows = LastRow();
  const std::size_t visible = VisibleRows();
  return rows > visible ? rows - visible + 1 : 1;
}

int StringGrid::ColumnLeft(std::size_t column) const {
  return column == 0 ? 0 : kEntryColumns[0].width + kLineWidth;
}

void StringGrid::MoveTo(std::size_t row, std::size_t column) {
  row_ = std::clamp<std::size_t>(row, 1, LastRow());
  column_ = std::min<std::size_t>(column, kColumns - 1);
  ScrollIntoView();
  PlaceEditor();
  LoadEditor();
  InvalidateRect(Handle(), nullptr, FALSE);
  accessibility_.CurrentCellMoved(Handle(), row_, column_);
}

void StringGrid::ScrollTo(std::size_t topRow) {
  topRow = std::clamp<std::size_t>(topRow, 1, MaxTopRow());
  if (topRow == topRow_) return;
  topRow_ = topRow;
  UpdateScrollBar();
  PlaceEditor();
  InvalidateRect(Handle(), nullptr, FALSE);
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
  SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void StringGrid::PlaceEditor() {
  if (editor_ == nullptr) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  // Out of view the editor keeps the focus but stands outside the client
  // area, which hides it; the next key brings the cell back into view.
  constexpr int kAway = -10000;
  int left = kAway, top = kAway;
  if (row_ >= topRow_ && row_ - topRow_ < VisibleRows() + 1) {
    left = ColumnLeft(column_);
    top = static_cast<int>(row_ - topRow_ + 1) * kRowPitch;
  }
  if (top >= client.bottom) left = top = kAway;
  SetWindowPos(editor_, nullptr, left, top, kEntryColumns[column_].width, kRowHeight,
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
  accessibility_.CellTextChanged(Handle(), row_, column_);
}

void StringGrid::Paint() {
  const PaintScope paint(Handle());
  RECT client{};
  GetClientRect(Handle(), &client);
  const OffscreenCanvas canvas(paint.Dc(), client.right, client.bottom);
  const HDC dc = canvas.Dc();
  FillSolid(dc, 0, 0, client.right, client.bottom, COLOR_BTNFACE);
  const SelectedObject font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));

  const int right = ColumnLeft(1) + kEntryColumns[1].width;
  std::size_t painted = 0;
  int top = 0;
  // The header, then the entry rows from the top row on, until the bottom.
  for (std::size_t row = 0; row <= LastRow() && top < client.bottom;
       row = row == 0 ? topRow_ : row + 1) {
    const bool fixed = row == 0;
    for (std::size_t column = 0; column < kColumns; ++column) {
      const int left = ColumnLeft(column);
      RECT cell{left, top, left + kEntryColumns[column].width, top + kRowHeight};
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
      GetScrollInfo(Handle(), SB_VERT, &info);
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
  if (y < kRowPitch || x >= ColumnLeft(1) + kEntryColumns[1].width) return;  // header, margin
  const std::size_t row = topRow_ + static_cast<std::size_t>(y / kRowPitch) - 1;
  if (row > LastRow()) return;
  MoveTo(row, x < ColumnLeft(1) ? 0 : 1);
  SetFocus(editor_);
}

bool StringGrid::OnEditorKey(WPARAM key) {
  GridKeyPress press;
  press.key = KeyOf(key);
  if (press.key == GridKey::Other) return false;
  press.shift = KeyDown(VK_SHIFT);
  press.control = KeyDown(VK_CONTROL);
  DWORD start = 0, end = 0;
  SendMessageA(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  press.selectionStart = start;
  press.selectionEnd = end;
  press.textLength = static_cast<std::size_t>(GetWindowTextLengthA(editor_));
  const GridKeyResult result = ApplyGridKey({row_, column_}, press, LastRow(), VisibleRows());
  if (result.effect == GridKeyEffect::EditText) return false;
  if (result.effect == GridKeyEffect::MoveTo) MoveTo(result.cell.row, result.cell.column);
  return true;
}

LRESULT CALLBACK StringGrid::EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
  auto* grid = reinterpret_cast<StringGrid*>(self);
  return grid->Guarded(LRESULT{0},
                       [&] { return grid->OnEditorMessage(hwnd, message, wParam, lParam); });
}

LRESULT StringGrid::OnEditorMessage(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Every key, Tab, Enter and Escape included, is the grid's.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      ScrollIntoView();
      if (OnEditorKey(wParam)) return 0;
      break;
    case WM_CHAR:
      if (wParam == '\t' || wParam == '\r' || wParam == '\n' || wParam == 27) return 0;  // no beep
      ScrollIntoView();
      break;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(editor, &StringGrid::EditorProc, 0);
      editor_ = nullptr;
      break;
    default:
      break;
  }
  return DefSubclassProc(editor, message, wParam, lParam);
}

LRESULT StringGrid::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; accessibility_.HandleMessage(Handle(), message, wParam, lParam, answer))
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
  return DefaultAnswer(message, wParam, lParam);
}

}  // namespace vantrel::win32
