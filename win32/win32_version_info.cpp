#include "win32/win32_version_info.h"

#include <windows.h>

#include "platform/version_resource.h"
#include "win32/wide_text.h"

namespace vantrel::win32 {
namespace {

// Spelled out: winver.h, which names them, is left out by WIN32_LEAN_AND_MEAN.
constexpr WORD kVersionResourceId = 1;  // VS_VERSION_INFO
constexpr WORD kVersionResourceType = 16;  // RT_VERSION

std::span<const unsigned char> OwnVersionResource() {
  // Resources live in the mapped image: nothing here needs releasing.
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(kVersionResourceId),
                              MAKEINTRESOURCEA(kVersionResourceType));
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (bytes == nullptr) return {};
  return {static_cast<const unsigned char*>(bytes), SizeofResource(module, found)};
}

}  // namespace

Win32VersionInfo::Win32VersionInfo() : resource_(OwnVersionResource()) {}

// The value in the ANSI code page, as the rest of the program's text is.
std::string Win32VersionInfo::Get(const std::string& key) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide text is UTF-16");
  const std::u16string value = VersionResource(resource_).FindString(key);
  return AnsiFromWide(std::wstring_view(reinterpret_cast<const wchar_t*>(value.data()), value.size()));
}

}  // namespace vantrel::win32
