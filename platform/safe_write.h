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

// The attribute set an existing target carries after the write: its own,
// with the archive bit that marks new content for the next backup, or the
// archive bit alone, for a file that stands on its own (a new backup keeps
// none of the hidden, system or read-only bits of the old one it replaces).
enum class TargetAttributes { Kept, ArchiveOnly };

// Replaces (or creates) `target` with exactly `bytes`. An existing target
// keeps its attribute set. A failure reads "Cannot create file \"target\".
// <system text>" when the target cannot be written or replaced, and "Stream
// write error" when writing fails; either way the old target is untouched and
// no temporary file is left behind, not even by a process killed before the
// replace. Two failures leave something else, and say so in the outcome: a
// target that was not there as the write began is never put over a file
// that another program created meanwhile (`targetTaken`: that file stays);
// a replace that stops halfway and can put neither file in place leaves
// both, the target missing and its old bytes in `oldFileParkedAs` (see
// FileSystem::ReplaceWith).
// Once the new bytes are in place the write has succeeded: nothing after
// that reports a failure or throws. Then temporary files that a power cut
// left in the target's folder go (see the sweep's rule in safe_write.cpp).
Outcome WriteFileSafely(FileSystem& files, const std::string& target, std::string_view bytes);

// The same, with the bytes written by `writeContent`, which returns false as
// soon as a write falls short. An exception it throws (out of memory) leaves
// the same way, after the temporary file is gone.
Outcome WriteFileSafely(FileSystem& files, const std::string& target,
                        const std::function<bool(WritableFile&)>& writeContent,
                        TargetAttributes attributes = TargetAttributes::Kept);

// The name under which a file system's replace parks the replaced target
// beside `replacement` until the new bytes are in place: the replacement's
// name + ".old" at attempt 0, and + ".old1", ".old2" ... at the later
// attempts that a taken name needs. The leftover sweep never removes it.
std::string ParkedName(const std::string& replacement, unsigned attempt);

}  // namespace vantrel
