#pragma once
// Stamping a file's last-write time, as a file system whose clock is that far
// off the local one would, or as if it had been written long ago.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "win32/wide_text.h"

namespace vantrel::win32::testing {

// `path` (UTF-8) last written `offset` from now; negative is before now.
inline void SetLastWritten(const std::string& path, std::chrono::seconds offset) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
  time.QuadPart += static_cast<ULONGLONG>(offset.count() * 10'000'000);
  const FILETIME stamp{time.LowPart, time.HighPart};
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp)) << path;
  CloseHandle(file);
}

}  // namespace vantrel::win32::testing
