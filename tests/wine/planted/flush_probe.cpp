// Flushes the DNS client's cache the way Vantrel does, started beside a
// planted dnsapi.dll. Exit code 0 when the system's DNS client answered.
#include "win32/win32_resolver_cache.h"

int main() { return vantrel::win32::Win32ResolverCache::TryFlush() ? 0 : 1; }
