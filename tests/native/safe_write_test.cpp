// The safe write under every fault the file system can show: the old target
// must stay byte-identical and no temporary file may stay behind.
#include "platform/safe_write.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>

#include "support/allocation_probe.h"
#include "support/fake_platform.h"

namespace vantrel {
namespace {

using testing::FakeFile;
using testing::FakeFileSystem;

const std::string kFolder = "C:\\data";
const std::string kTarget = "C:\\data\\hosts";
const std::string kNewBytes(1000, 'n');

// Records the names the safe write creates and the attributes it has the
// replace leave, and can behave like a name already taken.
class RecordingFileSystem : public FakeFileSystem {
 public:
  std::vector<std::string> created;
  std::vector<std::uint32_t> attributesGiven;
  bool firstNameTaken = false;
  bool replaceRunsOutOfMemory = false;
  bool listingRunsOutOfMemory = false;
  bool markedWhenTheReplaceBegan = false;
  std::function<void()> onCreated;  // once the temporary file exists

  std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                std::string& error) override {
    created.push_back(path);
    // Taken by another write, which holds it open.
    if (firstNameTaken && created.size() == 1) files[path] = FakeFile{"someone else's", 0x20, true};
    auto file = FakeFileSystem::CreateTemporary(path, error);
    if (file && onCreated) onCreated();
    return file;
  }
  bool ReplaceWith(const std::string& target, const std::string& replacement,
                   const std::function<bool()>& release, Placement placement,
                   std::uint32_t attributes, ReplaceFailure& failure) override {
    if (replaceRunsOutOfMemory) throw std::bad_alloc();
    markedWhenTheReplaceBegan = Exists(replacement) && files[replacement].markedForDeletion;
    attributesGiven.push_back(attributes);
    return FakeFileSystem::ReplaceWith(target, replacement, release, placement, attributes,
                                       failure);
  }
  std::vector<std::string> FindFiles(const std::string& folder, const std::string& prefix,
                                     const std::string& suffix) override {
    if (listingRunsOutOfMemory) throw std::bad_alloc();
    return FakeFileSystem::FindFiles(folder, prefix, suffix);
  }
};

class SafeWriteTest : public ::testing::Test {
 protected:
  SafeWriteTest() { files.AddFolder(kFolder); }

  std::string FailureText(const std::string& target) {
    const Outcome outcome = WriteFileSafely(files, target, kNewBytes);
    return outcome ? "(no failure)" : outcome.error;
  }

  RecordingFileSystem files;
};

TEST_F(SafeWriteTest, CreatesAMissingTargetThroughATemporaryFileBesideIt) {
  EXPECT_TRUE(WriteFileSafely(files, kTarget, kNewBytes));
  EXPECT_EQ(files.files[kTarget].bytes, kNewBytes);
  ASSERT_EQ(files.created.size(), 1u);
  EXPECT_NE(files.created[0], kTarget);
  EXPECT_EQ(FakeFileSystem::FolderOf(files.created[0]), kFolder);
  EXPECT_EQ(files.files.size(), 2u);  // folder and target
}

// Beside the target whatever the path looks like, a drive-relative one too:
// the replace that follows must not cross folders or drives.
TEST_F(SafeWriteTest, TheTemporaryFileIsNamedInTheTargetsFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\data\\hosts", "C:\\data\\"},
      {"C:hosts", "C:"},
      {"/srv/data/hosts", "/srv/data/"},
      {"hosts", ""},
  };
  for (const auto& [target, folder] : cases) {
    files.created.clear();
    EXPECT_TRUE(WriteFileSafely(files, target, kNewBytes)) << target;
    ASSERT_EQ(files.created.size(), 1u) << target;
    const std::string& temporary = files.created[0];
    EXPECT_EQ(temporary.substr(0, folder.size()), folder) << target;
    EXPECT_EQ(temporary.find_first_of("\\/:", folder.size()), std::string::npos) << temporary;
  }
}

TEST_F(SafeWriteTest, ReplacesAnExistingTarget) {
  files.files[kTarget] = FakeFile{"old bytes", 0x26};  // hidden, system, archive
  EXPECT_TRUE(WriteFileSafely(files, kTarget, ""));
  EXPECT_EQ(files.files[kTarget].bytes, "");
  EXPECT_EQ(files.files.size(), 2u);
}

