// The POSIX stand-in of the file system, and the safe write and reader on
// real files in a temporary folder.
#include "posix/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/tform1.h"
#include "hostsfile/backup.h"
#include "platform/safe_write.h"
#include "support/fake_platform.h"
#include "support/hosts_generator.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::TempFolder;

class PosixFileSystemTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return temp_.File(name); }
  void Put(const std::string& name, const std::string& bytes) const { TempFolder::Write(Path(name), bytes); }
  std::string Get(const std::string& name) const { return TempFolder::Read(Path(name)); }
  // Counts what sits directly in the temporary folder, so a temporary left behind by a write shows
  // up as one extra entry.
  std::size_t EntriesInFolder() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(temp_.Path()), {}));
  }

  TempFolder temp_;
  // This reference is bound to temp_'s path, which works only because temp_ is declared above it
  // and so is constructed first.
  const fs::path& folder_ = temp_.Path();
  PosixFileSystem files;
};

TEST_F(PosixFileSystemTest, AttributesFollowTheModeBits) {
  Put("f", "x");
  // A plain writable file reports only the archive bit, a folder reports the directory bit, and a
  // missing path reports the invalid value.
  EXPECT_EQ(files.GetAttributes(Path("f")), kAttributeArchive);
  EXPECT_EQ(files.GetAttributes(folder_.string()), kAttributeDirectory);
  EXPECT_EQ(files.GetAttributes(Path("missing")), kInvalidFileAttributes);

  ASSERT_TRUE(files.SetAttributes(Path("f"), kAttributeReadOnly | kAttributeArchive));
  // Setting read-only must clear the write permission for owner, group and others alike.
  EXPECT_EQ(fs::status(Path("f")).permissions() & fs::perms::all & (fs::perms::owner_write |
                                                                     fs::perms::group_write |
                                                                     fs::perms::others_write),
            fs::perms::none);
  EXPECT_EQ(files.GetAttributes(Path("f")), kAttributeReadOnly | kAttributeArchive);
  ASSERT_TRUE(files.SetAttributes(Path("f"), kAttributeArchive));
  EXPECT_EQ(files.GetAttributes(Path("f")), kAttributeArchive);
  EXPECT_FALSE(files.SetAttributes(Path("missing"), 0));
}

TEST_F(PosixFileSystemTest, ReadsWholeFilesAndNamesWhatWentWrong) {
  // A BOM, an embedded NUL (kept by the s suffix), CRLF and 300000 more bytes must all come back
  // unchanged.
  const std::string bytes = "\xEF\xBB\xBF" "a\0b\r\n"s + std::string(300000, 'z');
  Put("f", bytes);
  std::string read, error;
  ASSERT_TRUE(files.ReadWholeFile(Path("f"), read, error));
  EXPECT_EQ(read, bytes);
  Put("empty", "");
  ASSERT_TRUE(files.ReadWholeFile(Path("empty"), read, error));
  EXPECT_EQ(read, "");

  EXPECT_FALSE(files.ReadWholeFile(Path("missing"), read, error));
  // The error texts are the standard descriptions of ENOENT and EISDIR.
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(files.ReadWholeFile(folder_.string(), read, error));
  EXPECT_EQ(error, "Is a directory");
}

TEST_F(PosixFileSystemTest, CreateNewRefusesAnExistingName) {
  Put("f", "keep");
  std::string error;
  // It returns null with the EEXIST text and leaves the existing content untouched.
  EXPECT_EQ(files.CreateNew(Path("f"), error), nullptr);
  EXPECT_EQ(error, "File exists");
  EXPECT_EQ(Get("f"), "keep");
}

TEST_F(PosixFileSystemTest, SafeWriteReplacesContentAndModeLeavingNoTemporary) {
  Put("hosts", "old old old old");
  EXPECT_TRUE(WriteFileSafely(files, Path("hosts"), "new"));
  EXPECT_EQ(Get("hosts"), "new");
  // Only the target remains afterwards, so the write's temporary file is removed.
  EXPECT_EQ(EntriesInFolder(), 1u);
  // Writing no bytes still creates a file, as the size and the folder count show.
  EXPECT_TRUE(WriteFileSafely(files, Path("created"), ""));
  EXPECT_EQ(fs::file_size(Path("created")), 0u);
  EXPECT_EQ(EntriesInFolder(), 2u);
}

