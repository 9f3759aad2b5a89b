/*
 * An editable table drawn off-screen, with one EDIT control that moves over the current cell. Row
 * 0 is the header; entry rows run from 1 to LastRow, and topRow_ is the first entry row in view.
 * MoveTo clamps the cell, scrolls it into view, places the editor over it and loads its text; each
 * edit returns as EN_CHANGE and is written back by TakeEditorText. The editor is subclassed so
 * navigation keys reach the grid, and scroll bar, wheel and keys all end in ScrollTo.
 */
#include "win32/string_grid.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "entries/entry_columns.h"
#include "entries/grid_keys.h"
#include "win32/dc_scopes.h"
#include "win32/scoped_value.h"
#include "win32/scroll_request.h"

namespace vantrel::win32 {
namespace {

constexpr char kWindowClass[] = "VantrelStringGrid";
constexpr int kTextInset = 2;        // text starts this far inside its cell
constexpr int kMaxDrawnChars = 1024;  // more would never fit a cell anyway
constexpr std::size_t kColumns = kEntryColumns.size();

// A negative GetKeyState means the key was down when the current message was sent.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

// Keys outside this set are Other, which OnEditorKey leaves to the edit control.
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
  // Complete destroys the window again if the editor cannot be made.
  Complete([this] { CreateEditor(); });
}

void StringGrid::CreateEditor() {
  // Made at an empty rectangle; PlaceEditor puts it over the current cell.
  editor_ = CreateChild("EDIT", "", ES_AUTOHSCROLL, RECT{}, 0, font_);
  SendMessageA(editor_, EM_SETLIMITTEXT, 0, 0);  // as long as the cell's text
  SendMessageA(editor_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
  // The subclass carries `this` as reference data, which EditorProc casts back.
  SetWindowSubclass(editor_, &StringGrid::EditorProc, 0, reinterpret_cast<DWORD_PTR>(this));
  UpdateScrollBar();
  PlaceEditor();
  LoadEditor();  // at its width, so the start of the text is in view
}

StringGrid::~StringGrid() {
  Detach();
  // The subclass goes before the base destructor destroys the window and its editor, so EditorProc
  // never runs on a grid being destroyed.
  if (editor_ != nullptr) RemoveWindowSubclass(editor_, &StringGrid::EditorProc, 0);
}

GridState StringGrid::State() const {
  GridState state;
  state.topRow = topRow_;
  state.currentRow = row_;
  state.currentColumn = column_;
  state.editorFocused = editor_ != nullptr && GetFocus() == editor_;
  RECT client{};
  GetClientRect(Handle(), &client);
  state.clientWidth = client.right;
  state.clientHeight = client.bottom;
  return state;
}

void StringGrid::MoveTo(std::size_t row, std::size_t column) {
  // Row 0 is the header: row 0 becomes 1, and a row past the end becomes LastRow.
  row_ = std::clamp<std::size_t>(row, 1, LastRow());
  column_ = std::min<std::size_t>(column, kColumns - 1);
  ScrollIntoView();
  PlaceEditor();
  LoadEditor();
  InvalidateRect(Handle(), nullptr, FALSE);
  accessibility_.CurrentCellMoved(Handle(), row_, column_);
}

void StringGrid::ScrollTo(std::size_t topRow) {
  // An unchanged top row skips the scroll bar, editor placement and repaint.
  topRow = std::clamp<std::size_t>(topRow, 1, Geometry().MaxTopRow());
  if (topRow == topRow_) return;
  topRow_ = topRow;
  UpdateScrollBar();
  PlaceEditor();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void StringGrid::ScrollIntoView() {
  const std::size_t visible = VisibleRows();
  // A row above the view becomes the top row; a row below becomes the last visible one: with 10
  // rows visible, row 25 gives top row 16.
  if (row_ < topRow_) {
    ScrollTo(row_);
  } else if (row_ >= topRow_ + visible) {
    ScrollTo(row_ - visible + 1);
  }
}

void StringGrid::UpdateScrollBar() {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // The bar counts from 0 for entry row 1, so its position is topRow_ - 1 and a page is the
  // visible rows; it stays shown but disabled when all rows fit.
  info.nMax = static_cast<int>(LastRow()) - 1;
  info.nPage = static_cast<UINT>(VisibleRows());
  info.nPos = static_cast<int>(topRow_ - 1);
  SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void StringGrid::PlaceEditor() {
  if (editor_ == nullptr) return;
  const GridGeometry geometry = Geometry();
  // Out of view the editor keeps the focus but stands outside the client
  // area, which hides it; the next key brings the cell back into view.
  constexpr int kAway = -10000;
  int left = kAway, top = kAway;
  if (geometry.InView(row_)) {
    left = GridGeometry::ColumnLeft(column_);
    top = static_cast<int>(geometry.RowTop(row_));
  }
  SetWindowPos(editor_, nullptr, left, top, GridGeometry::ColumnWidth(column_),
               GridGeometry::kRowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void StringGrid::LoadEditor() {
  {
    // SetWindowText raises EN_CHANGE; the flag stops TakeEditorText writing the loaded text back
    // into the cell.
    const ScopedValue loading(loadingEditor_, true);
    SetWindowTextA(editor_, std::string(cells_.Cell(row_, column_)).c_str());
  }
  // All the text is selected, so typing replaces it.
  SendMessageA(editor_, EM_SETSEL, 0, -1);
}

void StringGrid::TakeEditorText() {
  if (loadingEditor_) return;
  // One more for the terminator; the string is then cut to the count actually copied.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(editor_)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(editor_, text.data(), static_cast<int>(text.size()))));
  cells_.SetCell(row_, column_, text);
  accessibility_.CellTextChanged(Handle(), row_, column_);
}

void StringGrid::Paint() {
  const PaintScope paint(Handle());
  RECT client{};
  GetClientRect(Handle(), &client);
  // The frame is built off-screen and copied in one step.
  const OffscreenCanvas canvas(paint.Dc(), client.right, client.bottom);
  const HDC dc = canvas.Dc();
  FillSolid(dc, 0, 0, client.right, client.bottom, COLOR_BTNFACE);
  const SelectedObject font(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));

  const GridGeometry geometry = Geometry();
  // Rows drawn, header included; after the header the row jumps to topRow_, so with topRow_ 5 rows
  // 0, 5, 6, and on are drawn until one would start below the client area or LastRow is passed.
  std::size_t painted = 0;
  // The header, then the entry rows from the top row on, until the bottom.
  for (std::size_t row = 0; row <= LastRow() && geometry.RowTop(row) < client.bottom;
       row = row == 0 ? topRow_ : row + 1) {
    const bool fixed = row == 0;
    const int top = static_cast<int>(geometry.RowTop(row));
    for (std::size_t column = 0; column < kColumns; ++column) {
      const int left = GridGeometry::ColumnLeft(column);
      RECT cell{left, top, left + GridGeometry::ColumnWidth(column), top + GridGeometry::kRowHeight};
      FillRect(dc, &cell, GetSysColorBrush(fixed ? COLOR_BTNFACE : COLOR_WINDOW));
      const std::string_view text = cells_.Cell(row, column);
      ExtTextOutA(dc, cell.left + kTextInset, cell.top + kTextInset, ETO_CLIPPED, &cell,
                  text.data(), static_cast<UINT>(std::min<std::size_t>(text.size(), kMaxDrawnChars)),
                  nullptr);
      // The line right of the cell and the one below it.
      const int line = fixed ? COLOR_BTNSHADOW : COLOR_BTNFACE;
      FillSolid(dc, cell.right, top, cell.right + GridGeometry::kLineWidth,
                top + GridGeometry::kRowPitch, line);
      FillSolid(dc, left, cell.bottom, cell.right, cell.bottom + GridGeometry::kLineWidth, line);
    }
    ++painted;
  }
  // The header stands out from the rows below it.
  FillSolid(dc, 0, GridGeometry::kRowHeight, GridGeometry::CellsRight(), GridGeometry::kRowPitch,
            COLOR_BTNSHADOW);
  // Rows drawn in this paint, header included.
  lastPaintedRows_ = painted;
  canvas.CopyTo(paint.Dc());
}

void StringGrid::OnVScroll(int request) {
  const GridGeometry geometry = Geometry();
  // The scroll bar counts from 0 for entry row 1.
  const std::optional<long long> target = RequestedScrollPosition(
      Handle(), request, static_cast<long long>(topRow_) - 1,
      {1, static_cast<long long>(geometry.VisibleRows()), static_cast<long long>(geometry.MaxTopRow()) - 1});
  // Positions below 0 become row 1; ScrollTo clamps the far end.
  if (target) ScrollTo(static_cast<std::size_t>(std::max(*target, 0LL)) + 1);
}

void StringGrid::OnWheel(int delta) {
  // Partial deltas add up: two of 60 make one notch of 120, and the remainder keeps its sign.
  wheelRest_ += delta;
  const int notches = wheelRest_ / WHEEL_DELTA;
  if (notches == 0) return;
  wheelRest_ -= notches * WHEEL_DELTA;
  // A forward notch (positive) moves kWheelRows rows toward row 1, stopping at 1.
  const long long target = static_cast<long long>(topRow_) - static_cast<long long>(notches) * kWheelRows;
  ScrollTo(static_cast<std::size_t>(std::max(1LL, target)));
}

void StringGrid::OnClick(int x, int y) {
  const std::optional<GridHit> hit = Geometry().At(x, y);
  // Not on the header, below the last row or right of the cells; the line
  // right of a cell goes with it.
  if (!hit || hit->row == 0 || !hit->column) return;
  MoveTo(hit->row, *hit->column);
  // After a click, typing goes to the editor.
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
  // The key, modifiers, selection and text length go to ApplyGridKey, which decides between
  // editing the text and moving the cell.
  const GridKeyResult result = ApplyGridKey({row_, column_}, press, LastRow(), VisibleRows());
  // EditText leaves the key to the edit control; true tells EditorProc the grid used it.
  if (result.effect == GridKeyEffect::EditText) return false;
  if (result.effect == GridKeyEffect::MoveTo) MoveTo(result.cell.row, result.cell.column);
  return true;
}

LRESULT CALLBACK StringGrid::EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
  auto* grid = reinterpret_cast<StringGrid*>(self);
  // A failing handler shows the error box and answers 0.
  return grid->Guarded(LRESULT{0},
                       [&] { return grid->OnEditorMessage(hwnd, message, wParam, lParam); });
}

LRESULT StringGrid::OnEditorMessage(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      // Every key, Tab, Enter and Escape included, is the grid's.
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      // An out-of-view current cell comes back before the key acts (see PlaceEditor).
      ScrollIntoView();
      if (OnEditorKey(wParam)) return 0;
      break;
    case WM_CHAR:
      // 27 is Escape; these characters are handled as keys and would only make the edit control
      // beep.
      if (wParam == '\t' || wParam == '\r' || wParam == '\n' || wParam == 27) return 0;  // no beep
      ScrollIntoView();
      break;
    case WM_MOUSEWHEEL:
      OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_NCDESTROY:
      // The editor goes with the window: the subclass is removed and the handle cleared, so the
      // destructor leaves it alone.
      RemoveWindowSubclass(editor, &StringGrid::EditorProc, 0);
      editor_ = nullptr;
      break;
    default:
      break;
  }
  return DefSubclassProc(editor, message, wParam, lParam);
}

LRESULT StringGrid::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // accessibility_ looks at each message first and answers it when it returns true.
  if (LRESULT answer = 0; accessibility_.HandleMessage(Handle(), message, wParam, lParam, answer))
    return answer;
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_SIZE:
      // The visible rows follow the height, so the page and editor place are set again.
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
      // Only the editor's EN_CHANGE is taken; it writes the text into the current cell.
      if (reinterpret_cast<HWND>(lParam) == editor_ && HIWORD(wParam) == EN_CHANGE) TakeEditorText();
      return 0;
    default:
      break;
  }
  return DefaultAnswer(message, wParam, lParam);
}

}  // namespace vantrel::win32
