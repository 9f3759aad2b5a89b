#pragma once
// Writing a file the user cares about without ever leaving it truncated or
// half-written: the bytes go to a new file beside the target, which then
// takes the target's place in one step.
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/outcome.h"

namespace vantrel {

// Replaces (or creates) `target` with exactly `bytes`. An existing target
// keeps its attribute set. A failure reads "Cannot create file \"target\".
// <system text>" when the target cannot be written or replaced, and "Stream
// write error" when writing fails; either way the old target is untouched and
// no temporary file is left behind, not even by a process killed meanwhile.
// Temporary files that a power cut left in the target's folder go first.
Outcome WriteFileSafely(FileSystem& files, const std::string& target, std::string_view bytes);

// The same, with the bytes written by `writeContent`, which returns false as
// soon as a write falls short. An exception it throws (out of memory) leaves
// the same way, after the temporary file is gone.
Outcome WriteFileSafely(FileSystem& files, const std::string& target,
                        const std::function<bool(WritableFile&)>& writeContent);

}  // namespace vantrel
