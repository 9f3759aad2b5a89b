// The real flush: dnsapi.dll from the system folder, DnsFlushResolverCache
// found and answered (Wine's DNS client says it flushed).
#include <gtest/gtest.h>

#include "win32/win32_resolver_cache.h"

namespace vantrel::win32 {
namespace {

TEST(Win32ResolverCache, ReachesTheSystemsDnsClient) { EXPECT_TRUE(Win32ResolverCache::TryFlush()); }

}  // namespace
}  // namespace vantrel::win32
