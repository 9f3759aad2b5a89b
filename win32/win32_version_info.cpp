#include "win32/win32_version_info.h"

#include <windows.h>

#include "platform/version_resource.h"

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

// The value in the ANSI code page, as the rest of the program's text is.
std::string ToAnsi(const std::u16string& text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string ansi(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide, length, ansi.data(), size, nullptr, nullptr);
  return ansi;
}

}  // namespace

Win32VersionInfo::Win32VersionInfo() : resource_(OwnVersionResource()) {}

std::string Win32VersionInfo::Get(const std::string& key) {
  return ToAnsi(VersionResource(resource_).FindString(key));
}

}  // namespace vantrel::win32
