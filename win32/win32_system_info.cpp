/*
 * Reads the system folder, the executable's path and the desktop work area from the Windows API,
 * handing paths back as UTF-8.
 */
#include "win32/win32_system_info.h"

#include <windows.h>

#include "win32/wide_text.h"

namespace vantrel::win32 {

std::string Win32SystemInfo::SystemDirectory() {
  std::wstring folder(MAX_PATH, L'\0');
  UINT length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  if (length >= folder.size()) {  // too small: the result is the size needed
    folder.resize(length);
    length = GetSystemDirectoryW(folder.data(), static_cast<UINT>(folder.size()));
  }
  // A failed or still too short second call leaves the result empty.
  folder.resize(length < folder.size() ? length : 0);
  while (!folder.empty() && folder.back() == L'\\') folder.pop_back();
  return Utf8FromWide(folder);
}

std::string Win32SystemInfo::ExecutablePath() {
  // The module name can be longer than MAX_PATH; grow until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path);
    }
    // A result equal to the buffer size means the name was cut; doubling from 260 stops once a
    // buffer of 33280 is still full.
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

ScreenRect Win32SystemInfo::WorkArea() {
  RECT area{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
    // Without a work area, the whole primary screen counts.
    area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  return {area.left, area.top, area.right, area.bottom};
}

}  // namespace vantrel::win32
