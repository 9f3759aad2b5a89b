#pragma once
// The DNS client's cache, flushed through dnsapi.dll from the system folder.
#include <windows.h>

#include "platform/resolver_cache.h"

namespace vantrel::win32 {

class Win32ResolverCache : public ResolverCache {
 public:
  // LoadLibraryExW, or a test's loader in its place.
  using LoadLibraryFn = HMODULE(WINAPI*)(LPCWSTR name, HANDLE reserved, DWORD flags);

  Win32ResolverCache() = default;
  explicit Win32ResolverCache(LoadLibraryFn load) : load_(load) {}

  void Flush() override { TryFlush(load_); }
  // True when the DNS client was reached and reported the cache flushed.
  static bool TryFlush(LoadLibraryFn load = LoadLibraryExW);

 private:
  LoadLibraryFn load_ = LoadLibraryExW;
};

}  // namespace vantrel::win32
