/*
 * Decides whether a path names anything other than a folder, from a single attribute read.
 */
#include "hostsfile/existence.h"

namespace vantrel {

bool PathExists(FileSystem& files, const std::string& path) {
  const std::uint32_t attributes = files.GetAttributes(path);
  return attributes != kInvalidFileAttributes && (attributes & kAttributeDirectory) == 0;
}

}  // namespace vantrel