// Some replace operations drop hidden and system bits, so the replace is told
// the set to leave; new content is marked for the next backup.
TEST_F(SafeWriteTest, TheReplaceIsGivenTheAttributesTheTargetEndsWith) {
  const auto kNone = kInvalidFileAttributes;
  struct Case {
    const char* name;
    std::uint32_t before;  // kNone: no target yet
    TargetAttributes kept;
    std::uint32_t given;
  };
  for (const Case& c : {Case{"hidden, system, archive", 0x26, TargetAttributes::Kept, 0x26},
                        Case{"no archive bit", 0x06, TargetAttributes::Kept, 0x26},
                        Case{"no target", kNone, TargetAttributes::Kept, kNone},
                        Case{"a file of its own", 0x26, TargetAttributes::ArchiveOnly, 0x20},
                        Case{"a file of its own, new", kNone, TargetAttributes::ArchiveOnly, 0x20}}) {
    files.files.erase(kTarget);
    if (c.before != kNone) files.files[kTarget] = FakeFile{"old bytes", c.before};
    files.attributesGiven.clear();
    EXPECT_TRUE(WriteFileSafely(files, kTarget,
                                [](WritableFile& file) { return file.Write("new", 3) == 3; }, c.kept))
        << c.name;
    EXPECT_EQ(files.attributesGiven, std::vector<std::uint32_t>{c.given}) << c.name;
  }
}

// An exception from the writer (running out of memory on a huge list, say)
// must not leave the temporary file behind either.
TEST_F(SafeWriteTest, AWriterThatThrowsLeavesNoTemporaryFile) {
  files.files[kTarget] = FakeFile{"old bytes", 0x20};
  EXPECT_THROW((void)WriteFileSafely(files, kTarget,
                               [](WritableFile& file) -> bool {
                                 file.Write("partial", 7);
                                 throw std::bad_alloc();
                               }),
               std::bad_alloc);
  EXPECT_EQ(files.files[kTarget].bytes, "old bytes");
  EXPECT_EQ(files.files.size(), 2u);  // folder and target
}

TEST_F(SafeWriteTest, AReplaceThatThrowsLeavesNoTemporaryFile) {
  files.files[kTarget] = FakeFile{"old bytes", 0x20};
  files.replaceRunsOutOfMemory = true;
  EXPECT_THROW((void)WriteFileSafely(files, kTarget, kNewBytes), std::bad_alloc);
  EXPECT_EQ(files.files[kTarget].bytes, "old bytes");
  EXPECT_EQ(files.files.size(), 2u);  // folder and target
}

// Memory runs out at each allocation after the temporary file exists, in
// turn: the target has its old bytes or the new ones, and nothing else is left.
TEST_F(SafeWriteTest, RunningOutOfMemoryAnywhereLeavesNoTemporaryFile) {
  for (std::size_t allowed = 0;; ++allowed) {
    SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
    files.files = {};
    files.AddFolder(kFolder);
    files.files[kTarget] = FakeFile{"old bytes", 0x20};
    std::unique_ptr<testing::FailingAllocation> failure;
    files.onCreated = [&] { failure = std::make_unique<testing::FailingAllocation>(allowed); };
    bool written = false;
    try {
      written = static_cast<bool>(WriteFileSafely(files, kTarget, kNewBytes));
    } catch (const std::bad_alloc&) {
    }
    const bool fired = failure && failure->Fired();
    failure.reset();
    EXPECT_EQ(files.files.size(), 2u);
    EXPECT_EQ(files.files[kTarget].bytes, written ? kNewBytes : "old bytes");
    if (!fired) {
      EXPECT_TRUE(written);
      break;
    }
  }
}

// A killed process cannot remove its temporary file; the mark makes the
// system do it, from the moment the file exists until the file system's
// replace has done every step that may wait before it renames (it clears
// the mark then, or the target would go instead).
TEST_F(SafeWriteTest, TheTemporaryFileIsMarkedForDeletionUntilItTakesTheTargetsPlace) {
  files.files[kTarget] = FakeFile{"old bytes", 0x20};
  bool markedWhenCreated = false;
  files.onCreated = [&] { markedWhenCreated = files.files[files.created.at(0)].markedForDeletion; };
  bool markedWhileWritten = false;
  EXPECT_TRUE(WriteFileSafely(files, kTarget, [&](WritableFile& file) {
    markedWhileWritten = files.files[files.created.at(0)].markedForDeletion;
    return file.Write(kNewBytes.data(), kNewBytes.size()) == kNewBytes.size();
  }));
  EXPECT_TRUE(markedWhenCreated);
  EXPECT_TRUE(markedWhileWritten);
  EXPECT_TRUE(files.markedWhenTheReplaceBegan);
  EXPECT_EQ(files.files[kTarget].bytes, kNewBytes);
  EXPECT_FALSE(files.files[kTarget].markedForDeletion);
}

