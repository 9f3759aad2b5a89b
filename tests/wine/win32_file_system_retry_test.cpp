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
#include "support/temp_folder.h"
#include "win32/wide_text.h"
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

// ReplaceFileW stopping halfway: the old file moved to the backup name, the
// new one still at its own, and the failure reported as `reported` says
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 is the code that says so; older Wine
// gives ERROR_UNABLE_TO_REMOVE_REPLACED). Moving either into place can then
// be refused; a hook runs once before the first move of the new file,
// another before the first of the old file (another program's turn while
// the old file waits).
class HalfReplacingFileApi : public WindowsFileApi {
 public:
  explicit HalfReplacingFileApi(RetryClock& clock) : clock_(clock) {}
  DWORD reported = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
  Refusal newFile, oldFile;
  std::function<void()> beforeNewFileMoves, beforeOldFileMoves;

  // Called again (a code that may mean a holder is waited out), it finds
  // no target: ERROR_FILE_NOT_FOUND.
  DWORD Replace(const wchar_t* target, const wchar_t*, const wchar_t* backup) override {
    const DWORD moved = WindowsFileApi::Move(target, backup, IfTaken::Fail);
    return moved == ERROR_SUCCESS ? reported : moved;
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
  // A turn in which another program safely writes `bytes` to `name` in the
  // folder; how its write ended lands in `other`.
  std::function<void()> AnotherProgramWrites(const char* name, const char* bytes, Outcome& other) const {
    return [this, name, bytes, &other] {
      Win32FileSystem otherProgram;
      other = WriteFileSafely(otherProgram, Path(name), bytes);
    };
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
  constexpr DWORD kHalfway = ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
  constexpr DWORD kNotRemoved = ERROR_UNABLE_TO_REMOVE_REPLACED;
  struct Case {
    const char* name;
    Refusal newFile, oldFile;
    Left left;
    milliseconds waited;
    DWORD reported = kHalfway;
  };
  for (const Case& c : {
           Case{"the new file moves", {}, {}, newInPlace, milliseconds(0)},
           // The code is not trusted: no file at the target's name means the
           // replace stopped halfway, and the new bytes must not go.
           Case{"reported as not removed, the new file moves", {}, {}, newInPlace,
                milliseconds(10), kNotRemoved},
           Case{"reported as not removed, the new file cannot move", readOnly, {}, oldBack,
                milliseconds(10), kNotRemoved},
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
    api.reported = c.reported;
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
    // Where the old bytes stayed parked, the write names their file.
    EXPECT_FALSE(written.targetTaken);
    if (c.left == both) {
      EXPECT_EQ(written.oldFileParkedAs.substr(0, folder_.size() + 1), folder_ + "\\");
      EXPECT_EQ(Get(written.oldFileParkedAs.substr(folder_.size() + 1)), "old\r\n");
    } else {
      EXPECT_EQ(written.oldFileParkedAs, "");
    }
    EXPECT_LE(clock.Waited(), c.waited);
    EXPECT_GE(clock.Waited() + milliseconds(200), c.waited);
  }
}

// The real calls, with another program's turn once: right after the file
// the write creates, or right before a move.
class InterleavingFileApi : public WindowsFileApi {
 public:
  std::function<void()> afterCreate, beforeMove;

  DWORD Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
             UniqueHandle& file) override {
    const DWORD code = WindowsFileApi::Open(path, access, share, disposition, flags, file);
    if (disposition == CREATE_NEW && afterCreate) std::exchange(afterCreate, nullptr)();
    return code;
  }
  DWORD Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) override {
    if (beforeMove) std::exchange(beforeMove, nullptr)();
    return WindowsFileApi::Move(from, to, ifTaken);
  }
};

// No hosts file is there as the write begins, and another program creates
// one before the new file is in place: while the new bytes are written, or
// in the instant between the last look and the move. Its file stays as it
// is, the write fails saying so, and nothing of it stays.
TEST_F(Win32FileSystemRetryTest, ANewTargetNeverGoesOverAFileAnotherProgramCreated) {
  struct Case {
    const char* name;
    std::function<void()> InterleavingFileApi::*turn;
  };
  for (const Case& c : {Case{"while the new file is written", &InterleavingFileApi::afterCreate},
                        Case{"right before the move", &InterleavingFileApi::beforeMove}}) {
    SCOPED_TRACE(c.name);
    EmptyTheFolder();
    InterleavingFileApi api;
    Outcome other = Outcome::Failure("not run");
    api.*c.turn = AnotherProgramWrites("hosts", "theirs\r\n", other);
    Win32FileSystem files(api, clock);
    const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
    EXPECT_TRUE(other.succeeded) << other.error;
    EXPECT_FALSE(written.succeeded);
    EXPECT_TRUE(written.targetTaken);
    EXPECT_EQ(written.oldFileParkedAs, "");
    EXPECT_EQ(LeftInTheFolder(), (std::map<std::string, std::string>{{"hosts", "theirs\r\n"}}));
  }
}

// The real calls, except that every name a replace could park the old file
// under seems taken; the first one is, by the old file of an earlier write
// that stopped halfway.
class ParkedNamesTakenFileApi : public WindowsFileApi {
 public:
  DWORD Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
             UniqueHandle& file) override {
    const DWORD code = WindowsFileApi::Open(path, access, share, disposition, flags, file);
    if (code == ERROR_SUCCESS && disposition == CREATE_NEW)
      vantrel::testing::TempFolder::Write(Utf8FromWide(path) + ".old", "earlier old\r\n");
    return code;
  }
  DWORD GetAttributes(const wchar_t* path, DWORD& attributes) override {
    if (!IsParked(path)) return WindowsFileApi::GetAttributes(path, attributes);
    attributes = FILE_ATTRIBUTE_ARCHIVE;
    return ERROR_SUCCESS;
  }
};

// ReplaceFileW overwrites a backup file that is there, and a parked file may
// be the only copy of an earlier old file: with no free name to park under,
// nothing moves.
TEST_F(Win32FileSystemRetryTest, AReplaceWithNoFreeParkedNameMovesNothing) {
  Put("hosts", "old\r\n");
  ParkedNamesTakenFileApi api;
  Win32FileSystem files(api, clock);
  const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
  EXPECT_FALSE(written.succeeded);
  EXPECT_NE(written.error.find(SystemErrorText(ERROR_FILE_EXISTS)), std::string::npos)
      << written.error;
  EXPECT_EQ(LeftInTheFolder(), (std::map<std::string, std::string>{
                                   {"hosts", "old\r\n"}, {"parked", "earlier old\r\n"}}));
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
    (newFileCannotMove ? api.beforeOldFileMoves : api.beforeNewFileMoves) =
        AnotherProgramWrites("hosts", "theirs\r\n", other);
    Win32FileSystem files(api, clock);
    const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
    EXPECT_TRUE(other.succeeded) << other.error;
    EXPECT_FALSE(written.succeeded);
    EXPECT_TRUE(written.targetTaken);
    EXPECT_NE(written.oldFileParkedAs, "") << "the old file is named";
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
  api.beforeNewFileMoves = AnotherProgramWrites("other.txt", "other\r\n", other);
  Win32FileSystem files(api, clock);
  const Outcome written = WriteFileSafely(files, Path("hosts"), "new\r\n");
  EXPECT_TRUE(other.succeeded) << other.error;
  EXPECT_FALSE(written.succeeded);
  EXPECT_EQ(Get("hosts"), "old\r\n") << "the target is never left missing";
  EXPECT_EQ(FilesInFolder(), 2u) << "hosts and other.txt, nothing else";
}

}  // namespace
}  // namespace vantrel::win32
