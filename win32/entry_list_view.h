#pragma once
// lvhosts: a virtual report list view over the EntryList. The control asks
// the model for the text of the rows it draws, so a million rows cost no
// window messages.
//
// The entry list owns the selection, but the control keeps its own record of
// selected rows, from which it draws them and works out what a click or key
// does. So a selection the program makes is pushed into the control (its
// echoes ignored), and the user's gestures, another program's messages and a
// screen reader's come back through the control's notifications, ranges
// included. Those are not complete everywhere (Wine's control reports a
// Shift range, but not one of a single row), so after each mouse button, key
// or typed character the entry list's flags are confirmed against the
// control's own selection (entries/selection_runs.h says how).
#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <vector>

#include "entries/entry_list.h"
#include "win32/list_view_selection.h"
#include "win32/owned_window.h"

namespace vantrel::win32 {

class EntryListView {
 public:
  // The control: a list view of these styles, child of the
  // window that forwards its notifications. No LVS_SHOWSELALWAYS: selected
  // rows are highlighted only while focused. No LVS_EDITLABELS: cells are
  // read-only. LVS_NOSORTHEADER: headers don't click.
  static constexpr DWORD kStyle = WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_NOSORTHEADER;
  static constexpr DWORD kExStyle = WS_EX_CLIENTEDGE;

  // Takes over `control`, a child of `parent`, which reports what fails in
  // the control's own messages. Throws when it cannot be set up; the control
  // then goes with its parent, whose window the owned-window base's Complete
  // destroys when building it fails.
  EntryListView(HWND control, EntryList& entries, OwnedWindow& parent);
  ~EntryListView();
  EntryListView(const EntryListView&) = delete;
  EntryListView& operator=(const EntryListView&) = delete;

  HWND Handle() const { return hwnd_; }
  // The rows or their selection changed: one count update, the selection
  // pushed into the control unless the change came from the control itself,
  // and one redraw. When the rows were replaced as a whole, the control's
  // selection mark and focused row go too: a Shift gesture on the new rows
  // starts from nothing.
  void Refresh();
  // The parent forwards the list view's WM_NOTIFY messages here.
  LRESULT OnNotify(NMHDR* header);
  // The parent window was destroyed, and the control with it.
  void ParentGone() { hwnd_ = nullptr; }

 private:
  // The control's window procedure runs behind this one. (Not the common
  // controls' subclass chain: under Wine each of its calls asks the server
  // for the window's property, a cost on every message.)
  // (Wide: a common controls 6 control is Unicode only, and an ANSI
  // procedure in front of it would turn characters outside the code page
  // into "?".)
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
  // The rows the control holds when it is in step: the entry list's, as far
  // as its row numbers reach.
  std::size_t RowCount() const;
  // Makes the entry list's flags those the control shows, whatever it told.
  void ConfirmSelection();
  void TakeControlSelection(const RowRuns& runs);
  void DropAnchor();
  void FillDisplayInfo(LVITEMA& item) const;
  void PushSelection();
  void ClearControlSelection();
  void SetControlState(int row, bool selected);
  void ApplyUserChange(RowRun rows, bool selected);
  template <class Record>
  void RecordOrForget(Record&& record) noexcept;

  HWND hwnd_ = nullptr;
  EntryList& entries_;
  OwnedWindow& parent_;
  WNDPROC controlProc_ = nullptr;
  std::uint64_t replacementsSeen_ = 0;  // the entry list's, when the anchor last went
  // The control's own record of selected rows, as last pushed or reported by
  // it; unknown after the row count shrinks.
  std::vector<std::uint8_t> shown_;
  bool shownKnown_ = false;
  bool pushing_ = false;       // the control's notifications are echoes of a push
  bool applyingUser_ = false;  // the model changes because the user did something
};

}  // namespace vantrel::win32
