#pragma once
// Protection of a file: its read-only attribute and nothing else.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace vantrel {

// Sets (protect) or clears the read-only bit of `path`, keeping every other
// bit as read, and writes the whole set back even when the bit already had
// that value. Works on folders too. False when the attributes could not be
// read or written.
bool SetReadOnlyFlag(FileSystem& files, const std::string& path, bool protect);

// Before replacing an existing file: remembers its whole attribute set, then
// clears its protection. Nothing when either step failed. Writing the
// remembered set back afterwards, whatever became of the replacement, leaves
// a protected file protected.
std::optional<std::uint32_t> UnprotectRemembering(FileSystem& files, const std::string& path);

}  // namespace vantrel
