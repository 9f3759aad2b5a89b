#pragma once
// lvhosts: a virtual report list view over the EntryList. The control asks
// the model for the text and selection of the rows it draws, so a million rows
// cost no window messages.
#include <windows.h>

#include <commctrl.h>

#include "entries/entry_list.h"

namespace vantrel::win32 {

class EntryListView {
 public:
  EntryListView(HWND parent, const RECT& bounds, int controlId, EntryList& entries);
  ~EntryListView();
  EntryListView(const EntryListView&) = delete;
  EntryListView& operator=(const EntryListView&) = delete;

  HWND Handle() const { return hwnd_; }
  // The rows or their selection changed: one count update and one redraw.
  void Refresh();
  // The parent forwards the list view's WM_NOTIFY messages here.
  LRESULT OnNotify(NMHDR* header);

 private:
  void FillDisplayInfo(LVITEMA& item) const;

  HWND hwnd_ = nullptr;
  EntryList& entries_;
};

}  // namespace vantrel::win32
