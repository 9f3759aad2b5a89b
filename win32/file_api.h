#pragma once
// The Windows file calls whose error codes decide what the file system does
// next: wait for a holder, recover a half-done replace, or give up. Each
// returns ERROR_SUCCESS or the error code. Tests put their own in its place
// to reach answers a real disk rarely gives.
#include <windows.h>

#include <string>

#include "win32/handles.h"

namespace vantrel::win32 {

class FileApi {
 public:
  virtual ~FileApi() = default;
  // CreateFileW with no security attributes and no template.
  virtual DWORD Open(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags, UniqueHandle& file) = 0;
  // INVALID_FILE_ATTRIBUTES in `attributes` when the code is not ERROR_SUCCESS.
  virtual DWORD GetAttributes(const std::string& path, DWORD& attributes) = 0;
  virtual DWORD SetAttributes(const std::string& path, DWORD attributes) = 0;
  // ReplaceFileW, keeping the replaced file under `backup`.
  virtual DWORD Replace(const std::string& target, const std::string& replacement,
                        const std::string& backup) = 0;
  // MoveFileExW over an existing `to`, written through to the disk.
  virtual DWORD Move(const std::string& from, const std::string& to) = 0;
  virtual DWORD Delete(const std::string& path) = 0;
};

// The real calls.
class WindowsFileApi : public FileApi {
 public:
  DWORD Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
             UniqueHandle& file) override;
  DWORD GetAttributes(const std::string& path, DWORD& attributes) override;
  DWORD SetAttributes(const std::string& path, DWORD attributes) override;
  DWORD Replace(const std::string& target, const std::string& replacement,
                const std::string& backup) override;
  DWORD Move(const std::string& from, const std::string& to) override;
  DWORD Delete(const std::string& path) override;
};

}  // namespace vantrel::win32
