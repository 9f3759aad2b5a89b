#include "hostsfile/protection.h"

namespace vantrel {

bool SetReadOnlyFlag(FileSystem& files, const std::string& path, bool protect) {
  const std::uint32_t attributes = files.GetAttributes(path);
  if (attributes == kInvalidFileAttributes) return false;
  const std::uint32_t changed =
      protect ? attributes | kAttributeReadOnly : attributes & ~kAttributeReadOnly;
  return files.SetAttributes(path, changed);
}

}  // namespace vantrel
