// The Windows file system over Windows calls that answer as a test says:
// files held for a moment are waited for (on a clock of the test's own, so
// nothing really sleeps), and a replace that stops halfway is recovered.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "file_times.h"
#include "folder_files_test.h"
#include "platform/safe_write.h"
#include "support/fake_retry_clock.h"
#include "win32/win32_file_system.h"

namespace vantrel::win32 {
namespace {

using std::chrono::milliseconds;

enum class Call { Open, SetAttributes, Replace };

// The real calls, but one kind of them fails with `code` for its first
// `failures` attempts.
class ScriptedFileApi : public WindowsFileApi {
 public:
  Call failing = Call::Open;
  DWORD code = ERROR_SHARING_VIOLATION;
  int failures = 0;
  int attempts = 0;

  DWORD Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
             UniqueHandle& file) override {
    if (Fails(Call::Open)) return code;
    return WindowsFileApi::Open(path, access, share, disposition, flags, file);
  }
  DWORD SetAttributes(const wchar_t* path, DWORD attributes) override {
    if (Fails(Call::SetAttributes)) return code;
    return WindowsFileApi::SetAttributes(path, attributes);
  }
  DWORD Replace(const wchar_t* target, const wchar_t* replacement,
                const wchar_t* backup) override {
    if (Fails(Call::Replace)) return code;
    return WindowsFileApi::Replace(target, replacement, backup);
  }

 private:
  bool Fails(Call call) {
    if (call != failing) return false;
    return ++attempts <= failures;
  }
};

// Whether `path` is the name a replace parks the old file under.
bool IsParked(const wchar_t* path) { return std::wcsstr(path, L".tmp.old") != nullptr; }

// A recovery move that fails with `code` until the test's clock reaches `until`.
struct Refusal {
  DWORD code = ERROR_SUCCESS;
  milliseconds until = milliseconds::max();
};

// ReplaceFileW stopping where ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 says it
// did: the old file moved to the backup name, the new one still at its own.
// Moving either into place can then be refused; a hook runs once before the
// first move of the new file, another before the first of the old file
// (another program's turn while the old file waits).
class HalfReplacingFileApi : public WindowsFileApi {
 public:
  explicit HalfReplacingFileApi(RetryClock& clock) : clock_(clock) {}
  Refusal newFile, oldFile;
  std::function<void()> beforeNewFileMoves, beforeOldFileMoves;

  DWORD Replace(const wchar_t* target, const wchar_t*, const wchar_t* backup) override {
    const DWORD moved = WindowsFileApi::Move(target, backup, IfTaken::Fail);
    return moved == ERROR_SUCCESS ? DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT_2} : moved;
  }
  DWORD Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) override {
    const bool parked = IsParked(from);
    std::function<void()>& hook = parked ? beforeOldFileMoves : beforeNewFileMoves;
    if (hook) std::exchange(hook, nullptr)();
    const Refusal& refusal = parked ? oldFile : newFile;
    if (refusal.code != ERROR_SUCCESS && clock_.Now() < refusal.until) return refusal.code;
    return WindowsFileApi::Move(from, to, ifTaken);
  }

 private:
  RetryClock& clock_;
};

// The real calls, except that removing the replaced file's backup fails.
class BackupKeepingFileApi : public WindowsFileApi {
 public:
  DWORD Delete(const wchar_t* path) override {
    return IsParked(path) ? DWORD{ERROR_ACCESS_DENIED} : WindowsFileApi::Delete(path);
  }
};

class Win32FileSystemRetryTest : public testing::FolderFilesTest {
 protected:
  void EmptyTheFolder() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
      std::filesystem::remove(entry.path());
    }
  }
  // Each file's bytes by what it is: the target ("hosts"), a write's
  // temporary file, or a replaced target parked beside it.
  std::map<std::string, std::string> LeftInTheFolder() const {
    std::map<std::string, std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      const auto endsWith = [&](std::string_view end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
      };
      const std::string kind = endsWith(".tmp.old") ? "parked" : endsWith(".tmp") ? "temporary" : name;
      left[kind] = Get(name);
    }
    return left;
  }

  vantrel::testing::FakeRetryClock clock;
};

