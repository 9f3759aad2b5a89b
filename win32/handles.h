#pragma once
// RAII owners for the Win32 handles, modules and GDI objects the program creates.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace vantrel::win32 {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const {
    if (object != nullptr) DeleteObject(object);
  }
};
template <class T>
using UniqueGdi = std::unique_ptr<std::remove_pointer_t<T>, GdiObjectDeleter>;
using UniqueFont = UniqueGdi<HFONT>;
using UniqueBrush = UniqueGdi<HBRUSH>;
using UniqueBitmap = UniqueGdi<HBITMAP>;

struct KernelHandleDeleter {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using UniqueHandle = std::unique_ptr<void, KernelHandleDeleter>;

struct ModuleDeleter {
  void operator()(HMODULE module) const {
    if (module != nullptr) FreeLibrary(module);
  }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

struct FindHandleDeleter {
  void operator()(HANDLE handle) const {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) FindClose(handle);
  }
};
using UniqueFind = std::unique_ptr<void, FindHandleDeleter>;

// Arial at the given character height (negative: the height without the
// internal leading), ANSI character set.
inline UniqueFont MakeArial(int height, bool bold, bool underlined = false) {
  return UniqueFont(CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                                underlined ? TRUE : FALSE, FALSE, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, "Arial"));
}

}  // namespace vantrel::win32
