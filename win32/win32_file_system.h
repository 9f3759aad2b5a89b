#pragma once
// The file-system seam on the Windows API. Sharing conflicts caused by a
// scanner or the DNS client holding a file for a moment are retried a few
// times within a fraction of a second before they count as failures.
#include <string>

#include "platform/file_system.h"

namespace vantrel::win32 {

class Win32FileSystem : public FileSystem {
 public:
  std::uint32_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) override;
  bool ProbeWritable(const std::string& path, std::string& error) override;
  std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::string& error) override;
  bool ReplaceWith(const std::string& target, const std::string& replacement,
                   std::string& error) override;
  bool RemoveFile(const std::string& path) override;
  std::unique_ptr<ReadableFile> OpenExclusive(const std::string& path, std::string& error) override;
};

// The system's description of an error code, without its trailing line break.
std::string SystemErrorText(unsigned long code);

}  // namespace vantrel::win32
