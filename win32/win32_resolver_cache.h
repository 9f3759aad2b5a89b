#pragma once
// The DNS client's cache, flushed through dnsapi.dll from the system folder.
#include "platform/resolver_cache.h"

namespace vantrel::win32 {

class Win32ResolverCache : public ResolverCache {
 public:
  void Flush() override { TryFlush(); }
  // True when the DNS client was reached and reported the cache flushed.
  static bool TryFlush();
};

}  // namespace vantrel::win32
