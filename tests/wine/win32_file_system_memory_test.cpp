// Memory running out once a replace has begun. The Windows file system
// converts every name before anything moves, so neither a replace's
// recovery nor the steps after the new bytes are in place need memory. The
// target lies on a long path (520 UTF-16 units or more), whose conversion
// takes the heap; each allocation after the replace fails in turn.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwchar>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "folder_files_test.h"
#include "platform/safe_write.h"
#include "support/allocation_probe.h"
#include "support/fake_retry_clock.h"
#include "win32/wide_text.h"
#include "win32/win32_file_system.h"

namespace vantrel::win32 {
namespace {

using vantrel::testing::FailingAllocation;

// The real calls; once the replace has returned, the allocation after the
// next `allowed` ones fails. The replace may stop where
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 says it did (the old file parked, the
// new one still at its own name), and the new file may then refuse to move.
class MemoryFailingFileApi : public WindowsFileApi {
 public:
  std::size_t allowed = 0;
  bool stopsHalfway = false;
  bool newFileCannotMove = false;
  std::optional<FailingAllocation> failure;

  DWORD Replace(const wchar_t* target, const wchar_t* replacement, const wchar_t* backup) override {
    const DWORD code = stopsHalfway ? HalfReplace(target, backup)
                                    : WindowsFileApi::Replace(target, replacement, backup);
    failure.emplace(allowed);
    return code;
  }
  DWORD Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) override {
    if (newFileCannotMove && failure && std::wcsstr(from, L".tmp.old") == nullptr)
      return ERROR_WRITE_PROTECT;
    return WindowsFileApi::Move(from, to, ifTaken);
  }

 private:
  DWORD HalfReplace(const wchar_t* target, const wchar_t* backup) {
    const DWORD moved = WindowsFileApi::Move(target, backup, IfTaken::Fail);
    return moved == ERROR_SUCCESS ? DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2} : moved;
  }
};

class Win32FileSystemMemoryTest : public testing::FolderFilesTest {
 protected:
  // Three folders of 200 characters below the test's folder.
  void SetUp() override {
    std::string path = folder_;
    for (const char letter : {'a', 'b', 'c'}) {
      path += "\\" + std::string(200, letter);
      ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr)) << GetLastError();
      folders_.push_back(path);
    }
    target_ = path + "\\hosts";
    ASSERT_GE(WideFromUtf8(target_).size(), 520u);
  }
  void TearDown() override {
    for (const std::string& name : Names()) {
      const std::wstring path = WideFromUtf8(folders_.back() + "\\" + name);
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
    for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
      RemoveDirectoryW(WideFromUtf8(*folder).c_str());
    FolderFilesTest::TearDown();
  }

  // The names in the target's folder.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = WideFromUtf8(folders_.back() + "\\*");
    HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = Utf8FromWide(entry.cFileName);
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
  }
  std::string Target() const {
    std::string bytes, error;
    Win32FileSystem files;
    return files.ReadWholeFile(target_, bytes, error) ? bytes : "(unreadable: " + error + ")";
  }
  void PutTarget(const std::string& bytes, DWORD attributes) const {
    const std::wstring path = WideFromUtf8(target_);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    SetFileAttributesW(path.c_str(), attributes);
  }

  // Writes "new" over the target, with memory failing after `allowed`
  // allocations once the replace has returned. Whether it threw, and
  // whether the failure fired.
  struct Round {
    Outcome written = Outcome::Failure("not run");
    bool threw = false;
    bool fired = false;
  };
  Round Write(MemoryFailingFileApi& api) {
    vantrel::testing::FakeRetryClock clock;
    Win32FileSystem files(api, clock);
    Round round;
    try {
      round.written = WriteFileSafely(files, target_, "new\r\n");
    } catch (const std::bad_alloc&) {
      round.threw = true;
    }
    round.fired = api.failure && api.failure->Fired();
    api.failure.reset();
    return round;
  }

  std::vector<std::string> folders_;
  std::string target_;
};

constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// The attributes go back on the target and the old bytes' backup goes,
// without a byte of memory: the write has succeeded, and says so.
TEST_F(Win32FileSystemMemoryTest, AfterTheReplaceNothingFailsForWantOfMemory) {
  for (std::size_t allowed = 0;; ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    PutTarget("old\r\n", kHiddenSystem);
    MemoryFailingFileApi api;
    api.allowed = allowed;
    const Round round = Write(api);
    EXPECT_FALSE(round.threw);
    EXPECT_TRUE(round.written.succeeded) << round.written.error;
    EXPECT_EQ(Target(), "new\r\n");
    EXPECT_EQ(GetFileAttributesW(WideFromUtf8(target_).c_str()),
              kHiddenSystem | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(Names(), std::vector<std::string>{"hosts"});
    if (!round.fired) break;
  }
}

// The one moment the target's name is free: the new file moves into it, or
// else the old one back, without a byte of memory. The target is never left
// missing, and a write that put the new bytes in place has succeeded.
TEST_F(Win32FileSystemMemoryTest, AReplaceThatStopsHalfwayIsRecoveredWithoutMemory) {
  for (const bool newFileCannotMove : {false, true}) {
    for (std::size_t allowed = 0;; ++allowed) {
      SCOPED_TRACE(std::string(newFileCannotMove ? "old file back" : "new file in place") +
                   ", allocations allowed: " + std::to_string(allowed));
      PutTarget("old\r\n", FILE_ATTRIBUTE_ARCHIVE);
      MemoryFailingFileApi api;
      api.allowed = allowed;
      api.stopsHalfway = true;
      api.newFileCannotMove = newFileCannotMove;
      const Round round = Write(api);
      EXPECT_EQ(Target(), newFileCannotMove ? "old\r\n" : "new\r\n");
      EXPECT_EQ(Names(), std::vector<std::string>{"hosts"});
      if (!newFileCannotMove) {
        EXPECT_FALSE(round.threw);
        EXPECT_TRUE(round.written.succeeded) << round.written.error;
      } else {
        // Only the failure's text may be what memory was short for.
        EXPECT_FALSE(round.written.succeeded);
      }
      if (!round.fired) break;
    }
  }
}

}  // namespace
}  // namespace vantrel::win32
