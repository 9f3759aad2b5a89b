#include "win32/entry_list_view.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace vantrel::win32 {
namespace {

constexpr int kTargetColumnWidth = 120;
constexpr int kDomainColumnWidth = 352;

void AddColumn(HWND list, int index, const char* header, int width) {
  LVCOLUMNA column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = const_cast<char*>(header);
  column.cx = width;
  column.iSubItem = index;
  ListView_InsertColumn(list, index, &column);
}

}  // namespace

EntryListView::EntryListView(HWND parent, const RECT& bounds, int controlId, EntryList& entries)
    : entries_(entries) {
  // No LVS_SHOWSELALWAYS: selected rows are highlighted only while focused.
  // No LVS_EDITLABELS: cells are read-only. LVS_NOSORTHEADER: headers don't click.
  hwnd_ = CreateWindowExA(
      WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER,
      bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), GetModuleHandleA(nullptr), nullptr);
  ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT |
                                               LVS_EX_DOUBLEBUFFER);
  // The model, not the control, keeps the selected flags.
  ListView_SetCallbackMask(hwnd_, LVIS_SELECTED);
  AddColumn(hwnd_, 0, "Target IP", kTargetColumnWidth);
  AddColumn(hwnd_, 1, "Source Domain", kDomainColumnWidth);
  Refresh();
}

EntryListView::~EntryListView() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void EntryListView::Refresh() {
  const int count = static_cast<int>(std::min<std::size_t>(entries_.Count(), INT_MAX));
  const int shown = ListView_GetItemCount(hwnd_);
  if (shown != count) {
    // Growing keeps the view where it is; shrinking may have to scroll back
    // so that no empty space stands below the last row.
    ListView_SetItemCountEx(hwnd_, count,
                            LVSICF_NOINVALIDATEALL | (count > shown ? LVSICF_NOSCROLL : 0));
  }
  InvalidateRect(hwnd_, nullptr, FALSE);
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
  if ((item.mask & LVIF_STATE) != 0 && (item.stateMask & LVIS_SELECTED) != 0) {
    item.state = (item.state & ~LVIS_SELECTED) | (entries_.IsSelected(row) ? LVIS_SELECTED : 0);
  }
}

LRESULT EntryListView::OnNotify(NMHDR* header) {
  switch (header->code) {
    case LVN_GETDISPINFOA:
      FillDisplayInfo(reinterpret_cast<NMLVDISPINFOA*>(header)->item);
      return 0;
    case LVN_ITEMCHANGED: {
      // The user changed the selection: keep the model in step.
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      if ((change->uChanged & LVIF_STATE) == 0 || ((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0)
        return 0;
      const bool selected = (change->uNewState & LVIS_SELECTED) != 0;
      if (change->iItem < 0) {
        if (entries_.Count() > 0) entries_.SetSelectedRange(0, entries_.Count() - 1, selected);
      } else {
        entries_.SetSelectedRange(change->iItem, change->iItem, selected);
      }
      return 0;
    }
    case LVN_ODSTATECHANGED: {
      const auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(header);
      if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) == 0 || change->iFrom < 0)
        return 0;
      entries_.SetSelectedRange(change->iFrom, change->iTo, (change->uNewState & LVIS_SELECTED) != 0);
      return 0;
    }
    case LVN_ODFINDITEMA:
      return -1;  // no type-ahead search
    default:
      return 0;
  }
}

}  // namespace vantrel::win32