// Within the budget the holder lets go in time; far beyond it the failure is
// the one a single attempt gives, after about a second of growing pauses.
TEST_F(Win32FileSystemRetryTest, EachDecidingCallWaitsOutAHoldForAboutASecond) {
  const std::string busy = SystemErrorText(ERROR_SHARING_VIOLATION);
  struct Case {
    const char* name;
    Call call;
    int failures;
    bool succeeds;
  };
  for (const Case& c : {Case{"open, held briefly", Call::Open, 4, true},
                        Case{"open, held long", Call::Open, 1000, false},
                        Case{"attributes, held briefly", Call::SetAttributes, 9, true},
                        Case{"attributes, held long", Call::SetAttributes, 1000, false},
                        Case{"replace, held briefly", Call::Replace, 6, true},
                        Case{"replace, held long", Call::Replace, 1000, false}}) {
    SCOPED_TRACE(c.name);
    Put("hosts", "old\r\n");
    SetFileAttributesA(Path("hosts").c_str(), FILE_ATTRIBUTE_ARCHIVE);
    ScriptedFileApi api;
    api.failing = c.call;
    api.failures = c.failures;
    clock = {};
    Win32FileSystem files(api, clock);

    std::string error;
    bool succeeded = false;
    switch (c.call) {
      case Call::Open: {
        std::string bytes;
        succeeded = files.ReadWholeFile(Path("hosts"), bytes, error);
        if (succeeded) {
          EXPECT_EQ(bytes, "old\r\n");
        }
        break;
      }
      case Call::SetAttributes:
        succeeded = files.SetAttributes(Path("hosts"), FILE_ATTRIBUTE_READONLY);
        error = succeeded ? "" : busy;
        EXPECT_EQ(GetFileAttributesA(Path("hosts").c_str()) & FILE_ATTRIBUTE_READONLY,
                  succeeded ? DWORD{FILE_ATTRIBUTE_READONLY} : DWORD{0});
        SetFileAttributesA(Path("hosts").c_str(), FILE_ATTRIBUTE_NORMAL);
        break;
      case Call::Replace: {
        const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
        succeeded = written.succeeded;
        if (!succeeded) error = written.error;
        EXPECT_EQ(Get("hosts"), succeeded ? "new\r\n" : "old\r\n");
        EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file or backup left";
        break;
      }
    }
    EXPECT_EQ(succeeded, c.succeeds);
    if (c.succeeds) {
      EXPECT_EQ(api.attempts, c.failures + 1);
      EXPECT_LE(clock.Waited(), milliseconds(1000));
    } else {
      EXPECT_NE(error.find(busy), std::string::npos) << error;
      EXPECT_EQ(clock.Waited(), milliseconds(1000));
      EXPECT_EQ(api.attempts, 10);
    }
  }
}

TEST_F(Win32FileSystemRetryTest, AnyOtherErrorFailsAtOnce) {
  Put("hosts", "old\r\n");
  for (const Call call : {Call::Open, Call::SetAttributes}) {
    ScriptedFileApi api;
    api.failing = call;
    api.failures = 1000;
    api.code = ERROR_ACCESS_DENIED;
    clock = {};
    Win32FileSystem files(api, clock);
    std::string bytes, error;
    const bool succeeded = call == Call::Open ? files.ReadWholeFile(Path("hosts"), bytes, error)
                                              : files.SetAttributes(Path("hosts"), 0);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(api.attempts, 1);
    EXPECT_TRUE(clock.pauses.empty());
  }
}

// The one path on which the target's name is free for a while. Whichever
// file can move first takes it, the new one waited for before the old one
// is tried; where neither can, both stay as they are and the write fails:
// the target is missing, but nothing of the old or the new bytes is lost.
TEST_F(Win32FileSystemRetryTest, AReplaceThatStopsHalfwayPutsEitherFileInPlaceOrKeepsBoth) {
  const Refusal readOnly{ERROR_WRITE_PROTECT};
  const Refusal heldLong{ERROR_SHARING_VIOLATION};
  using Left = std::map<std::string, std::string>;
  const Left newInPlace{{"hosts", "new\r\n"}};
  const Left oldBack{{"hosts", "old\r\n"}};
  const Left both{{"parked", "old\r\n"}, {"temporary", "new\r\n"}};
  struct Case {
    const char* name;
    Refusal newFile, oldFile;
    Left left;
    milliseconds waited;
  };
  for (const Case& c : {
           Case{"the new file moves", {}, {}, newInPlace, milliseconds(0)},
           Case{"the new file cannot move", readOnly, {}, oldBack, milliseconds(0)},
           Case{"the new file is held past its wait", heldLong, {}, oldBack, milliseconds(1000)},
           Case{"both held, the new one let go in the second wait",
                {ERROR_SHARING_VIOLATION, milliseconds(1500)}, heldLong, newInPlace,
                milliseconds(1510)},
           Case{"neither can move (the volume turned read-only)", readOnly, readOnly, both,
                milliseconds(0)},
           Case{"both held past the waits", heldLong, heldLong, both, milliseconds(2000)},
       }) {
    SCOPED_TRACE(c.name);
    EmptyTheFolder();
    Put("hosts", "old\r\n");
    clock = {};
    HalfReplacingFileApi api(clock);
    api.newFile = c.newFile;
    api.oldFile = c.oldFile;
    Win32FileSystem files(api, clock);
    const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
    EXPECT_EQ(LeftInTheFolder(), c.left);
    EXPECT_EQ(written.succeeded, c.left == newInPlace);
    if (!written.succeeded) {
      EXPECT_NE(written.error.find(SystemErrorText(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)),
                std::string::npos)
          << written.error;
    }
    EXPECT_LE(clock.Waited(), c.waited);
    EXPECT_GE(clock.Waited() + milliseconds(200), c.waited);
  }
}

