#pragma once
// Resolver-cache seam: the system's DNS client may go on answering from its
// cache after the hosts file changed; flushing it makes a written hosts file
// take effect at once.
namespace vantrel {

class ResolverCache {
 public:
  virtual ~ResolverCache() = default;
  // Best effort: a failure changes nothing and is not reported.
  virtual void Flush() = 0;
};

// For platforms wired up without a cache to flush (tests of other commands).
class NoResolverCache final : public ResolverCache {
 public:
  void Flush() override {}
};

// One shared instance; it holds no state.
inline ResolverCache& NoResolverCacheToFlush() {
  static NoResolverCache none;
  return none;
}

}  // namespace vantrel
