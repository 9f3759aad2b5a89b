#include "platform/safe_write.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/windows_path.h"

namespace vantrel {
namespace {

constexpr std::string_view kTemporaryPrefix = "~vantrel-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTokenDigits = 12;

std::string CannotCreate(const std::string& target, const std::string& reason) {
  return "Cannot create file \"" + target + "\". " + reason;
}

// A short name in the target's folder, different at every call: the folder
// part is kept as written, so it works with either kind of slash and with a
// drive-relative target ("C:hosts").
std::string TemporaryNameBeside(const std::string& target) {
  static std::atomic<std::uint64_t> calls{0};
  const auto ticks = static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t token = ticks * 0x9E3779B97F4A7C15ull ^ ++calls;
  std::string hex(kTokenDigits, '0');
  for (char& digit : hex) {
    digit = "0123456789abcdef"[token & 0xF];
    token >>= 4;
  }
  return std::string(SplitPath(target, FolderEnd::BackslashSlashOrColon).folder) +
         std::string(kTemporaryPrefix) + hex + std::string(kTemporarySuffix);
}

// ---------------------------------------------------------------------------
// The leftover sweep: the one place where the program deletes a file that it
// did not create in the same run.
//
// A write, once its own bytes are in place, removes from its target's folder
// (no other folder, no subfolder) each file that
//   - is named exactly as TemporaryNameBeside names them: "~vantrel-", twelve
//     lower-case hexadecimal digits, ".tmp" (IsSweptName);
//   - no program holds open and that is not marked for deletion already (a
//     running write holds its own, or has it marked); and
//   - was last written at least kAbandonedAfter before the target that this
//     write has just put in place, both times by the file system's own clock.
// Such a file holds the new bytes of a write that a power cut, or a kill in
// the replace itself, stopped before they took their target's place, or of a
// replace that stopped halfway and could put neither file in place (the
// write said it failed; its parked old file stays). A write killed or
// crashing before the replace leaves none: its file is marked for deletion
// by the call right after the one that creates it, until the file system's
// last step before the replace (a kill between those two calls leaves an
// empty file, which goes as any other).
//
// It never touches any other name, and in particular never
//   - a replaced target parked beside its replacement (ParkedName: the
//     temporary name + ".old", ".old1" ...). A power cut in the middle of a
//     replace leaves the user's old file there, with the target missing, and
//     a write that is recovering a replace that stopped halfway moves it
//     back from there: it may be the only copy of the old file. What becomes
//     of it is the user's call;
//   - a folder, or what a link points to (a link so named is removed itself).
// ---------------------------------------------------------------------------

// A write taking its target's place holds its temporary file no longer, but
// it is done within its retry budgets of about a second each (the replace,
// then at most two rounds of moves); a leftover is one that nobody has
// written for far longer than that.
constexpr std::chrono::seconds kAbandonedAfter{60};

bool IsSweptName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTokenDigits + kTemporarySuffix.size() ||
      name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
      name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
    return false;
  const std::string_view token = name.substr(kTemporaryPrefix.size(), kTokenDigits);
  return token.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Runs once `target` holds the new bytes; failing here is no failure of the
// write, so nothing leaves.
void RemoveLeftovers(FileSystem& files, const std::string& target) noexcept {
  try {
    const std::string_view folder = SplitPath(target, FolderEnd::BackslashSlashOrColon).folder;
    const std::string folderText(folder);
    for (const std::string& path : files.FindFiles(folderText, std::string(kTemporaryPrefix), "")) {
      const std::string_view view(path);
      if (view.substr(0, folder.size()) == folder && IsSweptName(view.substr(folder.size())))
        files.RemoveAbandoned(path, target, kAbandonedAfter);
    }
  } catch (...) {
  }
}

// Creates the temporary file, marked for deletion from the start; a name
// that happens to be taken is no failure, another one is tried. Null, with
// the system's text in `error`, on failure.
std::unique_ptr<WritableFile> CreateTemporary(FileSystem& files, const std::string& target,
                                              std::string& tempName, std::string& error) {
  constexpr int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    tempName = TemporaryNameBeside(target);
    if (auto file = files.CreateTemporary(tempName, error)) return file;
    if (files.GetAttributes(tempName) == kInvalidFileAttributes) break;  // a real failure
  }
  return nullptr;
}

// The temporary file while it is written: closed, and then removed unless it
// was handed over to the replace, however the write ends. Mostly it is gone
// by then: closed with its mark.
class TemporaryFile {
 public:
  TemporaryFile(FileSystem& files, const std::string& name, std::unique_ptr<WritableFile> file)
      : files_(files), name_(name), file_(std::move(file)) {}
  ~TemporaryFile() {
    file_.reset();
    if (handedOver_) return;
    try {
      files_.RemoveFile(name_);
    } catch (...) {  // runs while a failure leaves: a second one must not escape
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  WritableFile& File() { return *file_; }
  // Clears the mark and closes the file, for the replace that follows at
  // once; from here on the file system answers for the name. False when the
  // mark stays: the file went as it closed.
  bool HandOver() {
    const bool kept = file_->KeepWhenClosed();
    handedOver_ = true;
    file_.reset();
    return kept;
  }

 private:
  FileSystem& files_;
  const std::string& name_;
  std::unique_ptr<WritableFile> file_;
  bool handedOver_ = false;
};

}  // namespace

Outcome WriteFileSafely(FileSystem& files, const std::string& target, std::string_view bytes) {
  return WriteFileSafely(files, target, [bytes](WritableFile& file) {
    return file.Write(bytes.data(), bytes.size()) == bytes.size();
  });
}

Outcome WriteFileSafely(FileSystem& files, const std::string& target,
                        const std::function<bool(WritableFile&)>& writeContent,
                        TargetAttributes attributes) {
  const std::uint32_t oldAttributes = files.GetAttributes(target);
  const bool existed = oldAttributes != kInvalidFileAttributes;
  std::string error;
  // Fails early on a read-only, locked or folder target, before any byte moves.
  if (existed && !files.ProbeWritable(target, error))
    return Outcome::Failure(CannotCreate(target, error));
  // Some replace operations drop hidden and system bits, so the replace is
  // given the set to leave on the target; a new target keeps what it gets.
  std::uint32_t newAttributes = kInvalidFileAttributes;
  if (attributes == TargetAttributes::ArchiveOnly)
    newAttributes = kAttributeArchive;
  else if (existed)
    newAttributes = oldAttributes | kAttributeArchive;

  std::string tempName;
  std::unique_ptr<WritableFile> created = CreateTemporary(files, target, tempName, error);
  if (!created) return Outcome::Failure(CannotCreate(target, error));
  // Whatever ends the write early (a short write, a failed replace, or an
  // exception such as running out of memory in either), the temporary file goes.
  TemporaryFile temp(files, tempName, std::move(created));

  if (!(writeContent(temp.File()) && temp.File().Flush()))
    return Outcome::Failure("Stream write error");
  // The mark goes as late as the file system can let it, right before the
  // replace: renamed while marked, the target would go instead.
  // A target that was not there is created, never put over a file that
  // another program wrote there meanwhile.
  bool markCleared = true;
  ReplaceFailure failure;
  const bool replaced = files.ReplaceWith(
      target, tempName, [&] { return markCleared = temp.HandOver(); },
      existed ? Placement::OverTheTarget : Placement::IntoFreeName, newAttributes, failure);
  if (!markCleared) return Outcome::Failure("Stream write error");
  if (!replaced) {
    Outcome failed = Outcome::Failure(CannotCreate(target, failure.text));
    failed.targetTaken = failure.nameTaken;
    failed.oldFileParkedAs = std::move(failure.parked);
    return failed;
  }
  RemoveLeftovers(files, target);
  return Outcome::Success();
}

std::string ParkedName(const std::string& replacement, unsigned attempt) {
  return replacement + ".old" + (attempt == 0 ? std::string() : std::to_string(attempt));
}

}  // namespace vantrel
