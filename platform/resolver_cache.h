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

}  // namespace vantrel
