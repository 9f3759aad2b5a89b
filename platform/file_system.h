#pragma once
// File-system seam: everything the program does to files goes through here.
// Paths and failure texts are UTF-8, so any folder or file name works;
// contents are bytes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel {

// Windows file attribute bits the program cares about.
constexpr std::uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;
constexpr std::uint32_t kAttributeReadOnly = 0x1u;
constexpr std::uint32_t kAttributeDirectory = 0x10u;
constexpr std::uint32_t kAttributeArchive = 0x20u;

// A file opened for writing; closed when destroyed.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  // Returns how many bytes were written; fewer than asked is a failure.
  virtual std::size_t Write(const char* data, std::size_t size) = 0;
  // Pushes buffered bytes to the disk. A full disk may only show up here.
  virtual bool Flush() = 0;
  // Clears the deletion mark of a file that FileSystem::CreateTemporary
  // made, so that it stays when it is closed. False when the mark stays
  // (the file still goes); true at once for a file without a mark. The safe
  // write has FileSystem::ReplaceWith call it, at its last step before the
  // replace.
  virtual bool KeepWhenClosed() = 0;
};

// A file opened for reading with no sharing, so that no other program can
// open it meanwhile; closed when destroyed.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // The file's length in bytes, or false when it cannot be told.
  virtual bool Size(std::uint64_t& size) = 0;
  // Copies the next `count` bytes of this file to the end of `target`.
  // False when fewer bytes could be read or written.
  virtual bool CopyTo(WritableFile& target, std::uint64_t count) = 0;
};

// Where a replace may put its file.
enum class Placement {
  OverTheTarget,  // the target that was there as the write began (it may have gone since)
  IntoFreeName,   // no target was there as the write began: never over a file
};

// Why a replace failed.
struct ReplaceFailure {
  std::string text;  // the system's description
  // The target's name was free, and another program's file took it first;
  // that file was left as it is.
  bool nameTaken = false;
  // Not empty when the target's old bytes stayed parked under this name
  // beside it (ParkedName): the target is missing, or holds the file that
  // took its name.
  std::string parked;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The attribute set, or kInvalidFileAttributes when it cannot be read.
  virtual std::uint32_t GetAttributes(const std::string& path) = 0;
  virtual bool SetAttributes(const std::string& path, std::uint32_t attributes) = 0;

  // Reads the whole file in one piece; other programs may read it meanwhile
  // but not write it. On failure `error` holds the system's description.
  virtual bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) = 0;

  // Opens an existing file for writing with no sharing and closes it again:
  // tells whether it could be overwritten right now (read-only, locked, folder).
  virtual bool ProbeWritable(const std::string& path, std::string& error) = 0;

  // Creates a file that must not exist yet, with no sharing.
  virtual std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::string& error) = 0;

  // The same, marked for deletion right after it is created (by the next
  // call, with nothing between the two that could fail or wait): until
  // WritableFile::KeepWhenClosed, the file goes when it is closed, also when
  // the process is killed or crashes at any moment after it is marked. A file
  // system that cannot mark files gives the file without a mark.
  virtual std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                        std::string& error) = 0;

  // Puts `replacement` in the place of `target` in one step. `release`
  // closes the replacement, still open and marked for deletion until then,
  // and tells whether its mark could be cleared (WritableFile::KeepWhenClosed);
  // it runs once every step before the replace that may wait or fail is
  // done, and when it returns false nothing moves (the file went with its
  // mark). From `release` on the file system answers for the replacement's
  // name, which is gone afterwards, also when the replace fails, with one
  // exception below.
  // Unless `attributes` is kInvalidFileAttributes, the target then carries
  // that attribute set: once the new bytes are in place nothing fails for
  // want of memory, and an attribute that cannot be set is no failed replace.
  // A replacement only ever moves into a free name: with
  // Placement::IntoFreeName, and whenever the target has gone by the time of
  // the replace, a file that has taken the name meanwhile stays as it is and
  // the replace fails with `failure.nameTaken`.
  // Replacing an existing target may park it for a moment under
  // ParkedName(replacement, n) (platform/safe_write.h). A replace that stops
  // halfway puts the replacement in the target's place, or else the parked
  // file back, never over a file that has taken the target's name meanwhile
  // (the parked file then stays). Where neither can move, both stay as they
  // are, the target missing, and the replace fails: they are the only copies
  // of the old bytes and of the new. Whenever a failed replace leaves the
  // parked file, `failure.parked` names it.
  virtual bool ReplaceWith(const std::string& target, const std::string& replacement,
                           const std::function<bool()>& release, Placement placement,
                           std::uint32_t attributes, ReplaceFailure& failure) = 0;

  virtual bool RemoveFile(const std::string& path) = 0;

  // The files directly in `folder` (a path through its closing separator,
  // as SplitPath gives it; empty for the current folder) whose names begin
  // with `prefix` and end with `suffix`, as full paths. Nothing on failure.
  virtual std::vector<std::string> FindFiles(const std::string& folder, const std::string& prefix,
                                             const std::string& suffix) = 0;

  // Removes a file that was left behind: not when a program holds it open,
  // when it is marked for deletion already, or when it was last written less
  // than `quiet` before the file `fresh` was (it may be a write just taking
  // its target's place). Both times come from the clock of the file system
  // that holds them, so a local clock set wrong, or a share's server clock,
  // cannot make a running write's file look old. Tells whether it went.
  virtual bool RemoveAbandoned(const std::string& path, const std::string& fresh,
                               std::chrono::seconds quiet) = 0;

  // Opens an existing file for reading with no sharing: while it is open,
  // another program can neither open it nor hold it open already.
  virtual std::unique_ptr<ReadableFile> OpenExclusive(const std::string& path,
                                                      std::string& error) = 0;
};

}  // namespace vantrel
