#include "win32/file_api.h"

namespace vantrel::win32 {
namespace {

// ERROR_SUCCESS when a call that reports through GetLastError succeeded.
DWORD CodeOf(BOOL succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

}  // namespace

DWORD WindowsFileApi::Open(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                           DWORD flags, UniqueHandle& file) {
  HANDLE handle = CreateFileA(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
  const DWORD code = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  file.reset(handle);
  return code;
}

DWORD WindowsFileApi::GetAttributes(const std::string& path, DWORD& attributes) {
  attributes = GetFileAttributesA(path.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
}

DWORD WindowsFileApi::SetAttributes(const std::string& path, DWORD attributes) {
  return CodeOf(SetFileAttributesA(path.c_str(), attributes));
}

DWORD WindowsFileApi::Replace(const std::string& target, const std::string& replacement,
                              const std::string& backup) {
  return CodeOf(ReplaceFileA(target.c_str(), replacement.c_str(), backup.c_str(),
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr));
}

DWORD WindowsFileApi::Move(const std::string& from, const std::string& to) {
  return CodeOf(
      MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

DWORD WindowsFileApi::Delete(const std::string& path) { return CodeOf(DeleteFileA(path.c_str())); }

}  // namespace vantrel::win32
