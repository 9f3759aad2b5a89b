#include "win32/win32_resolver_cache.h"

#include <windows.h>

#include "win32/handles.h"

namespace vantrel::win32 {

bool Win32ResolverCache::TryFlush() {
  // Never imported: the program runs elevated, and only the system folder's
  // copy may be loaded, whatever lies beside the executable.
  const UniqueModule dnsapi(LoadLibraryExW(L"dnsapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!dnsapi) return false;
  using FlushFn = BOOL(WINAPI*)();
  const auto flush = reinterpret_cast<FlushFn>(
      reinterpret_cast<void*>(GetProcAddress(dnsapi.get(), "DnsFlushResolverCache")));
  return flush != nullptr && flush() != FALSE;
}

}  // namespace vantrel::win32
