#include "win32/entry_list_view.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "entries/entry_columns.h"
#include "entries/selection_runs.h"
#include "win32/scoped_value.h"

namespace vantrel::win32 {
namespace {

// Shift, Ctrl and Alt alone (their auto-repeat included) select nothing.
bool IsModifierKey(WPARAM key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

// The messages after which the user may have changed the selection: the
// buttons that select, every key but a modifier, and typed characters (an
// incremental search selects the row found). A drag ends with its button, or
// with the capture taken away; Windows' control runs the whole click inside
// the button-down message, Wine's selects on both.
bool MayEndGesture(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_CAPTURECHANGED:
    case WM_CHAR:
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return !IsModifierKey(wParam);
    default:
      return false;
  }
}

void AddColumn(HWND list, int index, const EntryColumn& entryColumn) {
  std::string header(entryColumn.title);  // the control wants it NUL-terminated
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = header.data();
  column.cx = entryColumn.width;
  column.iSubItem = index;
  ListView_InsertColumn(list, index, &column);
}

}  // namespace

EntryListView::EntryListView(HWND control, EntryList& entries, OwnedWindow& parent)
    : hwnd_(control), entries_(entries), parent_(parent), replacementsSeen_(entries.Replacements()) {
  ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT |
                                               LVS_EX_DOUBLEBUFFER);
  // The control draws the selection from its own record, which Refresh keeps
  // equal to the entry list's flags. (Drawing from the flags instead, through
  // the callback mask, leaves the control's gestures working on a record that
  // disagrees with what is shown: a click on a row it thinks selected then
  // deselects everything.)
  for (std::size_t index = 0; index < kEntryColumns.size(); ++index)
    AddColumn(hwnd_, static_cast<int>(index), kEntryColumns[index]);
  // The program made the control, so its user data is the program's.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  controlProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EntryListView::ControlProc)));
  if (controlProc_ == nullptr) throw std::runtime_error("The list cannot follow the user's selection");
  Refresh();
}

EntryListView::~EntryListView() {
  if (hwnd_ == nullptr) return;
  SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProc_));
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK EntryListView::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* view = reinterpret_cast<EntryListView*>(GetWindowLongPtrW(control, GWLP_USERDATA));
  if (view == nullptr) return DefWindowProcW(control, message, wParam, lParam);
  const WNDPROC controlProc = view->controlProc_;
  if (message == WM_NCDESTROY) {
    // The last message: the control goes back to its own procedure.
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(controlProc));
    SetWindowLongPtrW(control, GWLP_USERDATA, 0);
  }
  const LRESULT answer = CallWindowProcW(controlProc, control, message, wParam, lParam);
  if (MayEndGesture(message, wParam)) {
    view->parent_.Guarded(false, [view] {
      view->ConfirmSelection();
      return true;
    });
  }
  return answer;
}

std::size_t EntryListView::RowCount() const { return std::min<std::size_t>(entries_.Count(), INT_MAX); }

void EntryListView::ConfirmSelection() {
  const std::size_t count = RowCount();
  // Only between the program's own changes, when the control holds the rows.
  if (hwnd_ == nullptr || pushing_ || entries_.Updating() ||
      static_cast<std::size_t>(ListView_GetItemCount(hwnd_)) != count)
    return;
  // The likely selections, each confirmed with a few messages a run; only
  // when none is the control's is its selection read row by row.
  const auto selected = static_cast<std::size_t>(ListView_GetSelectedCount(hwnd_));
  std::optional<RowRuns> recorded;
  if (shownKnown_ && shown_.size() == count) recorded = RunsOf(shown_);
  for (const RowRuns& candidate : CandidateSelections(recorded, ControlAnchor(hwnd_))) {
    if (!ControlShows(hwnd_, selected, candidate)) continue;
    if (recorded && candidate == *recorded) return;
    return TakeControlSelection(candidate);
  }
  TakeControlSelection(ReadSelection(hwnd_, selected));
}

