#include "win32/win32_resolver_cache.h"

#include <cwchar>

#include "win32/handles.h"

namespace vantrel::win32 {
namespace {

// The system folder's copy of `name`, never another: the program runs
// elevated, often from a Downloads folder. Windows 7 without its loader
// update (which also lacks SetDefaultDllDirectories, see winmain.cpp) refuses
// the search flag as an invalid parameter; the full path then names the
// copy, and the altered search has its own imports looked for beside it
// rather than beside the executable.
UniqueModule LoadFromSystemFolder(const wchar_t* name, Win32ResolverCache::LoadLibraryFn load) {
  if (HMODULE module = load(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return UniqueModule(module);
  if (GetLastError() != ERROR_INVALID_PARAMETER) return nullptr;
  wchar_t path[MAX_PATH];
  const std::size_t folder = GetSystemDirectoryW(path, MAX_PATH);
  if (folder == 0 || folder + 1 + std::wcslen(name) >= MAX_PATH) return nullptr;
  path[folder] = L'\\';
  std::wcscpy(path + folder + 1, name);
  return UniqueModule(load(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace

bool Win32ResolverCache::TryFlush(LoadLibraryFn load) {
  // Never imported, so that only the system folder's copy is ever loaded.
  const UniqueModule dnsapi = LoadFromSystemFolder(L"dnsapi.dll", load);
  if (!dnsapi) return false;
  using FlushFn = BOOL(WINAPI*)();
  const auto flush = reinterpret_cast<FlushFn>(
      reinterpret_cast<void*>(GetProcAddress(dnsapi.get(), "DnsFlushResolverCache")));
  return flush != nullptr && flush() != FALSE;
}

}  // namespace vantrel::win32
