// The Windows file system seam and the safe write on real files under Wine.
#include "win32/win32_file_system.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "end_to_end_fixture.h"
#include "entries/entry_list.h"
#include "file_times.h"
#include "folder_files_test.h"
#include "platform/safe_write.h"
#include "started_program.h"
#include "support/allocation_probe.h"
#include "support/temp_folder.h"
#include "win32/handles.h"
#include "write_until_killed.h"

namespace vantrel::win32 {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kBusy = SystemErrorText(ERROR_SHARING_VIOLATION);

class Win32FileSystemTest : public testing::FolderFilesTest {
 protected:
  // Another program's handle on a file.
  UniqueHandle Hold(const std::string& name, DWORD access, DWORD share) const {
    HANDLE handle = CreateFileA(Path(name).c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    return UniqueHandle(handle);
  }

  Win32FileSystem files;
};

TEST_F(Win32FileSystemTest, ReadsWholeFilesByteForByte) {
  const std::string bytes = "\xFF\xFE" "a\0b\r\n\x1A"s + std::string(3 << 20, 'x');
  Put("big", bytes);
  Put("empty", "");
  std::string read, error;
  ASSERT_TRUE(files.ReadWholeFile(Path("big"), read, error)) << error;
  EXPECT_EQ(read, bytes);
  ASSERT_TRUE(files.ReadWholeFile(Path("empty"), read, error)) << error;
  EXPECT_EQ(read, "");
}

// The longest file read whole is the longest text the list holds: one of
// exactly that length is read (here memory for it runs out, as it may on a
// real machine), one byte longer is refused as too large. Both are sparse.
TEST_F(Win32FileSystemTest, FilesUpToTheLongestTextOfTheListAreRead) {
  struct Case {
    std::uint64_t size;
    DWORD error;
  };
  for (const Case& c : {Case{EntryList::kMaxTextBytes, ERROR_NOT_ENOUGH_MEMORY},
                        Case{EntryList::kMaxTextBytes + 1, ERROR_FILE_TOO_LARGE}}) {
    SCOPED_TRACE(c.size);
    {
      const UniqueHandle file(CreateFileA(Path("long").c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      ASSERT_NE(file.get(), INVALID_HANDLE_VALUE);
      LARGE_INTEGER end{};
      end.QuadPart = static_cast<LONGLONG>(c.size);
      ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
      ASSERT_TRUE(SetEndOfFile(file.get()));
    }
    std::string read, error;
    const vantrel::testing::AllocationCeiling ceiling(std::size_t{1} << 30);
    EXPECT_FALSE(files.ReadWholeFile(Path("long"), read, error));
    EXPECT_EQ(error, SystemErrorText(c.error));
  }
}

TEST_F(Win32FileSystemTest, ReadingFailsWithTheSystemsText) {
  Put("held", "1.1.1.1 a\r\n");
  std::string read, error;
  {
    const UniqueHandle writer = Hold("held", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(files.ReadWholeFile(Path("held"), read, error));
    EXPECT_EQ(error, kBusy);
  }
  EXPECT_TRUE(files.ReadWholeFile(Path("held"), read, error));  // readers may share

  EXPECT_FALSE(files.ReadWholeFile(Path("missing"), read, error));
  EXPECT_EQ(error, SystemErrorText(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(files.ReadWholeFile(folder_, read, error));
  EXPECT_FALSE(error.empty());
  EXPECT_NE(error.back(), '\n');
}

TEST_F(Win32FileSystemTest, ProbeWritableFailsWhileAnotherHandleIsOpen) {
  Put("f", "x");
  std::string error;
  EXPECT_TRUE(files.ProbeWritable(Path("f"), error)) << error;
  {
    const UniqueHandle reader = Hold("f", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_FALSE(files.ProbeWritable(Path("f"), error));
    EXPECT_EQ(error, kBusy);
  }
  EXPECT_FALSE(files.ProbeWritable(folder_, error));
  EXPECT_EQ(Get("f"), "x");  // probing writes nothing
}

TEST_F(Win32FileSystemTest, CreateNewRefusesAnExistingName) {
  Put("f", "keep");
  std::string error;
  EXPECT_EQ(files.CreateNew(Path("f"), error), nullptr);
  EXPECT_EQ(error, SystemErrorText(ERROR_FILE_EXISTS));
  EXPECT_EQ(Get("f"), "keep");
}

TEST_F(Win32FileSystemTest, ReplaceWithReplacesOrMovesAndLeavesOnlyTheTarget) {
  Put("target", "old bytes");
  Put("new1", "new bytes");
  ReplaceFailure failure;
  const auto closed = [] { return true; };  // put in place by the test, closed and unmarked
  ASSERT_TRUE(files.ReplaceWith(Path("target"), Path("new1"), closed, Placement::OverTheTarget,
                                kInvalidFileAttributes, failure))
      << failure.text;
  EXPECT_EQ(Get("target"), "new bytes");
  EXPECT_EQ(FilesInFolder(), 1u);  // neither replacement nor backup left

  for (const Placement placement : {Placement::OverTheTarget, Placement::IntoFreeName}) {
    Put("new2", "moved");
    ASSERT_TRUE(files.ReplaceWith(Path("created"), Path("new2"), closed, placement,
                                  kInvalidFileAttributes, failure))
        << failure.text;
    EXPECT_EQ(Get("created"), "moved");
    EXPECT_EQ(FilesInFolder(), 2u);
    fs::remove(Path("created"));
  }

  // Into a free name only: a file there stays, and the replacement goes.
  Put("new3", "ours");
  EXPECT_FALSE(files.ReplaceWith(Path("target"), Path("new3"), closed, Placement::IntoFreeName,
                                 kInvalidFileAttributes, failure));
  EXPECT_TRUE(failure.nameTaken);
  EXPECT_EQ(failure.text, SystemErrorText(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(Get("target"), "new bytes");
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(Win32FileSystemTest, SafeWriteKeepsHiddenAndSystemBits) {
  constexpr DWORD kHiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  Put("hosts", "old");
  ASSERT_TRUE(files.SetAttributes(Path("hosts"), kHiddenSystem));
  ASSERT_EQ(files.GetAttributes(Path("hosts")), kHiddenSystem);
  ASSERT_TRUE(WriteFileSafely(files, Path("hosts"), "127.0.0.1 localhost\r\n"));
  EXPECT_EQ(Get("hosts"), "127.0.0.1 localhost\r\n");
  EXPECT_EQ(files.GetAttributes(Path("hosts")), kHiddenSystem);
  EXPECT_EQ(FilesInFolder(), 1u);
  ASSERT_TRUE(files.SetAttributes(Path("hosts"), 0));
  EXPECT_EQ(files.GetAttributes(Path("hosts")) &
                (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            0u);
}

// Runs for real only under an unprivileged user (see wine_tests_read_only):
// Wine as root writes read-only files.
using ReadOnlyEnforcedWin32FileSystemTest = Win32FileSystemTest;

TEST_F(ReadOnlyEnforcedWin32FileSystemTest, SafeWriteRefusesAReadOnlyTargetAndKeepsIt) {
  if (!testing::ReadOnlyIsEnforced(folder_)) GTEST_SKIP() << "read-only is not enforced for this user";
  Put("hosts", "old");
  ASSERT_TRUE(files.SetAttributes(Path("hosts"), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(WriteFileSafely(files, Path("hosts"), "new").error,
            "Cannot create file \"" + Path("hosts") + "\". " + SystemErrorText(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Get("hosts"), "old");
  EXPECT_TRUE(files.GetAttributes(Path("hosts")) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(FilesInFolder(), 1u);
}

// Lets the write go as far as the replace, which is where it must fail.
class NoProbeFileSystem : public Win32FileSystem {
 public:
  bool ProbeWritable(const std::string&, std::string&) override { return true; }
};

TEST_F(Win32FileSystemTest, SafeWriteLeavesTheOldBytesWhenTheTargetIsHeld) {
  Put("hosts", "old\r\n");
  UniqueHandle holder = Hold("hosts", GENERIC_READ, 0);
  const std::string expected = "Cannot create file \"" + Path("hosts") + "\". " + kBusy;

  NoProbeFileSystem noProbe;
  for (FileSystem* fileSystem : {static_cast<FileSystem*>(&files), static_cast<FileSystem*>(&noProbe)}) {
    EXPECT_EQ(WriteFileSafely(*fileSystem, Path("hosts"), "new\r\n").error, expected)
        << "a held target must not be replaced";
    EXPECT_EQ(FilesInFolder(), 1u);  // no temporary, no backup
  }
  holder.reset();
  EXPECT_EQ(Get("hosts"), "old\r\n");
}

TEST_F(Win32FileSystemTest, SafeWriteIntoAMissingFolderNamesThePath) {
  const std::string target = Path("missing\\hosts");
  EXPECT_EQ(WriteFileSafely(files, target, "x").error,
            "Cannot create file \"" + target + "\". " + SystemErrorText(ERROR_PATH_NOT_FOUND));
}

// The temporary file is marked for deletion by the call right after the
// one that creates it, until the replace's last step before it moves
// anything, so the system removes it when the writer dies before the
// replace, whenever that is; the target is never touched.
TEST_F(Win32FileSystemTest, AWriteKilledAnywhereBeforeTheReplaceLeavesTheOldFileAndNothingElse) {
  for (const char* stage : {testing::kKilledWhenCreated, testing::kKilledHalfWritten,
                            testing::kKilledBeforeTheReplace}) {
    SCOPED_TRACE(stage);
    Put("hosts", "old\r\n");
    const std::string eventName = "vantrel-" + std::string(stage) + "-" +
                                  std::to_string(GetCurrentProcessId());
    const UniqueHandle reached(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
    const Started writer = Start(ThisProgram(), "",
                                 {testing::kWriteUntilKilledSwitch, Path("hosts"), eventName, stage});
    ASSERT_TRUE(writer.process);
    const HANDLE either[] = {reached.get(), writer.process.get()};
    ASSERT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0)
        << "the writer did not get there";
    EXPECT_EQ(FilesInFolder(), 2u) << "the temporary file is there while it is written";

    TerminateProcess(writer.process.get(), 1);
    ASSERT_EQ(WaitForSingleObject(writer.process.get(), 30000), WAIT_OBJECT_0);
    for (int i = 0; i < 100 && FilesInFolder() != 1; ++i) Sleep(100);
    EXPECT_EQ(FilesInFolder(), 1u) << "the killed write left its temporary file";
    EXPECT_EQ(Get("hosts"), "old\r\n");
  }
}

// What a power cut left (not held, not written for long) goes with the next
// write into the folder; a running write's file, a replaced target parked
// beside its replacement and other names stay.
TEST_F(Win32FileSystemTest, AWriteRemovesOnlyAbandonedTemporaryFiles) {
  Put("hosts", "old\r\n");
  const char* const abandoned = "~vantrel-0123456789ab.tmp";
  const char* const held = "~vantrel-fedcba987654.tmp";
  const char* const recent = "~vantrel-00000000000a.tmp";
  const char* const parked = "~vantrel-0123456789ac.tmp.old";
  const char* const other = "~vantrel-left.tmp";
  for (const char* name : {abandoned, held, recent, parked, other}) Put(name, "left over");
  for (const char* name : {abandoned, held, parked, other})
    testing::SetLastWritten(Path(name), -std::chrono::hours(2));
  const UniqueHandle runningWrite = Hold(held, GENERIC_WRITE | DELETE, 0);

  ASSERT_TRUE(WriteFileSafely(files, Path("hosts"), "new\r\n"));
  EXPECT_EQ(Get("hosts"), "new\r\n");
  EXPECT_FALSE(fs::exists(Path(abandoned)));
  for (const char* name : {held, recent, parked, other}) EXPECT_TRUE(fs::exists(Path(name))) << name;
  EXPECT_EQ(FilesInFolder(), 5u);
}

// The real calls on a file system whose clock is `skew` off the local one:
// what a replace puts in place carries that clock's time, as the files that
// were there before do.
class SkewedClockFileApi : public WindowsFileApi {
 public:
  std::chrono::seconds skew{0};
  DWORD Replace(const wchar_t* target, const wchar_t* replacement, const wchar_t* backup) override {
    return Stamped(WindowsFileApi::Replace(target, replacement, backup), target);
  }
  DWORD Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken) override {
    return Stamped(WindowsFileApi::Move(from, to, ifTaken), to);
  }

 private:
  DWORD Stamped(DWORD code, const wchar_t* target) const {
    if (code == ERROR_SUCCESS) testing::SetLastWritten(Utf8FromWide(target), skew);
    return code;
  }
};

// Whichever way the file system's clock is off the local one, the sweep
// judges a file's age on the file system's clock alone: another write's file,
// closed a few seconds ago while that write takes its target's place, stays;
// one abandoned long ago goes.
TEST_F(Win32FileSystemTest, AClockOffTheFileSystemsNeverMakesAWriteRemoveAnothersFile) {
  constexpr std::chrono::seconds kTwoHours = std::chrono::hours(2);
  for (const std::chrono::seconds skew : {-kTwoHours, std::chrono::seconds(0), kTwoHours}) {
    SCOPED_TRACE("file system clock off by " + std::to_string(skew.count()) + " s");
    Put("hosts", "old\r\n");
    const char* const running = "~vantrel-0123456789ab.tmp";
    const char* const abandoned = "~vantrel-0123456789ac.tmp";
    Put(running, "another write's new bytes");
    Put(abandoned, "left over");
    testing::SetLastWritten(Path(running), skew - std::chrono::seconds(3));
    testing::SetLastWritten(Path(abandoned), skew - std::chrono::minutes(10));

    SkewedClockFileApi api;
    api.skew = skew;
    SteadyRetryClock clock;
    Win32FileSystem skewed(api, clock);
    ASSERT_TRUE(WriteFileSafely(skewed, Path("hosts"), "new\r\n"));
    EXPECT_EQ(Get("hosts"), "new\r\n");
    EXPECT_TRUE(fs::exists(Path(running))) << "another write's file was removed";
    EXPECT_FALSE(fs::exists(Path(abandoned))) << "a file abandoned long ago stayed";
    fs::remove(Path(running));
    fs::remove(Path(abandoned));
  }
}

TEST_F(Win32FileSystemTest, AnExclusiveOpenSharesNothingAndCopiesExactly) {
  // Larger than the copy's buffer, with every byte value.
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131);
  Put("source", bytes);
  std::string error;
  std::unique_ptr<ReadableFile> source = files.OpenExclusive(Path("source"), error);
  ASSERT_NE(source, nullptr) << error;
  UniqueHandle reader(CreateFileA(Path("source").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr));
  EXPECT_EQ(reader.get(), INVALID_HANDLE_VALUE) << "nobody else may open it meanwhile";

  std::uint64_t size = 0;
  ASSERT_TRUE(source->Size(size));
  EXPECT_EQ(size, bytes.size());
  std::unique_ptr<WritableFile> target = files.CreateNew(Path("target"), error);
  ASSERT_NE(target, nullptr) << error;
  EXPECT_TRUE(source->CopyTo(*target, size));
  EXPECT_FALSE(source->CopyTo(*target, 1)) << "reading past the end is a short read";
  target.reset();
  source.reset();
  EXPECT_EQ(Get("target"), bytes);

  EXPECT_EQ(files.OpenExclusive(Path("missing"), error), nullptr);
  EXPECT_EQ(error, SystemErrorText(ERROR_FILE_NOT_FOUND));
  fs::create_directory(folder_ + "\\folder");
  EXPECT_EQ(files.OpenExclusive(Path("folder"), error), nullptr);
}

}  // namespace
}  // namespace vantrel::win32