void EntryListView::TakeControlSelection(const RowRuns& runs) {
  {
    const ScopedValue applying(applyingUser_, true);
    UpdateBracket bracket(entries_);
    entries_.DeselectAll();
    for (const RowRun& run : runs) entries_.SetSelectedRange(run.first, run.last, true);
  }
  shownKnown_ = true;
  RecordOrForget([&] {
    shown_.assign(RowCount(), 0);
    for (const RowRun& run : runs)
      std::fill(shown_.begin() + static_cast<std::ptrdiff_t>(run.first),
                shown_.begin() + static_cast<std::ptrdiff_t>(run.last) + 1, std::uint8_t{1});
  });
}

void EntryListView::DropAnchor() {
  const ScopedValue pushing(pushing_, true);
  ListView_SetSelectionMark(hwnd_, -1);
  const int focused = ListView_GetNextItem(hwnd_, -1, LVNI_FOCUSED);
  if (focused >= 0) ListView_SetItemState(hwnd_, focused, 0, LVIS_FOCUSED);
}

void EntryListView::Refresh() {
  if (hwnd_ == nullptr) return;
  const int count = static_cast<int>(std::min<std::size_t>(entries_.Count(), INT_MAX));
  const int shown = ListView_GetItemCount(hwnd_);
  if (shown != count) {
    // Growing keeps the view where it is; shrinking may have to scroll back
    // so that no empty space stands below the last row.
    ListView_SetItemCountEx(hwnd_, count,
                            LVSICF_NOINVALIDATEALL | (count > shown ? LVSICF_NOSCROLL : 0));
    // New rows join unselected; what a shrinking control keeps is not
    // relied on.
    if (count > shown && shownKnown_) {
      RecordOrForget([&] { shown_.resize(static_cast<std::size_t>(count), 0); });
    } else {
      shownKnown_ = false;
    }
  }
  // The selection mark and the focused row are row numbers: after new rows,
  // or rows taken out, they would name other rows or none, and a Shift
  // gesture would start from there.
  if (entries_.Replacements() != replacementsSeen_ || count < shown) {
    replacementsSeen_ = entries_.Replacements();
    DropAnchor();
  }
  if (!applyingUser_) PushSelection();
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void EntryListView::SetControlState(int row, bool selected) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  SendMessageW(hwnd_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void EntryListView::ClearControlSelection() {
  if (ListView_GetSelectedCount(hwnd_) == 0) return;
  // Setting the selection of every row is a walk over all rows in some
  // versions of the control; taking the rows away and giving them back
  // empties its record at once. The scroll position, the focused row and
  // the selection mark are put back, the mark last (giving a row the focus
  // may make it the mark).
  const int count = ListView_GetItemCount(hwnd_);
  const int top = ListView_GetTopIndex(hwnd_);
  const int page = ListView_GetCountPerPage(hwnd_);
  const int focused = ListView_GetNextItem(hwnd_, -1, LVNI_FOCUSED);
  const int mark = ListView_GetSelectionMark(hwnd_);
  ListView_SetItemCountEx(hwnd_, 0, LVSICF_NOINVALIDATEALL);
  ListView_SetItemCountEx(hwnd_, count, LVSICF_NOINVALIDATEALL);
  if (count > 0) {
    ListView_EnsureVisible(hwnd_, std::min(count - 1, top + std::max(page, 1) - 1), FALSE);
    ListView_EnsureVisible(hwnd_, top, FALSE);
  }
  if (focused >= 0 && focused < count) ListView_SetItemState(hwnd_, focused, LVIS_FOCUSED, LVIS_FOCUSED);
  ListView_SetSelectionMark(hwnd_, mark < count ? mark : -1);
}

void EntryListView::PushSelection() {
  const std::size_t count = RowCount();
  const std::span<const std::uint8_t> flags = entries_.SelectedFlags().first(count);
  std::optional<std::span<const std::uint8_t>> record;
  if (shownKnown_ && shown_.size() == count) record = std::span<const std::uint8_t>(shown_);
  const PushStart start = ChoosePushStart(flags, entries_.SelectedCount(), record);
  {
    const ScopedValue pushing(pushing_, true);
    // The control redraws each row it changes unless told not to.
    SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    if (start == PushStart::kSelectAll) SetControlState(-1, true);
    if (start == PushStart::kClearAll) ClearControlSelection();
    ForEachRunToPush(flags, start, shown_, [this](RowRun run, bool selected) {
      for (std::size_t row = run.first; row <= run.last; ++row) SetControlState(static_cast<int>(row), selected);
    });
    SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
  }
  shownKnown_ = true;
  RecordOrForget([&] { shown_.assign(flags.begin(), flags.end()); });
}

// The record of the control's selection only saves messages: without the
// memory for it the view forgets it and pushes the whole selection next time,
// since a refresh runs where nothing may throw (a list's update bracket closing).
template <class Record>
void EntryListView::RecordOrForget(Record&& record) noexcept {
  try {
    record();
  } catch (const std::bad_alloc&) {
    shownKnown_ = false;
    shown_.clear();
    shown_.shrink_to_fit();
  }
}

void EntryListView::ApplyUserChange(RowRun rows, bool selected) {
  if (pushing_ || rows.last >= entries_.Count()) return;
  if (shownKnown_ && rows.last < shown_.size())
    std::fill(shown_.begin() + static_cast<std::ptrdiff_t>(rows.first),
              shown_.begin() + static_cast<std::ptrdiff_t>(rows.last) + 1, selected ? 1 : 0);
  const ScopedValue applying(applyingUser_, true);
  entries_.SetSelectedRange(rows.first, rows.last, selected);
}

void EntryListView::FillDisplayInfo(LVITEMA& item) const {
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= entries_.Count()) return;
  const auto row = static_cast<std::size_t>(item.iItem);
  if ((item.mask & LVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
    const std::string_view text =
        item.iSubItem == 0 ? entries_.TargetIP(row) : entries_.SourceDomain(row);
    const std::size_t length = std::min<std::size_t>(text.size(), item.cchTextMax - 1);
    std::memcpy(item.pszText, text.data(), length);
    item.pszText[length] = '\0';
  }
}

LRESULT EntryListView::OnNotify(NMHDR* header) {
  switch (header->code) {
    case LVN_GETDISPINFOA:
      FillDisplayInfo(reinterpret_cast<NMLVDISPINFOA*>(header)->item);
      return 0;
    case LVN_ITEMCHANGED: {
      // The selection changed, by the user, another program or a screen
      // reader: keep the model in step.
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      if (pushing_ || (change->uChanged & LVIF_STATE) == 0) return 0;
      const bool selected = (change->uNewState & LVIS_SELECTED) != 0;
      const std::size_t count = RowCount();
      if (change->iItem < 0) {
        // Every row. Its old state is not documented, nor is which states
        // changed: a new state without the selection may also be a change
        // of the focus alone, which the control's selected count tells
        // apart.
        if (count > 0 && (selected || ListView_GetSelectedCount(hwnd_) == 0))
          ApplyUserChange({0, count - 1}, selected);
        return 0;
      }
      if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return 0;
      if (const auto row = ReportedRange(change->iItem, change->iItem, count)) ApplyUserChange(*row, selected);
      return 0;
    }
    case LVN_ODSTATECHANGED: {
      const auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(header);
      if (pushing_ || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0) return 0;
      if (const auto rows = ReportedRange(change->iFrom, change->iTo, RowCount()))
        ApplyUserChange(*rows, (change->uNewState & LVIS_SELECTED) != 0);
      return 0;
    }
    case LVN_KEYDOWN: {
      // Ctrl+A selects every row, as in Explorer, through the control like
      // any other gesture of the user.
      const auto* key = reinterpret_cast<NMLVKEYDOWN*>(header);
      if (key->wVKey == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
          (GetKeyState(VK_MENU) & 0x8000) == 0) {
        // Wine's control would redraw every row it selects, one at a time.
        SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
        SetControlState(-1, true);
        SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      return 0;
    }
    case LVN_ODFINDITEMA:
    case LVN_ODFINDITEMW:
      // No type-ahead: a typed character finds no row, so it selects
      // nothing (Wine's control asks in the wide form whatever the format).
      return -1;
    default:
      return 0;
  }
}

}  // namespace vantrel::win32
