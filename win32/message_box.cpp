/*
 * Shows the program's message boxes through MessageBoxW, so UTF-8 text displays whole, and reports
 * the exception being handled.
 */
#include "win32/message_box.h"

#include "app/window_rules.h"
#include "win32/wide_text.h"

namespace vantrel::win32 {
namespace {

constexpr char kOutOfMemory[] = "Out of memory.";

}  // namespace

int ShowMessage(HWND owner, const std::string& text, UINT style) {
  return MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromAnsi(kApplicationTitle).c_str(),
                     style);
}

void ShowUnexpectedError(HWND owner) noexcept {
  std::string storage;
  const char* text = FailureText(storage);
  // A child control's handle is replaced by its top-level window, so the box covers the whole
  // window.
  const HWND root = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
  try {
    ShowMessage(root, text, MB_OK | MB_ICONERROR);
  } catch (...) {  // no memory left to convert the text
    // The narrow call needs no converted strings.
    MessageBoxA(root, kOutOfMemory, kApplicationTitle, MB_OK | MB_ICONERROR);
  }
}

}  // namespace vantrel::win32
