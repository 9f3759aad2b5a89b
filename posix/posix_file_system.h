#pragma once
// Linux stand-in of the file-system seam, for native tests and benchmarks.
// Windows attributes map onto the mode bits: read-only means no write
// permission bits, the folder bit means a directory, and regular files carry
// the archive bit. Locks between programs have no equivalent here, and a
// file marked for deletion goes as it is closed (by its name, still held
// open: there is no other way here), but not when the process is killed.
#include "platform/file_system.h"

namespace vantrel {

class PosixFileSystem : public FileSystem {
 public:
  std::uint32_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) override;
  bool ProbeWritable(const std::string& path, std::string& error) override;
  std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::string& error) override;
  std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                std::string& error) override;
  // A rename; into a free name, one that refuses a taken name.
  bool ReplaceWith(const std::string& target, const std::string& replacement,
                   const std::function<bool()>& release, Placement placement,
                   std::uint32_t attributes, ReplaceFailure& failure) override;
  bool RemoveFile(const std::string& path) override;
  std::vector<std::string> FindFiles(const std::string& folder, const std::string& prefix,
                                     const std::string& suffix) override;
  // Who holds a file open cannot be told here: only its age counts.
  bool RemoveAbandoned(const std::string& path, const std::string& fresh,
                       std::chrono::seconds quiet) override;
  // Linux has no sharing modes: the file is opened for reading only.
  std::unique_ptr<ReadableFile> OpenExclusive(const std::string& path, std::string& error) override;
};

}  // namespace vantrel
