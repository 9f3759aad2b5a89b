#pragma once
// The program's message boxes: its title, the modal box of the user-interface
// seam and the unexpected-error box that every boundary with Windows shows.
#include <windows.h>

#include <string>

namespace vantrel::win32 {

inline constexpr const char* kApplicationTitle = "Vantrel";

// A modal box titled with the application title. The text is UTF-8, so a
// path of any folder shows whole; MessageBoxW's result.
int ShowMessage(HWND owner, const std::string& text, UINT style);

// Shows the unexpected-error box, over `owner`'s top-level window, for the
// exception being handled. Call only from a catch block.
void ShowUnexpectedError(HWND owner) noexcept;

}  // namespace vantrel::win32
