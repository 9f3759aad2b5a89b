// Feeds arbitrary bytes to the version-resource reader: it must never read
// outside them, whatever lengths the tree claims.
#include <cstddef>
#include <cstdint>

#include "platform/version_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const vantrel::VersionResource resource({data, size});
  resource.TranslationBlock();
  resource.FindString("ProductName");
  resource.FindString("Website");
  return 0;
}
