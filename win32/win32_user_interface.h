#pragma once
// Message boxes, the common file dialogs and the program-wide busy cursor.
#include <windows.h>

#include <functional>
#include <string>

#include "platform/user_interface.h"

namespace vantrel::win32 {

// "Description|pattern|..." as the common dialogs want it: NUL-separated,
// ending in two NULs.
std::string DialogFilter(const std::string& filter);

class Win32UserInterface : public UserInterface {
 public:
  // Owner of the modal boxes and dialogs; set once the main window exists.
  void SetOwner(HWND owner) { owner_ = owner; }

  void ShowError(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool Execute(FileDialog& dialog) override;
  void SetBusyCursor(bool busy) override;
  void ShowEntryGrid(GridCells& cells) override;

  bool Busy() const { return busy_; }
  // For WM_SETCURSOR: true when it set the hourglass.
  bool ApplyBusyCursor() const;

  // Lets tests drive the real file dialogs and the entry grid dialog: called
  // with the dialog's window once it is ready. Null in the program.
  using DialogScript = std::function<void(HWND dialog)>;
  void SetDialogScript(DialogScript script) { dialogScript_ = std::move(script); }

 private:
  HWND owner_ = nullptr;
  bool busy_ = false;
  DialogScript dialogScript_;
};

}  // namespace vantrel::win32
