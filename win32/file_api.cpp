#include "win32/file_api.h"

#include "win32/wide_text.h"

namespace vantrel::win32 {
namespace {

// ERROR_SUCCESS when a call that reports through GetLastError succeeded.
DWORD CodeOf(BOOL succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

}  // namespace

// Paths arrive as UTF-8 and go to the W calls as UTF-16, so a name that the
// ANSI code page cannot spell still reaches its file. Each is converted
// before the call, so nothing runs between the call and GetLastError.

DWORD WindowsFileApi::Open(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                           DWORD flags, UniqueHandle& file) {
  const WidePath widePath(path);
  HANDLE handle = CreateFileW(widePath.c_str(), access, share, nullptr, disposition, flags, nullptr);
  const DWORD code = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  file.reset(handle);
  return code;
}

DWORD WindowsFileApi::GetAttributes(const std::string& path, DWORD& attributes) {
  const WidePath widePath(path);
  attributes = GetFileAttributesW(widePath.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
}

DWORD WindowsFileApi::SetAttributes(const std::string& path, DWORD attributes) {
  const WidePath widePath(path);
  return CodeOf(SetFileAttributesW(widePath.c_str(), attributes));
}

DWORD WindowsFileApi::Replace(const std::string& target, const std::string& replacement,
                              const std::string& backup) {
  const WidePath wideTarget(target);
  const WidePath wideReplacement(replacement);
  const WidePath wideBackup(backup);
  return CodeOf(ReplaceFileW(wideTarget.c_str(), wideReplacement.c_str(), wideBackup.c_str(),
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr));
}

DWORD WindowsFileApi::Move(const std::string& from, const std::string& to) {
  const WidePath wideFrom(from);
  const WidePath wideTo(to);
  return CodeOf(MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

DWORD WindowsFileApi::Delete(const std::string& path) {
  const WidePath widePath(path);
  return CodeOf(DeleteFileW(widePath.c_str()));
}

}  // namespace vantrel::win32
