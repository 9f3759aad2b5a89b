#pragma once
// The Windows file calls whose error codes decide what the file system does
// next: wait for a holder, recover a half-done replace, or give up. Each
// returns ERROR_SUCCESS or the error code. Tests put their own in its place
// to reach answers a real disk rarely gives.
//
// Paths arrive as UTF-16, converted once by the caller (WidePath): the calls
// themselves need no memory, so that a replace's recovery and every step
// after the new bytes are in place work when memory has run out.
#include <windows.h>

#include "win32/handles.h"

namespace vantrel::win32 {

// What a move does when `to` names a file already.
enum class IfTaken {
  Replace,  // the file there goes
  Fail,     // nothing moves: ERROR_ALREADY_EXISTS
};

class FileApi {
 public:
  virtual ~FileApi() = default;
  // CreateFileW with no security attributes and no template.
  virtual DWORD Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition,
                     DWORD flags, UniqueHandle& file) = 0;
  // INVALID_FILE_ATTRIBUTES in `attributes` when the code is not ERROR_SUCCESS.
  virtual DWORD GetAttributes(const wchar_t* path, DWORD& attributes) = 0;
  virtual DWORD SetAttributes(const wchar_t* path, DWORD attributes) = 0;
  // ReplaceFileW, keeping the replaced file under `backup`.
  virtual DWORD Replace(const wchar_t* target, const wchar_t* replacement,
                        const wchar_t* backup) = 0;
  // MoveFileExW, written through to the disk.
  virtual DWORD Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) = 0;
  virtual DWORD Delete(const wchar_t* path) = 0;
};

// The real calls.
class WindowsFileApi : public FileApi {
 public:
  DWORD Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
             UniqueHandle& file) override;
  DWORD GetAttributes(const wchar_t* path, DWORD& attributes) override;
  DWORD SetAttributes(const wchar_t* path, DWORD attributes) override;
  DWORD Replace(const wchar_t* target, const wchar_t* replacement, const wchar_t* backup) override;
  DWORD Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) override;
  DWORD Delete(const wchar_t* path) override;
};

}  // namespace vantrel::win32
