#include "win32/win32_user_interface.h"

#include <commdlg.h>

#include <vector>

#include "win32/addentries.h"
#include "win32/message_box.h"
#include "win32/wide_text.h"

namespace vantrel::win32 {
namespace {

// Big enough for any path Windows can hand back through the dialogs.
constexpr DWORD kFileNameCapacity = 32768;

UINT_PTR CALLBACK ScriptedDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hook, GWLP_USERDATA, reinterpret_cast<const OPENFILENAMEW*>(lParam)->lCustData);
  } else if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_INITDONE) {
    auto* script = reinterpret_cast<Win32UserInterface::DialogScript*>(
        GetWindowLongPtrW(hook, GWLP_USERDATA));
    // Windows calls this hook: a failing script shows the box, not a crash.
    try {
      if (script != nullptr && *script) (*script)(GetParent(hook));
    } catch (...) {
      ShowUnexpectedError(hook);
    }
  }
  return 0;
}

}  // namespace

std::string DialogFilter(const std::string& filter) {
  std::string result = filter;
  for (char& c : result) {
    if (c == '|') c = '\0';
  }
  result.push_back('\0');
  result.push_back('\0');
  return result;
}

void Win32UserInterface::ShowError(const std::string& text) {
  ShowMessage(owner_, text, MB_OK | MB_ICONERROR);
}

void Win32UserInterface::ShowInformation(const std::string& text) {
  ShowMessage(owner_, text, MB_OK | MB_ICONINFORMATION);
}

bool Win32UserInterface::Confirm(const std::string& text) {
  return ShowMessage(owner_, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The dialogs run on UTF-16, so they offer and return names of any folder;
// the title and the filter are the program's own ANSI texts.
bool Win32UserInterface::Execute(FileDialog& dialog) {
  const std::wstring filter = WideFromAnsi(DialogFilter(dialog.filter));
  const std::wstring title = WideFromAnsi(dialog.title);
  const std::wstring initialFolder = WideFromUtf8(dialog.initialFolder);
  const std::wstring offered = WideFromUtf8(dialog.fileName);
  std::vector<wchar_t> fileName(kFileNameCapacity, L'\0');
  offered.copy(fileName.data(), fileName.size() - 1);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner_;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = fileName.data();
  ofn.nMaxFile = kFileNameCapacity;
  ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  ofn.lpstrTitle = title.c_str();
  ofn.lpstrDefExt = nullptr;  // the name is used exactly as typed
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING |
              OFN_NOCHANGEDIR;
  if (dialog.kind == FileDialog::Kind::Open) ofn.Flags |= OFN_FILEMUSTEXIST;
  if (dialogScript_) {
    ofn.Flags |= OFN_ENABLEHOOK;
    ofn.lpfnHook = ScriptedDialogHook;
    ofn.lCustData = reinterpret_cast<LPARAM>(&dialogScript_);
  }

  const BOOL chosen = dialog.kind == FileDialog::Kind::Open ? GetOpenFileNameW(&ofn)
                                                             : GetSaveFileNameW(&ofn);
  if (!chosen) return false;
  dialog.fileName = Utf8FromWide(fileName.data());
  return true;
}

void Win32UserInterface::SetBusyCursor(bool busy) {
  busy_ = busy;
  // Show the change at once, not only when the mouse next moves.
  SetCursor(LoadCursorA(nullptr, busy ? IDC_WAIT : IDC_ARROW));
  if (!busy) {
    POINT pointer;
    if (GetCursorPos(&pointer)) SetCursorPos(pointer.x, pointer.y);
  }
}

void Win32UserInterface::ShowEntryGrid(GridCells& cells) {
  Taddentriesfrm dialog(owner_, cells);
  dialog.FormCreate();
  dialog.Forminit(cells.EditMode() ? 1 : 0);
  dialog.ShowModal(dialogScript_);
}

bool Win32UserInterface::ApplyBusyCursor() const {
  if (!busy_) return false;
  SetCursor(LoadCursorA(nullptr, IDC_WAIT));
  return true;
}

}  // namespace vantrel::win32