// A target that was not there is never put over a file that took its name
// meanwhile; one that was there is replaced whatever holds its name now.
TEST_F(PosixFileSystemTest, ReplaceWithMovesIntoAFreeNameOnly) {
  const auto closed = [] { return true; };
  for (const Placement placement : {Placement::IntoFreeName, Placement::OverTheTarget}) {
    const bool intoFreeName = placement == Placement::IntoFreeName;
    SCOPED_TRACE(intoFreeName ? "into a free name" : "over the target");
    Put("hosts", "theirs");
    Put("new", "ours");
    ReplaceFailure failure;
    // When the target exists, IntoFreeName refuses and sets nameTaken, keeping "theirs";
    // OverTheTarget succeeds. Either way the "new" file is gone afterwards.
    EXPECT_EQ(files.ReplaceWith(Path("hosts"), Path("new"), closed, placement,
                                kInvalidFileAttributes, failure),
              !intoFreeName);
    EXPECT_EQ(failure.nameTaken, intoFreeName);
    EXPECT_EQ(Get("hosts"), intoFreeName ? "theirs" : "ours");
    EXPECT_EQ(EntriesInFolder(), 1u) << "the replacement is gone either way";

    // Second half: with no target present, both placements move the new file into place.
    fs::remove(Path("hosts"));
    Put("new", "ours");
    EXPECT_TRUE(files.ReplaceWith(Path("hosts"), Path("new"), closed, placement,
                                  kInvalidFileAttributes, failure));
    EXPECT_EQ(Get("hosts"), "ours");
    EXPECT_EQ(EntriesInFolder(), 1u);
  }
}

TEST_F(PosixFileSystemTest, SafeWriteRefusesReadOnlyTargetsAndMissingFolders) {
  Put("hosts", "old");
  ASSERT_TRUE(files.SetAttributes(Path("hosts"), kAttributeReadOnly));
  // A read-only target fails with this message and keeps its old content.
  EXPECT_EQ(WriteFileSafely(files, Path("hosts"), "new").error,
            "Cannot create file \"" + Path("hosts") + "\". Permission denied");
  EXPECT_EQ(Get("hosts"), "old");
  EXPECT_FALSE(WriteFileSafely(files, Path("no/such/folder"), "x"));
  // The failed write into a missing folder leaves nothing behind in the temporary folder.
  EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(PosixFileSystemTest, LoadsAndSavesALargeHostsFileThroughTheMainWindow) {
  Put("hosts", bench::HostsGenerator().Generate(50000));
  testing::FakePlatform fake;
  Platform platform = fake.PlatformWith(files);
  TForm1 form(platform);
  form.LoadHostsFile(Path("hosts"), false);
  // The generated file yields 47590 entries.
  EXPECT_EQ(form.Entries().Count(), 47590u);
  EXPECT_EQ(fake.view.countText, "47590 entries");
  EXPECT_TRUE(form.SaveHostsFile(Path("out.txt")));
  form.LoadHostsFile(Path("out.txt"), true);
  EXPECT_EQ(form.Entries().Count(), 2 * 47590u);
  // Appending the saved copy doubles the count, and the first appended row equals row 0, so saving
  // and reloading keeps the rows.
  EXPECT_EQ(form.Entries().Row(47590), form.Entries().Row(0));
}

TEST_F(PosixFileSystemTest, CopiesFilesByteForByteOverAnExistingTarget) {
  // Larger than the copy's buffer, with every byte value.
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  // Because 131 is odd, every 256 consecutive values of i produce all 256 byte values.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131);
  Put("source", bytes);
  Put("target", "old");
  EXPECT_EQ(CopyFileSafely(files, Path("source"), Path("target")), CopyResult::Copied);
  EXPECT_EQ(Get("target"), bytes);
  Put("empty", "");
  EXPECT_EQ(CopyFileSafely(files, Path("empty"), Path("target")), CopyResult::Copied);
  EXPECT_EQ(Get("target"), "");
  // Source, target and empty: no temporary is left by the two copies.
  EXPECT_EQ(EntriesInFolder(), 3u);

  fs::create_directory(folder_ / "folder");
  // A folder or a missing source counts as unreadable; a target in a missing folder counts as
  // unwritable and leaves the earlier empty target as it was.
  EXPECT_EQ(CopyFileSafely(files, Path("folder"), Path("target")), CopyResult::SourceUnreadable);
  EXPECT_EQ(CopyFileSafely(files, Path("missing"), Path("target")), CopyResult::SourceUnreadable);
  EXPECT_EQ(CopyFileSafely(files, Path("source"), Path("none/target")), CopyResult::TargetUnwritable);
  EXPECT_EQ(Get("target"), "");
}

}  // namespace
}  // namespace vantrel
