#pragma once
// Taddentriesfrm: the entry grid dialog of the add and edit commands, a tool
// window with the grid, OK and Cancel, on the cells of one command. It is
// built for one use and runs its own modal loop.
#include <windows.h>

#include <functional>
#include <memory>

#include "platform/grid_cells.h"
#include "win32/handles.h"
#include "win32/owned_window.h"
#include "win32/string_grid.h"

namespace vantrel::win32 {

class Taddentriesfrm : public OwnedWindow {
 public:
  static constexpr int kClientWidth = 512;
  static constexpr int kClientHeight = 508;
  // Not IDOK or IDCANCEL: Enter and Escape press neither button.
  static constexpr int kGridId = 200;
  static constexpr int kOkId = 201;
  static constexpr int kCancelId = 202;
  static constexpr int kInfoId = 203;

  // A hidden dialog owned by `owner` (the main window), on these cells.
  Taddentriesfrm(HWND owner, GridCells& cells);
  ~Taddentriesfrm() override;
  Taddentriesfrm(const Taddentriesfrm&) = delete;
  Taddentriesfrm& operator=(const Taddentriesfrm&) = delete;

  // Places the dialog centred over its owner and clears EntriesAccepted.
  void FormCreate();
  // 0: add mode; any other value: edit mode, with the hint shown.
  void Forminit(int mode);
  // Shows the dialog and returns once it has closed; the owner takes no
  // input meanwhile. `onShown` runs once the dialog is up (tests drive it).
  // Should the loop itself fail, the unexpected-error box shows and the
  // dialog ends as if cancelled, the owner enabled again.
  void ShowModal(const std::function<void(HWND)>& onShown = {});

  void btncloseClick();
  void btncancelClick();
  bool EntriesAccepted() const { return cells_.EntriesAccepted(); }
  bool Closed() const { return closed_; }

  // What the modal loop does with each message; tests that show the dialog
  // without the loop pump their messages through it.
  void DispatchDialogMessage(MSG& message);
  void Show();

  StringGrid& grid() { return *grid_; }
  HWND btnclose() const { return btnclose_; }
  HWND btncancel() const { return btncancel_; }
  HWND lblinfo() const { return lblinfo_; }

 private:
  void WindowGone() override { closed_ = true; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCommand(int id, int code);
  void CreateControls();
  void RunModalLoop();

  GridCells& cells_;
  HWND owner_;
  HWND btnclose_ = nullptr;
  HWND btncancel_ = nullptr;
  HWND lblinfo_ = nullptr;
  std::unique_ptr<StringGrid> grid_;
  UniqueFont font_;
  bool closed_ = false;
  std::function<void(HWND)> onShown_;
};

// The dialog while one exists, else null.
extern Taddentriesfrm* addentriesfrm;

}  // namespace vantrel::win32
