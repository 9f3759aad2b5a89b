/*
 * Changes only a file's read-only bit. The current attribute set is read first, so every other bit
 * is written back as it was. UnprotectRemembering builds on this to hand back the set as it stood
 * before the change.
 */
#include "hostsfile/protection.h"

namespace vantrel {

bool SetReadOnlyFlag(FileSystem& files, const std::string& path, bool protect) {
  const std::uint32_t attributes = files.GetAttributes(path);
  if (attributes == kInvalidFileAttributes) return false;
  const std::uint32_t changed =
      protect ? attributes | kAttributeReadOnly : attributes & ~kAttributeReadOnly;
  return files.SetAttributes(path, changed);
}

std::optional<std::uint32_t> UnprotectRemembering(FileSystem& files, const std::string& path) {
  const std::uint32_t remembered = files.GetAttributes(path);
  // The attributes are read twice: once here to remember them, and once more inside
  // SetReadOnlyFlag.
  if (remembered == kInvalidFileAttributes || !SetReadOnlyFlag(files, path, false))
    return std::nullopt;
  return remembered;
}

}  // namespace vantrel