// Another program writes the target while the old file is parked (having
// seen no hosts file, it may be a new default one). No recovery move
// replaces what it wrote: its file stands, the old bytes stay parked, as it
// never saw them, and the new ones go with the failed write.
TEST_F(Win32FileSystemRetryTest, ARecoveryNeverMovesOverAFileThatTookTheTargetsName) {
  for (const bool newFileCannotMove : {false, true}) {
    SCOPED_TRACE(newFileCannotMove ? "taken before the old file moves back"
                                   : "taken before the new file moves");
    EmptyTheFolder();
    Put("hosts", "old\r\n");
    HalfReplacingFileApi api(clock);
    if (newFileCannotMove) api.newFile = Refusal{ERROR_WRITE_PROTECT};
    Outcome other = Outcome::Failure("not run");
    (newFileCannotMove ? api.beforeOldFileMoves : api.beforeNewFileMoves) = [&] {
      Win32FileSystem otherProgram;
      other = WriteFileSafely(otherProgram, Path("hosts"), "theirs\r\n");
    };
    Win32FileSystem files(api, clock);
    const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
    EXPECT_TRUE(other.succeeded) << other.error;
    EXPECT_FALSE(written.succeeded);
    EXPECT_EQ(LeftInTheFolder(),
              (std::map<std::string, std::string>{{"hosts", "theirs\r\n"}, {"parked", "old\r\n"}}));
  }
}

// Once the new bytes are in place the write has succeeded, whatever becomes
// of the old bytes' backup or of the attributes put back.
TEST_F(Win32FileSystemRetryTest, ABackupOrAttributeThatFailsAfterTheReplaceIsNoFailedWrite) {
  Put("hosts", "old\r\n");
  BackupKeepingFileApi keepsBackup;
  Win32FileSystem files(keepsBackup, clock);
  Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
  EXPECT_TRUE(written.succeeded) << written.error;
  EXPECT_EQ(Get("hosts"), "new\r\n");
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    if (entry.path().filename() != "hosts") std::filesystem::remove(entry.path());
  }

  SetFileAttributesA(Path("hosts").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ScriptedFileApi refusesAttributes;
  refusesAttributes.failing = Call::SetAttributes;
  refusesAttributes.failures = 1000;
  refusesAttributes.code = ERROR_ACCESS_DENIED;
  Win32FileSystem refusing(refusesAttributes, clock);
  written = WriteFileSafely(refusing, Path("hosts"), "newer\r\n");
  EXPECT_TRUE(written.succeeded) << written.error;
  EXPECT_EQ(Get("hosts"), "newer\r\n");
  EXPECT_EQ(FilesInFolder(), 1u);
}

// Two programs write into one folder. While the first waits to put its
// replace right, the old bytes sit parked and held by nobody; the second
// program's write ends with the leftover sweep, which must leave them, so
// that the first can still put them back when its new file cannot move.
TEST_F(Win32FileSystemRetryTest, AnotherWriteLeavesTheOldFileParkedWhileAReplaceRecovers) {
  Put("hosts", "old\r\n");
  testing::SetLastWritten(Path("hosts"), -std::chrono::hours(2));  // parked, it looks abandoned

  HalfReplacingFileApi api(clock);
  api.newFile = Refusal{ERROR_WRITE_PROTECT};
  Outcome other = Outcome::Failure("not run");
  api.beforeNewFileMoves = [&] {
    Win32FileSystem otherProgram;
    other = WriteFileSafely(otherProgram, Path("other.txt"), "other\r\n");
  };
  Win32FileSystem files(api, clock);
  const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
  EXPECT_TRUE(other.succeeded) << other.error;
  EXPECT_FALSE(written.succeeded);
  EXPECT_EQ(Get("hosts"), "old\r\n") << "the target is never left missing";
  EXPECT_EQ(FilesInFolder(), 2u) << "hosts and other.txt, nothing else";
}

}  // namespace
}  // namespace vantrel::win32