TEST_F(SafeWriteTest, AFileSystemWithoutTheDeletionMarkStillWrites) {
  files.noDeletionMark = true;
  EXPECT_TRUE(WriteFileSafely(files, kTarget, kNewBytes));
  EXPECT_EQ(files.files[kTarget].bytes, kNewBytes);
  EXPECT_EQ(files.files.size(), 2u);
}

// What a power cut left goes with the next write into the folder; a running
// write's file (held open, marked, or written just before the target) and
// every other name stay, a replaced target parked beside its replacement
// above all: it may be the only copy of the user's old file.
TEST_F(SafeWriteTest, AWriteRemovesOnlyAbandonedTemporaryFilesOfItsFolder) {
  const FakeFile left{"left over"};
  FakeFile held = left;
  held.lockedForWriting = true;
  FakeFile marked = left;
  marked.markedForDeletion = true;
  FakeFile recent = left;
  recent.writtenAt = files.clock - std::chrono::seconds(5);
  struct Case {
    std::string path;
    FakeFile file;
    bool removed;
  };
  const std::string in = kFolder + "\\";
  const std::vector<Case> cases = {
      {in + "~vantrel-0123456789ab.tmp", left, true},
      {ParkedName(in + "~vantrel-0123456789ac.tmp", 0), left, false},  // ".old"
      {ParkedName(in + "~vantrel-0123456789ad.tmp", 12), left, false},
      {ParkedName(in + "~vantrel-0123456789ae.tmp", 0), held, false},
      {in + "~vantrel-0123456789af.tmp.older", left, false},
      {in + "~vantrel-0123456789ba.tmp.old.txt", left, false},
      {in + "~vantrel-fedcba987654.tmp", held, false},
      {in + "~vantrel-00000000000a.tmp", marked, false},
      {in + "~vantrel-00000000000b.tmp", recent, false},
      {in + "~vantrel-0123456789a.tmp", left, false},
      {in + "~vantrel-0123456789abc.tmp", left, false},
      {in + "~vantrel-0123456789AB.tmp", left, false},
      {in + "~vantrel-0123456789xy.tmp", left, false},
      {in + "~vantrel-.tmp", left, false},
      {in + "vantrel-0123456789ab.tmp", left, false},
      {in + "sub\\~vantrel-0123456789ab.tmp", left, false},
      {"C:\\other\\~vantrel-0123456789ab.tmp", left, false},
  };
  for (const Case& c : cases) files.files[c.path] = c.file;
  files.AddFolder(in + "sub");
  files.AddFolder(in + "~vantrel-0123456789cd.tmp");

  EXPECT_TRUE(WriteFileSafely(files, kTarget, kNewBytes));
  for (const Case& c : cases) EXPECT_EQ(files.Exists(c.path), !c.removed) << c.path;
  EXPECT_TRUE(files.Exists(in + "~vantrel-0123456789cd.tmp"));
  EXPECT_EQ(files.files[kTarget].bytes, kNewBytes);
}

TEST_F(SafeWriteTest, LeftoversThatCannotBeListedDoNotFailTheWrite) {
  files.listingRunsOutOfMemory = true;
  EXPECT_TRUE(WriteFileSafely(files, kTarget, kNewBytes));
  EXPECT_EQ(files.files[kTarget].bytes, kNewBytes);
}

TEST_F(SafeWriteTest, ATakenTemporaryNameIsPassedOverAndLeftAlone) {
  files.firstNameTaken = true;
  EXPECT_TRUE(WriteFileSafely(files, kTarget, kNewBytes));
  ASSERT_EQ(files.created.size(), 2u);
  EXPECT_EQ(files.files[files.created[0]].bytes, "someone else's");
  EXPECT_EQ(files.files[kTarget].bytes, kNewBytes);
}

