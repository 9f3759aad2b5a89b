/*
 * Implements FileApi over the wide Windows file calls. Each method makes one call and turns its
 * result into ERROR_SUCCESS or the code GetLastError gives right after it; CodeOf does this for
 * the calls that return a BOOL.
 */
#include "win32/file_api.h"

namespace vantrel::win32 {
namespace {

// ERROR_SUCCESS when a call that reports through GetLastError succeeded.
DWORD CodeOf(BOOL succeeded) { return succeeded ? ERROR_SUCCESS : GetLastError(); }

}  // namespace

// The W calls, so that a name the ANSI code page cannot spell still reaches
// its file.

DWORD WindowsFileApi::Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                           DWORD flags, UniqueHandle& file) {
  HANDLE handle = CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
  // The code is read before `file` takes the handle, so nothing the reset does can change the last
  // error first.
  const DWORD code = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  file.reset(handle);
  return code;
}

DWORD WindowsFileApi::GetAttributes(const wchar_t* path, DWORD& attributes) {
  attributes = GetFileAttributesW(path);
  // On failure INVALID_FILE_ATTRIBUTES stays in `attributes`, as the interface promises.
  return attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
}

DWORD WindowsFileApi::SetAttributes(const wchar_t* path, DWORD attributes) {
  return CodeOf(SetFileAttributesW(path, attributes));
}

DWORD WindowsFileApi::Replace(const wchar_t* target, const wchar_t* replacement,
                              const wchar_t* backup) {
  return CodeOf(
      ReplaceFileW(target, replacement, backup, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr));
}

DWORD WindowsFileApi::Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) {
  // With IfTaken::Fail the existing-target flag is left out, so MoveFileExW refuses to overwrite;
  // write-through returns only once the move is flushed.
  const DWORD replace = ifTaken == IfTaken::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
  return CodeOf(MoveFileExW(from, to, replace | MOVEFILE_WRITE_THROUGH));
}

DWORD WindowsFileApi::Delete(const wchar_t* path) { return CodeOf(DeleteFileW(path)); }

}  // namespace vantrel::win32
