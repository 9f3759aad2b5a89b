#include "platform/safe_write.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/windows_path.h"

namespace vantrel {
namespace {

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
  std::string hex(12, '0');
  for (char& digit : hex) {
    digit = "0123456789abcdef"[token & 0xF];
    token >>= 4;
  }
  return std::string(SplitPath(target, FolderEnd::BackslashSlashOrColon).folder) + "~vantrel-" +
         hex + ".tmp";
}

// Creates the temporary file; a name that happens to be taken is no failure,
// another one is tried. Null, with the system's text in `error`, on failure.
std::unique_ptr<WritableFile> CreateTemporary(FileSystem& files, const std::string& target,
                                              std::string& tempName, std::string& error) {
  constexpr int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    tempName = TemporaryNameBeside(target);
    if (auto file = files.CreateNew(tempName, error)) return file;
    if (files.GetAttributes(tempName) == kInvalidFileAttributes) break;  // a real failure
  }
  return nullptr;
}

// The temporary file while it is written: closed, and then removed unless
// it took the target's place, however the write ends.
class TemporaryFile {
 public:
  TemporaryFile(FileSystem& files, const std::string& name, std::unique_ptr<WritableFile> file)
      : files_(files), name_(name), file_(std::move(file)) {}
  ~TemporaryFile() {
    file_.reset();
    if (kept_) return;
    try {
      files_.RemoveFile(name_);
    } catch (...) {  // runs while a failure leaves: a second one must not escape
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  WritableFile& File() { return *file_; }
  // Closed before it is renamed.
  void Close() { file_.reset(); }
  // Its name is the target's now.
  void Keep() { kept_ = true; }

 private:
  FileSystem& files_;
  const std::string& name_;
  std::unique_ptr<WritableFile> file_;
  bool kept_ = false;
};

}  // namespace

Outcome WriteFileSafely(FileSystem& files, const std::string& target, std::string_view bytes) {
  return WriteFileSafely(files, target, [bytes](WritableFile& file) {
    return file.Write(bytes.data(), bytes.size()) == bytes.size();
  });
}

Outcome WriteFileSafely(FileSystem& files, const std::string& target,
                        const std::function<bool(WritableFile&)>& writeContent) {
  const std::uint32_t oldAttributes = files.GetAttributes(target);
  const bool existed = oldAttributes != kInvalidFileAttributes;
  std::string error;
  // Fails early on a read-only, locked or folder target, before any byte moves.
  if (existed && !files.ProbeWritable(target, error))
    return Outcome::Failure(CannotCreate(target, error));

  std::string tempName;
  std::unique_ptr<WritableFile> created = CreateTemporary(files, target, tempName, error);
  if (!created) return Outcome::Failure(CannotCreate(target, error));
  // Whatever ends the write early (a short write, a failed replace, or an
  // exception such as running out of memory in either), the temporary file goes.
  TemporaryFile temp(files, tempName, std::move(created));

  const bool written = writeContent(temp.File()) && temp.File().Flush();
  temp.Close();
  if (!written) return Outcome::Failure("Stream write error");
  if (!files.ReplaceWith(target, tempName, error)) return Outcome::Failure(CannotCreate(target, error));
  temp.Keep();
  // Some replace operations drop hidden and system bits; the content is in
  // place either way, so a failure here is not reported as a failed write.
  // New content is marked for the next backup, as an overwrite would be.
  if (existed) files.SetAttributes(target, oldAttributes | kAttributeArchive);
  return Outcome::Success();
}

}  // namespace vantrel
