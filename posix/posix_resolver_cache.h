#pragma once
// Linux stand-in of the resolver cache: glibc reads /etc/hosts afresh and
// keeps no cache of it, so there is nothing to flush.
#include "platform/resolver_cache.h"

namespace vantrel {

class PosixResolverCache : public ResolverCache {
 public:
  void Flush() override {}
};

}  // namespace vantrel
