#include "hostsfile/backup.h"

#include <memory>
#include <new>
#include <utility>

#include "platform/safe_write.h"
#include "platform/windows_path.h"

namespace vantrel {

std::string BackupFileName(const std::string& chosen) { return ReplaceExtension(chosen, ".hfb"); }

namespace {

CopyResult CopyThroughTemporary(FileSystem& files, const std::string& source,
                                const std::string& target, TargetAttributes attributes,
                                std::string* oldFileParkedAs) {
  std::string error;  // the commands word their own failures
  const std::unique_ptr<ReadableFile> from = files.OpenExclusive(source, error);
  if (!from) return CopyResult::SourceUnreadable;

  bool copyStarted = false;
  bool copied = false;
  Outcome written = WriteFileSafely(files, target, [&](WritableFile& to) {
    copyStarted = true;
    std::uint64_t size = 0;
    // Flushed here as well, so that a full disk counts as a failed copy and
    // not as a failed replacement.
    copied = from->Size(size) && from->CopyTo(to, size) && to.Flush();
    return copied;
  }, attributes);
  if (written) return CopyResult::Copied;
  if (oldFileParkedAs != nullptr) *oldFileParkedAs = std::move(written.oldFileParkedAs);
  if (written.targetTaken) return CopyResult::TargetTaken;
  return copyStarted && !copied ? CopyResult::CopyFailed : CopyResult::TargetUnwritable;
}

// Memory for the copy's buffer or names that cannot be had fails the copy
// like any other of its steps, so that the command still puts back what it
// changed before it reports. Once the copy is in place, nothing fails.
CopyResult CopySafely(FileSystem& files, const std::string& source, const std::string& target,
                      TargetAttributes attributes, std::string* oldFileParkedAs = nullptr) {
  try {
    return CopyThroughTemporary(files, source, target, attributes, oldFileParkedAs);
  } catch (const std::bad_alloc&) {
    return CopyResult::CopyFailed;
  }
}

}  // namespace

CopyResult CopyFileSafely(FileSystem& files, const std::string& source, const std::string& target,
                          std::string* oldFileParkedAs) {
  return CopySafely(files, source, target, TargetAttributes::Kept, oldFileParkedAs);
}

// The new backup is a file of its own, with none of the old one's hidden,
// system or read-only bits.
CopyResult WriteBackup(FileSystem& files, const std::string& hostsPath,
                       const std::string& backupName) {
  return CopySafely(files, hostsPath, backupName, TargetAttributes::ArchiveOnly);
}

}  // namespace vantrel