TEST_F(SafeWriteTest, FailuresLeaveTheOldTargetAndNoTemporaryFile) {
  const std::string& busy = testing::kSharingViolationText;
  struct Case {
    std::string name;
    std::function<void(RecordingFileSystem&)> fault;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"disk full half-way", [](auto& fs) { fs.diskSpace = kNewBytes.size() / 2; },
       "Stream write error"},
      {"disk full at the first byte", [](auto& fs) { fs.diskSpace = 0; }, "Stream write error"},
      {"flush fails", [](auto& fs) { fs.failFlush = true; }, "Stream write error"},
      {"the deletion mark stays", [](auto& fs) { fs.failClearingMark = true; },
       "Stream write error"},
      {"replace fails", [](auto& fs) { fs.failReplace = true; },
       "Cannot create file \"C:\\data\\hosts\". Access is denied."},
      {"read-only target", [](auto& fs) { fs.files[kTarget].attributes = 0x21; },
       "Cannot create file \"C:\\data\\hosts\". Access is denied."},
      {"locked target", [](auto& fs) { fs.files[kTarget].lockedForWriting = true; },
       "Cannot create file \"C:\\data\\hosts\". " + busy},
  };
  for (const Case& c : cases) {
    files.files = {};
    files.AddFolder(kFolder);
    files.files[kTarget] = FakeFile{"old\r\nbytes\r\n", 0x20};
    files.diskSpace = SIZE_MAX;
    files.failFlush = files.failReplace = files.failClearingMark = false;
    c.fault(files);
    const std::map<std::string, FakeFile> before = files.files;

    EXPECT_EQ(FailureText(kTarget), c.message) << c.name;
    EXPECT_EQ(files.files.size(), before.size()) << c.name;
    EXPECT_EQ(files.files[kTarget].bytes, "old\r\nbytes\r\n") << c.name;
    EXPECT_EQ(files.files[kTarget].attributes, before.at(kTarget).attributes) << c.name;
  }
}

// The two failures that leave the target's name without the old file say
// what they left: another program's file, created at the free name while
// the write ran (it stays, whatever the write's bytes), or nothing, the old
// bytes parked beside it.
TEST_F(SafeWriteTest, AFailureThatLeavesNoOldFileAtTheTargetSaysWhatItLeft) {
  const std::string theirs = "another program's\r\n";
  struct Case {
    const char* name;
    bool targetBefore;
    bool stopsHalfway;
    bool taken;
    bool parked;
  };
  for (const Case& c : {Case{"created meanwhile", false, false, true, false},
                        Case{"a replace that stops halfway", true, true, false, true}}) {
    SCOPED_TRACE(c.name);
    files.files = {};
    files.AddFolder(kFolder);
    if (c.targetBefore) files.files[kTarget] = FakeFile{"old bytes", 0x20};
    files.replaceStopsHalfway = c.stopsHalfway;
    if (!c.targetBefore) files.onReplace = [&] { files.files[kTarget] = FakeFile{theirs, 0x21}; };

    const Outcome written = WriteFileSafely(files, kTarget, kNewBytes);
    EXPECT_FALSE(written.succeeded);
    EXPECT_EQ(written.targetTaken, c.taken);
    EXPECT_EQ(!written.oldFileParkedAs.empty(), c.parked);
    if (c.taken) {
      EXPECT_EQ(files.files[kTarget].bytes, theirs);
      EXPECT_EQ(files.files[kTarget].attributes, 0x21u);
      EXPECT_EQ(files.files.size(), 2u) << "the new bytes went";
    }
    if (c.parked) {
      EXPECT_FALSE(files.Exists(kTarget));
      EXPECT_EQ(files.files[written.oldFileParkedAs].bytes, "old bytes");
      EXPECT_EQ(FakeFileSystem::FolderOf(written.oldFileParkedAs), kFolder);
    }
  }
}

TEST_F(SafeWriteTest, TargetsThatCannotBeCreatedNameThePathAndTheReason) {
  EXPECT_EQ(FailureText("C:\\nowhere\\hosts"),
            "Cannot create file \"C:\\nowhere\\hosts\". The system cannot find the path specified.");
  EXPECT_EQ(FailureText(kFolder), "Cannot create file \"C:\\data\". Access is denied.");
  EXPECT_EQ(files.files.size(), 1u);
}

}  // namespace
}  // namespace vantrel
