#pragma once
// Copying files byte for byte between the hosts file and its backups.
#include <string>

#include "platform/file_system.h"

namespace vantrel {

// The name a backup is written under: `chosen` with its extension (from the
// last "." after the last "\" or ":") replaced by ".hfb", or with ".hfb"
// appended when it has none.
std::string BackupFileName(const std::string& chosen);

// How a copy ended; each failure has its own message in the commands.
enum class CopyResult {
  Copied,
  SourceUnreadable,  // the source could not be opened
  TargetUnwritable,  // the target could not be created or replaced
  CopyFailed,        // a short read or a failed write
  TargetTaken,       // no target was there, and another program's file took
                     // its name meanwhile: that file was left as it is
};

// Copies every byte of `source` into a new file beside `target`, which then
// takes `target`'s place in one step; an existing target keeps its attribute
// set. Both files are held with no sharing meanwhile. On any failure the
// target is as it was and no new file remains, except as WriteFileSafely
// says: when the target is left missing, `oldFileParkedAs` (if given) gets
// the name of the file that holds its old bytes.
CopyResult CopyFileSafely(FileSystem& files, const std::string& source, const std::string& target,
                          std::string* oldFileParkedAs = nullptr);

// Copies the hosts file to `backupName`. The backup is a file of its own with
// normal attributes, whatever the backup it replaces carried.
CopyResult WriteBackup(FileSystem& files, const std::string& hostsPath,
                       const std::string& backupName);

}  // namespace vantrel
